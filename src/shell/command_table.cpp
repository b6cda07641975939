#include "shell/command_table.h"

#include "shell/command_ids.h"

#include <algorithm>

namespace orvantix::shell {

namespace {

using G = GreyRule;
using B = ButtonRule;

const std::vector<CommandInfo>& table() {
    static const std::vector<CommandInfo> commands = {
        {command::kOpen, "&Open...", "Alt+O", {"Ctrl+O"}, G::Never, B::Always},
        {command::kPrevious, "   P&revious", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kNext, "   &Next", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kClose, "&Close...", "Alt+C", {}, G::NoPicture, B::None},
        {command::kSaveAs, "&Save As...", "Alt+S", {"Ctrl+S"}, G::NoPicture, B::ToolsEnabled},
        {command::kPrint, "&Print...", "Alt+P", {"Ctrl+P"}, G::NoPicture, B::ToolsEnabled},
        {command::kSettings, "Se&ttings...", "Alt+T", {}, G::Never, B::None},
        {command::kExit, "E&xit", "Alt+X", {}, G::Never, B::None},
        {command::kUndo, "&Undo Last Command", "", {}, G::UndoAtPosition, B::UndoAtPosition},
        {command::kRedo, "Re&do Last Command", "", {}, G::RedoFlag, B::RedoFlag},
        {command::kRevert, "R&evert", "", {}, G::RevertAtPosition, B::RevertAtPosition},
        {command::kCopy, "C&opy", "", {"Ctrl+C"}, G::NoPicture, B::None},
        {command::kSelect, "&Select", "", {}, G::SelectFlag, B::ToolsEnabled},
        {command::kCrop, "&Crop", "", {}, G::BothCropFlags, B::EitherCropFlag},
        {command::kRotateLeft, "Rotate &Left", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kRotateRight, "Rotate &Right", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kFitToWindow, "&Fit To Window", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kOriginalSize, "Original &Size", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kViewOriginalImage, "View &Original Image", "", {}, G::CompareFlag, B::CompareFlag},
        {command::kViewModifiedImage, "View &Modified Image", "", {}, G::CompareFlag, B::CompareFlag},
        {command::kMagnifyingGlass, "Magnifying &Glass", "", {}, G::MagnifierFlag, B::Magnifier},
        {command::kAutoBalance, "&Auto Balance", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kManualBalance, "&Manual Balance ...", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kAutoNoiseReduction, "Auto &Noise Reduction", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kManualNoiseReduction, "Manual Noise Red&uction ...", "", {}, G::NoPicture,
         B::ToolsEnabled},
        {command::kBlackAndWhite, "&Black and White / Sepia", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kResize, "&Resize...", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kRedEyeCorrection, "Red &Eye Correction", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kBatchProcessing, "&Batch Processing...", "Alt+B", {}, G::Never, B::None},
        {command::kPrint3x5, "Print_&3x5", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kPrint4x6, "Print_&4x6", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kPrintCustomSize, "Print &Custom Size", "", {}, G::NoPicture, B::ToolsEnabled},
        {command::kRotateSelection, "Rotate &Selection", "", {}, G::FrameCropFlag, B::FrameCropFlag},
        {command::kHelpTopics, "&Help Topics", "", {}, G::Never, B::None},
        {command::kAbout, "&About Orvantix...", "", {"Alt+/", "Alt+?"}, G::Never, B::None},
    };
    return commands;
}

}  // namespace

std::span<const CommandInfo> commandTable() { return table(); }

const CommandInfo* findCommand(int number) {
    const auto& commands = table();
    auto it = std::find_if(commands.begin(), commands.end(),
                           [number](const CommandInfo& info) { return info.number == number; });
    return it == commands.end() ? nullptr : &*it;
}

std::span<const MenuInfo> mainMenus() {
    using namespace command;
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

std::span<const KeyCommand> keyCommands() {
    static const KeyCommand keys[] = {
        {command::kPreviousKey, "Left"},
        {command::kNextKey, "Right"},
    };
    return keys;
}

}  // namespace orvantix::shell
