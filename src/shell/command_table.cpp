/*
 * Keeps three fixed tables of the main window, each a function-local static built on first use and
 * handed out as a span that stays valid for the rest of the program. The first holds the commands
 * with their menu texts, accelerators and grey and button rules. The second holds the five menus
 * as lists of command numbers, with 0 for separators. The third holds the two arrow-key commands,
 * which no menu lists. Every number the menus list has a row in the command table.
 */
#include "shell/command_table.h"

#include "shell/command_ids.h"

#include <algorithm>
#include <iterator>

namespace orvantix::shell {

namespace {

using G = GreyRule;
using B = ButtonRule;
using namespace command;

// Built once on the first call; later calls return the same vector, so pointers from findCommand
// stay valid.
const std::vector<CommandInfo>& table() {
    // Each row reads number, menu text, shortcut label, accelerators, grey rule and button rule.
    // Copy and About carry accelerators without a shortcut label, so the menu shows no shortcut
    // for them.
    static const std::vector<CommandInfo> commands = {
        {kOpen, "&Open...", "Alt+O", {"Ctrl+O"}, G::Never, B::Always},
        {kPrevious, "   P&revious", "", {}, G::NoPicture, B::ToolsEnabled},
        {kNext, "   &Next", "", {}, G::NoPicture, B::ToolsEnabled},
        {kClose, "&Close...", "Alt+C", {}, G::NoPicture, B::None},
        {kSaveAs, "&Save As...", "Alt+S", {"Ctrl+S"}, G::NoPicture, B::ToolsEnabled},
        {kPrint, "&Print...", "Alt+P", {"Ctrl+P"}, G::NoPicture, B::ToolsEnabled},
        {kSettings, "Se&ttings...", "Alt+T", {}, G::Never, B::None},
        {kExit, "E&xit", "Alt+X", {}, G::Never, B::None},
        {kUndo, "&Undo Last Command", "", {}, G::UndoAtPosition, B::UndoAtPosition},
        {kRedo, "Re&do Last Command", "", {}, G::RedoFlag, B::RedoFlag},
        {kRevert, "R&evert", "", {}, G::RevertAtPosition, B::RevertAtPosition},
        {kCopy, "C&opy", "", {"Ctrl+C"}, G::NoPicture, B::None},
        {kSelect, "&Select", "", {}, G::SelectFlag, B::ToolsEnabled},
        {kCrop, "&Crop", "", {}, G::BothCropFlags, B::EitherCropFlag},
        {kRotateLeft, "Rotate &Left", "", {}, G::NoPicture, B::ToolsEnabled},
        {kRotateRight, "Rotate &Right", "", {}, G::NoPicture, B::ToolsEnabled},
        {kFitToWindow, "&Fit To Window", "", {}, G::NoPicture, B::ToolsEnabled},
        {kOriginalSize, "Original &Size", "", {}, G::NoPicture, B::ToolsEnabled},
        {kViewOriginalImage, "View &Original Image", "", {}, G::CompareFlag, B::CompareFlag},
        {kViewModifiedImage, "View &Modified Image", "", {}, G::CompareFlag, B::CompareFlag},
        {kMagnifyingGlass, "Magnifying &Glass", "", {}, G::MagnifierFlag, B::Magnifier},
        {kAutoBalance, "&Auto Balance", "", {}, G::NoPicture, B::ToolsEnabled},
        {kManualBalance, "&Manual Balance ...", "", {}, G::NoPicture, B::ToolsEnabled},
        {kAutoNoiseReduction, "Auto &Noise Reduction", "", {}, G::NoPicture, B::ToolsEnabled},
        {kManualNoiseReduction, "Manual Noise Red&uction ...", "", {}, G::NoPicture,
         B::ToolsEnabled},
        {kBlackAndWhite, "&Black and White / Sepia", "", {}, G::NoPicture, B::ToolsEnabled},
        {kResize, "&Resize...", "", {}, G::NoPicture, B::ToolsEnabled},
        {kRedEyeCorrection, "Red &Eye Correction", "", {}, G::NoPicture, B::ToolsEnabled},
        {kBatchProcessing, "&Batch Processing...", "Alt+B", {}, G::Never, B::None},
        {kPrint3x5, "Print_&3x5", "", {}, G::NoPicture, B::ToolsEnabled},
        {kPrint4x6, "Print_&4x6", "", {}, G::NoPicture, B::ToolsEnabled},
        {kPrintCustomSize, "Print &Custom Size", "", {}, G::NoPicture, B::ToolsEnabled},
        {kRotateSelection, "Rotate &Selection", "", {}, G::FrameCropFlag, B::FrameCropFlag},
        {kHelpTopics, "&Help Topics", "", {}, G::Never, B::None},
        {kAbout, "&About Orvantix...", "", {"Alt+/", "Alt+?"}, G::Never, B::None},
    };
    return commands;
}

}  // namespace

// Views the whole static vector as a span, rows in menu order.
std::span<const CommandInfo> commandTable() { return table(); }

// Linear search by number, first match. A number the table lacks gives null, as kPreviousKey
// (30072) does, since only the menus' commands have rows.
const CommandInfo* findCommand(int number) {
    const auto& commands = table();
    auto it = std::find_if(commands.begin(), commands.end(),
                           [number](const CommandInfo& info) { return info.number == number; });
    // The pointer refers into the static vector, so callers may keep it.
    return it == commands.end() ? nullptr : &*it;
}

// Zeros are separators, not commands: a caller looking items up with findCommand must skip them
// first, as 0 gives null.
std::span<const MenuInfo> mainMenus() {
    static const std::vector<MenuInfo> menus = {
        {"&File", {kOpen, kPrevious, kNext, 0, kClose, kSaveAs, kPrint, 0, kSettings, 0, kExit}},
        {"&Edit",
         {kUndo, kRedo, kRevert, 0, kCopy, 0, kSelect, kCrop, 0, kRotateLeft, kRotateRight}},
        {"&View", {kFitToWindow, kOriginalSize, 0, kViewOriginalImage, kViewModifiedImage, 0,
                   kMagnifyingGlass}},
        {"&Tools", {kAutoBalance, kManualBalance, kAutoNoiseReduction, kManualNoiseReduction,
                    kBlackAndWhite, kResize, kRedEyeCorrection, 0, kBatchProcessing, 0, kPrint3x5,
                    kPrint4x6, kPrintCustomSize, kRotateSelection}},
        {"&Help", {kHelpTopics, 0, kAbout}},
    };
    return menus;
}

// Left and Right send kPreviousKey and kNextKey; the span's length, 2, comes from the array.
std::span<const KeyCommand> keyCommands() {
    static const KeyCommand keys[] = {
        {kPreviousKey, "Left"},
        {kNextKey, "Right"},
    };
    return keys;
}

}  // namespace orvantix::shell
