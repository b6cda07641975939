#pragma once

#include <array>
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

/// The commands the Edit menu's Undo and Redo items name after a history step; a blank code
/// names none ("Undo Last Command"). The shell turns them into the items' texts.
struct EditMenuCodes {
    CommandCode undo;
    CommandCode redo;

    friend bool operator==(const EditMenuCodes&, const EditMenuCodes&) = default;
};

}  // namespace orvantix
