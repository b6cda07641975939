#pragma once

#include <span>
#include <string>
#include <vector>

namespace orvantix::shell {

/// When a menu item is greyed. Each value names the flag (or flags) it reads.
enum class GreyRule {
    Never,
    NoPicture,
    UndoAtPosition,  ///< the Undo grey value of the history level at the position
    RedoFlag,
    RevertAtPosition,  ///< the Revert grey value of the history level at the position
    SelectFlag,
    BothCropFlags,  ///< greyed only when the selection-crop and frame-crop grey flags are 1
    CompareFlag,
    MagnifierFlag,
    FrameCropFlag,
};

/// When a toolbar button is enabled; None for commands without a button.
enum class ButtonRule {
    None,
    Always,
    ToolsEnabled,
    UndoAtPosition,  ///< the Undo enabled value of the history level at the position
    RedoFlag,
    RevertAtPosition,  ///< the Revert enabled value of the history level at the position
    EitherCropFlag,    ///< enabled when the selection-crop or frame-crop enabled flag is 1
    CompareFlag,
    Magnifier,  ///< the magnifier rule of the view
    FrameCropFlag,
};

/// One command of the main window.
struct CommandInfo {
    int number = 0;
    /// Menu text with '&' before the mnemonic, without the shortcut label.
    const char* menuText = "";
    /// Shown after a tab behind the menu text ("Alt+O"); empty when none.
    const char* shortcutLabel = "";
    /// Key sequences that send the command, in the portable form "Ctrl+O", "Left", "Alt+/".
    std::vector<std::string> accelerators;
    GreyRule greyRule = GreyRule::Never;
    ButtonRule buttonRule = ButtonRule::None;
};

/// Every command of the main window, in menu order.
std::span<const CommandInfo> commandTable();

/// The entry of `number`, or null when the table does not list it.
const CommandInfo* findCommand(int number);

/// A popup menu of the menu bar: its title with mnemonic and its item commands in order;
/// 0 marks a separator.
struct MenuInfo {
    const char* title = "";
    std::vector<int> items;
};

/// The five menus File, Edit, View, Tools and Help, in order.
std::span<const MenuInfo> mainMenus();

/// Commands that no menu holds but a key sends (the arrow keys), with their key sequence.
struct KeyCommand {
    int number = 0;
    const char* key = "";
};
std::span<const KeyCommand> keyCommands();

}  // namespace orvantix::shell
