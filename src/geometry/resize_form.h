#pragma once

#include "geometry/resize_target.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvantix::geometry {

/// The Resize dialog's stored values: the method (1 Fast, 2 Better Quality) and the size
/// choice (size mode 0 exact size, 1 fit to rectangle, 2 percent).
struct ResizeSettings {
    int method = 2;
    SizeChoice choice{0, 3, 600, 400, 100};

    friend bool operator==(const ResizeSettings& a, const ResizeSettings& b) {
        return a.method == b.method && a.choice.sizeMode == b.choice.sizeMode &&
               a.choice.rectangleChoice == b.choice.rectangleChoice &&
               a.choice.customWidth == b.choice.customWidth &&
               a.choice.customHeight == b.choice.customHeight &&
               a.choice.percent == b.choice.percent;
    }
};

/// The six number fields. The first four are the size fields, each with an up-down.
enum class ResizeField { Width, Height, WidthPercent, HeightPercent, CustomWidth, CustomHeight };

/// The picture's new size from the dialog's result: the exact `dialogTarget` in size mode 0,
/// else the fit to the chosen rectangle or the percent of `current`.
PictureSize resizeTargetOfDialog(PictureSize current, const SizeChoice& choice,
                                 PictureSize dialogTarget);

/// The Resize dialog without widgets: what every control shows and whether it is enabled, and
/// what each thing the user does changes. The widgets show exactly what the form says; the form
/// never hears of its own writes, so only what the user does is checked and linked.
///
/// The width, height and percent fields keep the picture's aspect: the active field (the size
/// field that last received the keyboard focus) decides the other three. Text that fails the
/// field check is replaced at once by the field's last accepted value, so it never reaches a
/// stored value.
class ResizeForm {
public:
    /// Receives the settings whenever the dialog stores them: a method click, OK and Cancel.
    using StoreSettings = std::function<void(const ResizeSettings&)>;

    static constexpr int kUpDownMinimum = 1;
    static constexpr int kUpDownMaximum = 32765;
    static constexpr int kSliderMinimum = 0;
    static constexpr int kSliderMaximum = 100;
    static constexpr int kSliderLineStep = 1;
    static constexpr int kSliderTickInterval = 5;

    /// Opens the dialog over a `picture` of positive size with the stored `settings`;
    /// `activeField` is the one kept from the last use (none at program start).
    ResizeForm(PictureSize picture, const ResizeSettings& settings,
               std::optional<ResizeField> activeField, StoreSettings store);

    // ---- what the controls show ------------------------------------------------------------

    const std::string& text(ResizeField field) const { return m_fields[index(field)].text; }
    /// The up-down position of a size field.
    int upDownPosition(ResizeField field) const { return m_fields[index(field)].position; }
    /// Whether the box of `mode` is checked (boxes 1044, 1081, 1086).
    bool sizeModeChecked(SizeMode mode) const { return m_modeChecked[static_cast<int>(mode)]; }
    bool sizeFieldsEnabled() const { return m_sizeFieldsEnabled; }
    bool upDownsEnabled() const { return m_upDownsEnabled; }
    bool rectangleRadiosEnabled() const { return m_radiosEnabled; }
    bool customFieldsEnabled() const { return m_customFieldsEnabled; }
    bool sliderEnabled() const { return m_sliderEnabled; }
    /// The checked rectangle radio, 1 to 4; none is checked for any other value.
    int rectangleChoice() const { return m_settings.choice.rectangleChoice; }
    /// "Fast" is checked for method 1, "Better Quality" for any other value.
    bool fastChecked() const { return m_settings.method == 1; }
    int sliderPosition() const { return m_sliderPosition; }
    /// 4 at 1 percent, so that a page step from there lands on a tick; 5 otherwise.
    int sliderPageStep() const { return m_settings.choice.percent == 1 ? 4 : 5; }
    /// The percent beside the slider.
    std::string percentText() const { return std::to_string(m_settings.choice.percent); }

    // ---- what the user does ----------------------------------------------------------------

    /// A size field received the keyboard focus and becomes the active field.
    void focusEntered(ResizeField field);
    /// The user changed a field's text. The custom fields and the active size field are
    /// checked (and the active one linked); the other size fields only keep their text.
    void textEdited(ResizeField field, std::string_view text);
    /// An up-down arrow of a size field: its buddy takes the focus (when enabled), and the
    /// position moves by `steps` within 1 to 32765, written with thousands separators.
    void stepUpDown(ResizeField field, int steps);
    /// A size-mode box was clicked: the mode becomes its mode, its box is ticked (also when it
    /// already was) and the other two are cleared; only that mode's controls stay live.
    void sizeModeClicked(SizeMode mode);
    /// Rectangle radio 1 to 4.
    void rectangleChosen(int choice);
    /// "Fast" (1) or "Better Quality" (2); stored at once.
    void methodChosen(int method);
    void sliderMoved(int position);
    /// OK: stores the settings; the result is the width and height fields in size mode 0 and
    /// 1 x 1 (computed from the mode later) in the other two.
    void accept();
    /// Cancel: stores the settings; the result is 0 x 0, nothing to do.
    void cancel();

    // ---- results ---------------------------------------------------------------------------

    const ResizeSettings& settings() const { return m_settings; }
    std::optional<ResizeField> activeField() const { return m_activeField; }
    /// 0 x 0: nothing to do; 1 x 1: computed from the size mode; otherwise the exact size.
    PictureSize target() const { return m_target; }

    /// Whether a digits-only edit that holds `before` accepts the user's change to `after`:
    /// only digits may be added; the up-down's thousands separators may stay or go.
    static bool acceptsTyping(std::string_view before, std::string_view after);
    /// `value` with a comma between thousands, as an up-down writes it ("32,765").
    static std::string withThousandsSeparators(int value);

private:
    struct Field {
        std::string text;
        int lastValid = 0;
        int position = 0;  ///< the up-down position (size fields only)
    };

    static std::size_t index(ResizeField field) { return static_cast<std::size_t>(field); }
    static bool isSizeField(ResizeField field) {
        return field != ResizeField::CustomWidth && field != ResizeField::CustomHeight;
    }
    void applySizeModeControls(int mode);
    void checkAndTake(ResizeField field);
    void linkAspect(ResizeField changed, int value);
    void writeSizeField(ResizeField field, int value);

    PictureSize m_picture;
    ResizeSettings m_settings;
    std::optional<ResizeField> m_activeField;
    StoreSettings m_store;
    std::array<Field, 6> m_fields;
    std::array<bool, 3> m_modeChecked{};
    bool m_sizeFieldsEnabled = true;
    bool m_upDownsEnabled = true;
    bool m_radiosEnabled = true;
    bool m_customFieldsEnabled = true;
    bool m_sliderEnabled = true;
    int m_sliderPosition = 0;
    /// The values the form last wrote into the width, height and (both) percent fields.
    int m_writtenWidth = 0;
    int m_writtenHeight = 0;
    int m_writtenPercent = 0;
    PictureSize m_target;
};

}  // namespace orvantix::geometry
