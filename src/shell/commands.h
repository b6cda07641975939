#pragma once

#include "document/command_code.h"

#include <span>
#include <string>
#include <vector>

namespace orvantix::shell {

class Application;

/// The main window's command numbers: menu items, toolbar buttons and keys all send these. They
/// are written here and nowhere else; code names them by these constants.
namespace command {
inline constexpr int kExit = 30001;
inline constexpr int kOpen = 30003;
inline constexpr int kSaveAs = 30005;
inline constexpr int kPrint = 30006;
inline constexpr int kCopy = 30010;
inline constexpr int kAbout = 30015;
inline constexpr int kOriginalSize = 30016;
inline constexpr int kFitToWindow = 30018;
inline constexpr int kAutoBalance = 30020;
inline constexpr int kResize = 30024;
inline constexpr int kRedEyeCorrection = 30025;
inline constexpr int kViewOriginalImage = 30032;
inline constexpr int kViewModifiedImage = 30033;
inline constexpr int kBlackAndWhite = 30034;
inline constexpr int kCrop = 30040;
inline constexpr int kSelect = 30041;
inline constexpr int kSettings = 30042;
inline constexpr int kPrintCustomSize = 30047;
inline constexpr int kPrint4x6 = 30048;
inline constexpr int kPrint3x5 = 30049;
inline constexpr int kRotateSelection = 30050;
inline constexpr int kRotateLeft = 30052;
inline constexpr int kRotateRight = 30053;
inline constexpr int kHelpTopics = 30057;
inline constexpr int kUndo = 30058;
inline constexpr int kRedo = 30059;
inline constexpr int kRevert = 30060;
inline constexpr int kClose = 30063;
inline constexpr int kAutoNoiseReduction = 30065;
inline constexpr int kPrevious = 30068;
inline constexpr int kNext = 30069;
inline constexpr int kManualBalance = 30070;
inline constexpr int kBatchProcessing = 30075;
inline constexpr int kManualNoiseReduction = 30077;
inline constexpr int kMagnifyingGlass = 30078;
/// Key-only commands: no menu item or button shows them.
inline constexpr int kFirst = 30079;
inline constexpr int kLast = 30080;
inline constexpr int kLeaveMouseTool = 30081;
}  // namespace command

/// The menu a command's item sits in; None for a command only a key sends.
enum class Menu { None, File, Edit, View, Tools, Help };

/// When a command can be used. Menu item, toolbar button and keys follow the same rule, read
/// from the application's state whenever the interface refreshes.
enum class Availability {
    Always,
    Picture,          ///< a picture is open
    Undo,             ///< the history holds a step to undo
    Redo,             ///< the history holds a step to redo
    Revert,           ///< the picture has steps to revert
    Crop,             ///< a selection or a print frame is shown
    Compare,          ///< the picture has been edited since it was opened
    MagnifyingGlass,  ///< the glass is shown, or the fitted picture is shown smaller than it is
    PrintFrame,       ///< a print frame is shown
    NotFirst,         ///< the folder has a picture before the current one
    NotLast,          ///< the folder has a picture after the current one
    MouseTool,        ///< the red-eye pick is armed, or a selection or print frame is shown
};

/// A key that sends a command: one of the desktop's standard keys, or a key written as text.
enum class StandardKey { None, Open, Close, SaveAs, Print, Quit, Undo, Redo, Copy, HelpContents };
struct CommandKey {
    StandardKey standard = StandardKey::None;
    /// The portable form: "Ctrl+O", "Left", "Alt+/"; empty for a standard key.
    const char* text = "";
};

/// One command of the main window: everything the interface shows of it and what it runs.
struct CommandRow {
    int number = 0;
    Menu menu = Menu::None;
    /// A separator comes before the item in its menu.
    bool startsGroup = false;
    /// Menu text with '&' before the mnemonic; the keys' text is added by the menu itself.
    const char* menuText = "";
    /// Status-bar help while the item is highlighted; its start is the button's tooltip.
    const char* statusText = "";
    /// The first key is the one the menu shows.
    std::vector<CommandKey> keys;
    /// 1-based cell of the toolbar image strip and 0-based place among the toolbar's 40 slots;
    /// 0 and -1 for a command without a button.
    int buttonImage = 0;
    int toolbarSlot = -1;
    Availability availability = Availability::Always;
    /// The codes the history records for this command (blank when it records none) and the
    /// name "Undo (...)" and "Redo (...)" give them; `nameWhenRun` is the Undo item's name at
    /// the moment the command runs, where it differs.
    std::vector<CommandCode> codes;
    const char* historyName = "";
    const char* nameWhenRun = "";
    void (Application::*handler)() = nullptr;
};

/// Every command, menu items in menu order, then the key-only commands.
std::span<const CommandRow> commandRows();

/// The row of `number`, or null.
const CommandRow* findCommand(int number);

/// The row whose command records `code`, or null (the blank code has none).
const CommandRow* commandRecording(CommandCode code);

/// The five menus' titles with their mnemonics, in menu-bar order.
struct MenuTitle {
    Menu menu;
    const char* title;
};
std::span<const MenuTitle> menuTitles();

/// The toolbar's 40 slots in order: the command of each button, 0 for a separator.
inline constexpr int kToolbarSlots = 40;
std::vector<int> toolbarLayout();

/// "Undo (Auto Balance)": the Undo item's text naming the command that recorded `code`; "Undo
/// Last Command" for the blank code and a code no command records.
std::string undoLabel(CommandCode code);
/// "Redo (Auto Balance)", or "Redo Last Command", as undoLabel.
std::string redoLabel(CommandCode code);
/// The Undo item's text as the command recording `code` runs: as undoLabel, except where the
/// command calls itself otherwise then (Auto Noise Reduction: "Undo (Noise Reduction)").
std::string undoLabelWhenRun(CommandCode code);

/// `label` (a relabelled item's text, "Undo (Rotate Right)") with the mnemonic of the command's
/// own menu text put before the same letter, so the item stays reachable from the keyboard.
std::string withMnemonic(int number, const std::string& label);

}  // namespace orvantix::shell
