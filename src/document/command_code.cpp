#include "document/command_code.h"

#include <algorithm>

namespace orvantix {

namespace {

struct CommandName {
    CommandCode code;
    std::string_view name;
};

// Both crop codes show as "Crop": the user sees one command whether it cut to a selection or
// to a print frame.
constexpr std::array<CommandName, 11> kCommandNames{{
    {command_codes::kAutoBalance, "Auto Balance"},
    {command_codes::kAutoNoiseReduction, "Auto Noise Reduction"},
    {command_codes::kRedEyeCorrection, "Red Eye Correction"},
    {command_codes::kBlackAndWhite, "BlackAndWhite/Sepia"},
    {command_codes::kResize, "Resize"},
    {command_codes::kFrameCrop, "Crop"},
    {command_codes::kCrop, "Crop"},
    {command_codes::kManualBalance, "Manual Balance"},
    {command_codes::kRotateLeft, "Rotate Left"},
    {command_codes::kRotateRight, "Rotate Right"},
    {command_codes::kManualNoiseReduction, "Manual Noise Reduction"},
}};

const CommandName* findName(CommandCode code) {
    const auto* found = std::find_if(kCommandNames.begin(), kCommandNames.end(),
                                     [code](const CommandName& entry) { return entry.code == code; });
    return found == kCommandNames.end() ? nullptr : found;
}

std::string label(std::string_view verb, std::string_view name) {
    std::string text(verb);
    text += " (";
    text += name;
    text += ')';
    return text;
}

}  // namespace

bool CommandCode::isGeometry() const {
    using namespace command_codes;
    return *this == kCrop || *this == kFrameCrop || *this == kResize || *this == kRotateLeft ||
           *this == kRotateRight;
}

std::string undoLabel(CommandCode code) {
    const CommandName* entry = findName(code);
    return entry != nullptr ? label("Undo", entry->name) : std::string(kDefaultUndoLabel);
}

std::string redoLabel(CommandCode code) {
    const CommandName* entry = findName(code);
    return entry != nullptr ? label("Redo", entry->name) : std::string(kDefaultRedoLabel);
}

std::string undoLabelWhenRun(CommandCode code) {
    if (code == command_codes::kAutoNoiseReduction) return label("Undo", "Noise Reduction");
    return undoLabel(code);
}

MenuLabels defaultMenuLabels() {
    return {std::string(kDefaultUndoLabel), std::string(kDefaultRedoLabel)};
}

}  // namespace orvantix
