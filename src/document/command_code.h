#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orvantix {

/// The four characters that name an undoable command in the history. The blank code, which
/// every empty level holds, is a NUL character followed by three blanks.
class CommandCode {
public:
    /// The blank code.
    constexpr CommandCode() = default;
    /// A code from its four letters, e.g. CommandCode("ABAL").
    constexpr explicit CommandCode(const char (&letters)[5])
        : m_chars{letters[0], letters[1], letters[2], letters[3]} {}

    /// The four characters, NUL included for the blank code.
    constexpr std::string_view chars() const { return {m_chars.data(), m_chars.size()}; }
    constexpr bool isBlank() const { return *this == CommandCode(); }
    /// CROP, SVPR, SIZE, LEFT and RIGH: the only codes whose undo and redo change the picture's
    /// dimensions.
    bool isGeometry() const;

    friend constexpr bool operator==(const CommandCode&, const CommandCode&) = default;

private:
    std::array<char, 4> m_chars{'\0', ' ', ' ', ' '};
};

namespace command_codes {
inline constexpr CommandCode kAutoBalance("ABAL");
inline constexpr CommandCode kAutoNoiseReduction("NOIS");
inline constexpr CommandCode kRedEyeCorrection("RCOR");
inline constexpr CommandCode kBlackAndWhite("BLWH");
inline constexpr CommandCode kResize("SIZE");
/// Crop to a print frame.
inline constexpr CommandCode kFrameCrop("SVPR");
/// Crop to the selection rectangle.
inline constexpr CommandCode kCrop("CROP");
inline constexpr CommandCode kManualBalance("MBAL");
inline constexpr CommandCode kRotateLeft("LEFT");
inline constexpr CommandCode kRotateRight("RIGH");
inline constexpr CommandCode kManualNoiseReduction("MNRE");
}  // namespace command_codes

inline constexpr std::string_view kDefaultUndoLabel = "Undo Last Command";
inline constexpr std::string_view kDefaultRedoLabel = "Redo Last Command";

/// The Undo item's label that names `code`, as Undo and Redo set it ("Undo (Auto Balance)");
/// "Undo Last Command" for the blank code and any unknown code.
std::string undoLabel(CommandCode code);
/// The Redo item's label that names `code` ("Redo (Auto Balance)"); "Redo Last Command" for
/// the blank code and any unknown code.
std::string redoLabel(CommandCode code);
/// The label a command gives the Undo item when it runs: as undoLabel(), except that Auto Noise
/// Reduction calls itself "Undo (Noise Reduction)".
std::string undoLabelWhenRun(CommandCode code);

/// Both Edit menu labels after a history step.
struct MenuLabels {
    std::string undo;
    std::string redo;

    friend bool operator==(const MenuLabels&, const MenuLabels&) = default;
};

/// "Undo Last Command" and "Redo Last Command".
MenuLabels defaultMenuLabels();

}  // namespace orvantix
