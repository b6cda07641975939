#pragma once

#include "files/configuration.h"
#include "files/message_box_request.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvantix::files {

/// The edit boxes of the Settings dialog, numbered as their controls.
enum class SettingsBox {
    DotsPerInch = 1040,
    DotSize = 1045,
    JpegQuality = 1047,
    SaveSuffix = 1041,
    Suffix3x5 = 1042,
    Suffix4x6 = 1043,
    CustomPrintSuffix = 1037,
    CustomPrintWidth = 1038,
    CustomPrintHeight = 1039,
};

/// Every box, in the dialog's order.
inline constexpr std::array<SettingsBox, 9> kSettingsBoxes = {
    SettingsBox::DotsPerInch,       SettingsBox::DotSize,          SettingsBox::JpegQuality,
    SettingsBox::SaveSuffix,        SettingsBox::Suffix3x5,        SettingsBox::Suffix4x6,
    SettingsBox::CustomPrintSuffix, SettingsBox::CustomPrintWidth, SettingsBox::CustomPrintHeight,
};

/// Which of the two resolution boxes got the focus last. Only that box's typing is checked and
/// moves the other box, so the value the form writes into the other box never drives the first one
/// back. The mark belongs to the application and outlives each opening of the dialog.
enum class ResolutionFocus { None = 0, DotSize = 1, DotsPerInch = 2 };

/// The Settings dialog's logic, without widgets: it edits the configuration's values in place (the
/// program's own), checks every box on every change and writes the configuration file on OK and on
/// Set to Default. Cancel puts back the values the dialog opened with, in memory and, when Set to
/// Default already wrote the file, in the file too.
///
/// A box always holds text that passed its check: refused text is replaced, silently, by the box's
/// last accepted value. A suffix never holds a folder separator or a control character, since it
/// becomes part of a file name. The widgets show text(); they report every change the user makes
/// with edited(), the focus with focusEntered() / focusLeft(), and the buttons.
class SettingsForm {
public:
    /// Fills the boxes from `settings`: both resolutions with two decimals (the dot size is 25400 /
    /// dots per inch), the numbers as plain integers, the suffixes without their padding.
    /// `settings` and `focusMark` must outlive the form.
    SettingsForm(Configuration& settings, ResolutionFocus& focusMark,
                 std::filesystem::path configurationFile);

    /// What the box shows now.
    const std::string& text(SettingsBox box) const;
    /// The state of "Match to printer resolution when resizing for print".
    bool matchChecked() const { return m_settings.matchPrinterResolution == 1; }
    /// The dot size in micrometres (it lives only while the dialog is open).
    double dotSize() const { return m_dotSize; }
    const Configuration& settings() const { return m_settings; }
    const std::filesystem::path& configurationFile() const { return m_file; }

    /// The user changed the box's text to `text`. Accepted text stays as typed and its value is
    /// stored; refused text gives way to the last accepted value. A resolution box is checked only
    /// while it holds the focus mark; the other resolution box then follows.
    void edited(SettingsBox box, std::string_view text);
    /// The box got the focus (a resolution box takes the focus mark).
    void focusEntered(SettingsBox box);
    /// The box lost the focus: the resolution pair is brought into 30 to 999.99 dots per inch (846
    /// to 25.41 micrometres). Leaving the dots-per-inch box checks only the dot size, leaving the
    /// dot-size box only the dots per inch, leaving any other box both.
    void focusLeft(SettingsBox box);

    /// The match check box was clicked: the switch turns over.
    void matchClicked();

    /// Set to Default: the default values in every box and in the settings, written to the file at
    /// once with the default window placement. Nothing when written; else the message that names
    /// the file and why (the file then keeps its old content).
    std::optional<MessageBoxRequest> setToDefault();

    /// OK: the box that still holds the focus is left first (as a click on OK would), then every
    /// box is read once more in free format (a value ends at a blank, a comma or a slash) and the
    /// file is written with the default window placement. The result is as setToDefault(). The form
    /// takes no more input afterwards.
    std::optional<MessageBoxRequest> accept();
    /// Cancel: the values the dialog opened with come back into the settings; the file, if Set to
    /// Default wrote it meanwhile, is written again with them (its window placement included).
    /// Nothing when nothing had to be written or the write succeeded; else the message that names
    /// the file and why. The form takes no more input afterwards.
    std::optional<MessageBoxRequest> cancel();

private:
    std::string& shown(SettingsBox box);
    /// The box's value as the form shows it: two decimals for the resolutions, plain integers,
    /// suffixes without their padding.
    std::string valueText(SettingsBox box) const;
    void showValue(SettingsBox box) { shown(box) = valueText(box); }
    void editResolution(SettingsBox box, std::string_view text);
    void leaveFocusedBox();
    std::optional<MessageBoxRequest> writeFile();

    Configuration& m_settings;
    /// The settings as the dialog opened, for Cancel.
    const Configuration m_opened;
    bool m_fileWritten = false;
    ResolutionFocus& m_focusMark;
    std::filesystem::path m_file;
    double m_dotSize = 0.0;
    /// What each box shows, in the order of kSettingsBoxes. The values themselves (the settings and
    /// the dot size) are the last accepted ones.
    std::array<std::string, kSettingsBoxes.size()> m_texts;
    std::optional<SettingsBox> m_focused;
    bool m_closed = false;
};

/// The message for a configuration file that could not be written.
MessageBoxRequest settingsNotSavedMessage(const std::filesystem::path& file,
                                          const FileOutcome& outcome);

}  // namespace orvantix::files
