/*
 * Defines the main window's commands as one static table of rows. Each row joins a command number
 * to its menu, menu text, a second label, keys, toolbar image cell and slot, availability rule,
 * recorded history codes with their history names, and the Application member it runs. Every
 * lookup here walks that table: by number, by a recorded code, and by toolbar slot to lay out the
 * toolbar. The history labels turn the code of a recorded step into Undo and Redo texts, and
 * withMnemonic puts a command's menu mnemonic into such a text.
 */
#include "shell/commands.h"

#include "shell/application.h"

#include <algorithm>
#include <cctype>

namespace orvantix::shell {

namespace {

using namespace command;
using A = Availability;
using S = StandardKey;
using App = Application;
namespace codes = command_codes;

// These helpers give each CommandKey either a key sequence with StandardKey::None or a standard
// key with empty text, not both.
CommandKey key(const char* text) { return {S::None, text}; }
CommandKey key(S standard) { return {standard, ""}; }

}  // namespace

// Menu items in menu order. Buttons name their image cell and toolbar slot. Keys: the one a
// Linux desktop uses first (the menu shows it, whatever the desktop's own bindings), then the
// desktop's standard key, which may add its own. The Alt keys of File were the items' first
// labels; they still work, as Alt+T did not (it opens Tools).
std::span<const CommandRow> commandRows() {
    // Rows with slot -1 get no toolbar button. Rows with Menu::None, such as First, Last and the
    // Escape row, have no menu item and are sent by their keys. The table is built once on the
    // first call, so row pointers handed out below stay valid.
    static const std::vector<CommandRow> table = {
        {kOpen, Menu::File, false, "&Open...", "Open ...", {key(S::Open), key("Alt+O")}, 3, 4,
         A::Always, {}, "", "", &App::open},
        {kPrevious, Menu::File, false, "   P&revious", "Previous image",
         {key("Left"), key("PgUp"), key("Backspace")}, 1, 0, A::Picture, {}, "", "",
         &App::previous},
        {kNext, Menu::File, false, "   &Next", "Next image",
         {key("Right"), key("PgDown"), key("Space")}, 2, 1, A::Picture, {}, "", "", &App::next},
        {kClose, Menu::File, true, "&Close...", "Close...", {key("Ctrl+W"), key(S::Close), key("Alt+C")}, 0, -1,
         A::Picture, {}, "", "", &App::closePicture},
        {kSaveAs, Menu::File, false, "&Save As...", "Save As ...",
         {key("Ctrl+S"), key("Ctrl+Shift+S"), key(S::SaveAs), key("Alt+S")}, 4, 5, A::Picture, {}, "", "",
         &App::saveAsCommand},
        {kPrint, Menu::File, false, "&Print...", "Print ...", {key(S::Print), key("Alt+P")}, 5, 6,
         A::Picture, {}, "", "", &App::print},
        {kSettings, Menu::File, true, "Se&ttings...", "Settings ...", {}, 0, -1, A::Always, {},
         "", "", &App::settings},
        {kExit, Menu::File, true, "E&xit", "Exit", {key("Ctrl+Q"), key(S::Quit), key("Alt+X")}, 0, -1,
         A::Always, {}, "", "", &App::exit},

        {kUndo, Menu::Edit, false, "&Undo Last Command", "Undo Last Command", {key("Ctrl+Z"), key(S::Undo)}, 7,
         8, A::Undo, {}, "", "", &App::undo},
        {kRedo, Menu::Edit, false, "Re&do Last Command", "Redo Last Command",
         {key("Ctrl+Shift+Z"), key("Ctrl+Y"), key(S::Redo)}, 8, 9, A::Redo, {}, "", "", &App::redo},
        {kRevert, Menu::Edit, false, "R&evert", "Revert", {}, 6, 7, A::Revert, {}, "", "",
         &App::revert},
        {kCopy, Menu::Edit, true, "C&opy", "Copy", {key(S::Copy)}, 0, -1, A::Picture, {}, "", "",
         &App::copy},
        {kSelect, Menu::Edit, true, "&Select", "Select", {}, 24, 33, A::Picture, {}, "", "",
         &App::select},
        {kCrop, Menu::Edit, false, "&Crop", "Crop", {}, 23, 30, A::Crop,
         {codes::kCrop, codes::kFrameCrop}, "Crop", "", &App::crop},
        {kRotateLeft, Menu::Edit, true, "Rotate &Left", "Rotate Left", {}, 14, 21, A::Picture,
         {codes::kRotateLeft}, "Rotate Left", "", &App::rotateLeft},
        {kRotateRight, Menu::Edit, false, "Rotate &Right", "Rotate Right", {}, 15, 22,
         A::Picture, {codes::kRotateRight}, "Rotate Right", "", &App::rotateRight},

        {kFitToWindow, Menu::View, false, "&Fit To Window", "Fit To Window", {}, 9, 12,
         A::Picture, {}, "", "", &App::fitToWindow},
        {kOriginalSize, Menu::View, false, "Original &Size", "Original Size", {}, 10, 13,
         A::Picture, {}, "", "", &App::originalSize},
        {kViewOriginalImage, Menu::View, true, "View &Original Image", "View Original Image", {},
         11, 14, A::Compare, {}, "", "", &App::viewOriginalImage},
        {kViewModifiedImage, Menu::View, false, "View &Modified Image", "View Modified Image", {},
         12, 15, A::Compare, {}, "", "", &App::viewModifiedImage},
        {kMagnifyingGlass, Menu::View, true, "Magnifying &Glass", "Magnifying Glass", {}, 13, 18,
         A::MagnifyingGlass, {}, "", "", &App::toggleMagnifyingGlass},

        {kAutoBalance, Menu::Tools, false, "&Auto Balance", "Auto Balance", {}, 16, 23,
         A::Picture, {codes::kAutoBalance}, "Auto Balance", "", &App::autoBalance},
        {kManualBalance, Menu::Tools, false, "&Manual Balance ...", "Manual Balance ...", {}, 17,
         24, A::Picture, {codes::kManualBalance}, "Manual Balance", "", &App::manualBalance},
        {kAutoNoiseReduction, Menu::Tools, false, "Auto &Noise Reduction",
         "Auto Noise Reduction", {}, 18, 25, A::Picture, {codes::kAutoNoiseReduction},
         "Auto Noise Reduction", "Noise Reduction", &App::autoNoiseReduction},
        {kManualNoiseReduction, Menu::Tools, false, "Manual Noise Red&uction ...",
         "Manual Noise Reduction ...", {}, 19, 26, A::Picture, {codes::kManualNoiseReduction},
         "Manual Noise Reduction", "", &App::manualNoiseReduction},
        // "&Black" would share its letter with "&Batch Processing" below.
        {kBlackAndWhite, Menu::Tools, false, "Black and &White / Sepia", "BlackAndWhite/Sepia",
         {}, 20, 27, A::Picture, {codes::kBlackAndWhite}, "BlackAndWhite/Sepia", "",
         &App::blackAndWhite},
        {kResize, Menu::Tools, false, "&Resize...", "Resize...", {}, 21, 28, A::Picture,
         {codes::kResize}, "Resize", "", &App::resize},
        {kRedEyeCorrection, Menu::Tools, false, "Red &Eye Correction", "Red Eye Correction", {},
         22, 29, A::Picture, {codes::kRedEyeCorrection}, "Red Eye Correction", "",
         &App::redEyeCorrection},
        {kBatchProcessing, Menu::Tools, true, "&Batch Processing...", "Batch Resize...",
         {key("Alt+B")}, 0, -1, A::Always, {}, "", "", &App::batchProcessing},
        {kPrint3x5, Menu::Tools, true, "Print_&3x5", "Print_3x5", {}, 25, 36, A::Picture, {}, "",
         "", &App::print3x5},
        {kPrint4x6, Menu::Tools, false, "Print_&4x6", "Print_4x6", {}, 26, 37, A::Picture, {}, "",
         "", &App::print4x6},
        {kPrintCustomSize, Menu::Tools, false, "Print &Custom Size", "Print Custom Size", {}, 27,
         38, A::Picture, {}, "", "", &App::printCustomSize},
        {kRotateSelection, Menu::Tools, false, "Rotate &Selection", "Rotate Selection", {}, 28,
         39, A::PrintFrame, {}, "", "", &App::rotateSelection},

        {kHelpTopics, Menu::Help, false, "&Help Topics", "Help Topics", {key(S::HelpContents)}, 0,
         -1, A::Always, {}, "", "", &App::helpTopics},
        {kAbout, Menu::Help, true, "&About Orvantix...", "About Orvantix",
         {key("Alt+/"), key("Alt+?")}, 0, -1, A::Always, {}, "", "", &App::about},

        {kFirst, Menu::None, false, "", "First image", {key("Home")}, 0, -1, A::NotFirst, {}, "",
         "", &App::first},
        {kLast, Menu::None, false, "", "Last image", {key("End")}, 0, -1, A::NotLast, {}, "", "",
         &App::last},
        // Escape leaves the red-eye pick or a drag of the mouse.
        {kLeaveMouseTool, Menu::None, false, "", "", {key("Esc")}, 0, -1, A::MouseTool, {}, "", "",
         &App::leaveMouseTool},
    };
    return table;
}


// Linear search for the first row with the number; null when there is none, as for kPreviousKey,
// which has no row here.
const CommandRow* findCommand(int number) {
    const std::span<const CommandRow> table = commandRows();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [number](const CommandRow& row) { return row.number == number; });
    return it == table.end() ? nullptr : &*it;
}

// A blank code names no step and gives null before any search. Otherwise the first row whose codes
// hold it wins; the Crop row holds both kCrop and kFrameCrop, so a frame crop is labelled Crop
// too.
const CommandRow* commandRecording(CommandCode code) {
    if (code.isBlank()) return nullptr;
    for (const CommandRow& row : commandRows())
        if (std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end()) return &row;
    return nullptr;
}

// The titles of the five menus a row's Menu value may name; Menu::None has no title.
std::span<const MenuTitle> menuTitles() {
    static const MenuTitle titles[] = {
        {Menu::File, "&File"}, {Menu::Edit, "&Edit"},   {Menu::View, "&View"},
        {Menu::Tools, "&Tools"}, {Menu::Help, "&Help"},
    };
    return titles;
}

// Starts with kToolbarSlots zeros and writes each row's number at its slot. Slots no row claims
// stay 0, and a later row claiming a taken slot replaces the earlier one. A slot at or beyond
// kToolbarSlots makes at() throw std::out_of_range. Open, for one, puts 30003 at slot 4.
std::vector<int> toolbarLayout() {
    std::vector<int> slots(kToolbarSlots, 0);
    for (const CommandRow& row : commandRows())
        if (row.toolbarSlot >= 0) slots.at(static_cast<std::size_t>(row.toolbarSlot)) = row.number;
    return slots;
}

namespace {

// A code with no row gives the generic text, such as "Undo Last Command". Otherwise the row's name
// goes in brackets, so Rotate Left gives "Undo (Rotate Left)".
std::string historyLabel(const char* verb, CommandCode code, bool whenRun) {
    const CommandRow* row = commandRecording(code);
    if (row == nullptr) return std::string(verb) + " Last Command";
    // nameWhenRun is used only when asked for and not empty: Auto Noise Reduction gives "Undo
    // (Noise Reduction)" when run and "Undo (Auto Noise Reduction)" otherwise.
    const char* name = whenRun && *row->nameWhenRun != '\0' ? row->nameWhenRun : row->historyName;
    return std::string(verb) + " (" + name + ")";
}

}  // namespace

// Redo has no when-run variant, so its label always uses historyName.
std::string undoLabel(CommandCode code) { return historyLabel("Undo", code, false); }
std::string redoLabel(CommandCode code) { return historyLabel("Redo", code, false); }
std::string undoLabelWhenRun(CommandCode code) { return historyLabel("Undo", code, true); }

// Marks, in a label, the first letter matching the command's menu mnemonic, ignoring case. For
// kRedo the menu text "Re&do Last Command" gives 'd', so "Redo (Resize)" becomes "Re&do (Resize)".
// The label comes back unchanged when the number has no row, the text has no '&', the '&' ends the
// text, or the letter is absent.
std::string withMnemonic(int number, const std::string& label) {
    const CommandRow* row = findCommand(number);
    if (row == nullptr) return label;
    const std::string text = row->menuText;
    const auto amp = text.find('&');
    if (amp == std::string::npos || amp + 1 >= text.size()) return label;
    // The cast to unsigned char keeps std::tolower defined for negative char values.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const char letter = lower(text[amp + 1]);
    const auto at = std::find_if(label.begin(), label.end(), [&](char c) { return lower(c) == letter; });
    if (at == label.end()) return label;
    std::string result = label;
    // The offset found in label indexes the copy, which holds the same characters.
    result.insert(static_cast<std::size_t>(at - label.begin()), 1, '&');
    return result;
}

}  // namespace orvantix::shell
