// The command registry is the only list of commands: these checks keep its rows consistent.
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

namespace orvantix::shell {
namespace {

// Returns the lower-cased character after the first '&', or '\0' when there is no '&' or it is the
// last character; for example "Re&do" gives 'd' and "&Open..." gives 'o', so "&A" and "&a" count
// as the same mnemonic.
char mnemonicOf(const std::string& text) {
    const auto amp = text.find('&');
    if (amp == std::string::npos || amp + 1 >= text.size()) return '\0';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
}

TEST(Commands, NumbersAreUniqueAndEveryMenuItemHasAMnemonicOfItsOwnInItsMenu) {
    std::set<int> numbers;
    // Menu titles share the Menu::None set, and each menu gets its own set for its items; rows
    // with Menu::None leave before any insertion, so that set holds only titles.
    std::map<Menu, std::set<char>> letters;
    for (const MenuTitle& title : menuTitles()) {
        EXPECT_TRUE(letters[Menu::None].insert(mnemonicOf(title.title)).second) << title.title;
    }
    for (const CommandRow& row : commandRows()) {
        SCOPED_TRACE(row.number);
        EXPECT_TRUE(numbers.insert(row.number).second) << "listed twice";
        EXPECT_NE(row.handler, nullptr);
        // A row without a menu item can only be run by a key, so it must have at least one.
        if (row.menu == Menu::None) {
            EXPECT_FALSE(row.keys.empty()) << "a command without an item needs a key";
            continue;
        }
        const char letter = mnemonicOf(row.menuText);
        EXPECT_NE(letter, '\0') << row.menuText << " has no mnemonic";
        EXPECT_TRUE(letters[row.menu].insert(letter).second)
            << row.menuText << " shares its mnemonic with another item of its menu";
    }
}

TEST(Commands, NoKeySendsTwoCommands) {
    std::map<std::string, int> textKeys;
    std::map<StandardKey, int> standardKeys;
    // Standard keys and text keys go into separate maps, so a clash is caught only within the same
    // kind.
    for (const CommandRow& row : commandRows())
        for (const CommandKey& key : row.keys) {
            SCOPED_TRACE(row.number);
            if (key.standard != StandardKey::None)
                EXPECT_TRUE(standardKeys.emplace(key.standard, row.number).second);
            else
                EXPECT_TRUE(textKeys.emplace(key.text, row.number).second) << key.text;
        }
    // The keys people try first.
    const std::map<std::string, int> expected = {
        {"Left", command::kPrevious}, {"PgUp", command::kPrevious},
        {"Backspace", command::kPrevious}, {"Right", command::kNext},
        {"PgDown", command::kNext},  {"Space", command::kNext},
        {"Home", command::kFirst},  {"End", command::kLast},
        {"Esc", command::kLeaveMouseTool}, {"Ctrl+Y", command::kRedo},
        {"Ctrl+Shift+Z", command::kRedo}, {"Ctrl+Z", command::kUndo},
        {"Ctrl+W", command::kClose}, {"Ctrl+Q", command::kExit},
    };
    // operator[] inserts 0 for a key that no row binds, so an unbound key fails the comparison
    // instead of throwing.
    for (const auto& [key, number] : expected) EXPECT_EQ(textKeys[key], number) << key;
    EXPECT_EQ(standardKeys[StandardKey::Undo], command::kUndo);
    EXPECT_EQ(standardKeys[StandardKey::Close], command::kClose);
    EXPECT_EQ(standardKeys[StandardKey::Quit], command::kExit);
    EXPECT_EQ(standardKeys[StandardKey::HelpContents], command::kHelpTopics);
}

// Walks the registry rows' own buttonImage, where the table test uses the slot's image; each
// button must take the next image of the strip.
TEST(Commands, ToolbarHasFortySlotsWithTheButtonsImagesInStripOrder) {
    const std::vector<int> slots = toolbarLayout();
    ASSERT_EQ(slots.size(), 40u);
    int lastImage = 0;
    for (const int number : slots) {
        if (number == 0) continue;
        SCOPED_TRACE(number);
        const CommandRow* row = findCommand(number);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->buttonImage, lastImage + 1);
        lastImage = row->buttonImage;
    }
    // Because each button advances the image number by exactly one from zero, ending at 28 means
    // images 1 to 28 were each used once in order.
    EXPECT_EQ(lastImage, 28);
    EXPECT_EQ(slots[30], command::kCrop);
    EXPECT_EQ(slots[39], command::kRotateSelection);
}

// Codes are compared by their characters: no code may appear in two rows, commandRecording must
// map each code back to its own row, and any row that records a code needs a non-empty history
// name.
TEST(Commands, EachRecordedCodeBelongsToOneCommand) {
    std::set<std::string_view> seen;
    for (const CommandRow& row : commandRows())
        for (const CommandCode& code : row.codes) {
            EXPECT_TRUE(seen.insert(code.chars()).second);
            EXPECT_EQ(commandRecording(code), &row);
            EXPECT_STRNE(row.historyName, "");
        }
    EXPECT_EQ(commandRecording(command_codes::kFrameCrop)->number, command::kCrop);
    // A default-constructed code belongs to no row.
    EXPECT_EQ(commandRecording(CommandCode()), nullptr);
}

TEST(Commands, UndoAndRedoNameTheCommandThatRecordedEachCode) {
    using namespace command_codes;
    const struct {
        CommandCode code;
        const char* undo;
        const char* redo;
    } rows[] = {
        {kAutoBalance, "Undo (Auto Balance)", "Redo (Auto Balance)"},
        {kAutoNoiseReduction, "Undo (Auto Noise Reduction)", "Redo (Auto Noise Reduction)"},
        {kRedEyeCorrection, "Undo (Red Eye Correction)", "Redo (Red Eye Correction)"},
        {kBlackAndWhite, "Undo (BlackAndWhite/Sepia)", "Redo (BlackAndWhite/Sepia)"},
        {kResize, "Undo (Resize)", "Redo (Resize)"},
        {kFrameCrop, "Undo (Crop)", "Redo (Crop)"},
        {kCrop, "Undo (Crop)", "Redo (Crop)"},
        {kManualBalance, "Undo (Manual Balance)", "Redo (Manual Balance)"},
        {kRotateLeft, "Undo (Rotate Left)", "Redo (Rotate Left)"},
        {kRotateRight, "Undo (Rotate Right)", "Redo (Rotate Right)"},
        {kManualNoiseReduction, "Undo (Manual Noise Reduction)", "Redo (Manual Noise Reduction)"},
        {CommandCode(), "Undo Last Command", "Redo Last Command"},
        {CommandCode("ZZZZ"), "Undo Last Command", "Redo Last Command"},
    };
    // Codes that no row records, the default one and "ZZZZ", fall back to the generic "Last
    // Command" labels.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.code.chars()));
        EXPECT_EQ(undoLabel(row.code), row.undo);
        EXPECT_EQ(redoLabel(row.code), row.redo);
    }
    // The label set while the command runs can differ from the one the history gives back: noise
    // reduction is "Noise Reduction" here but "Auto Noise Reduction" in undoLabel.
    EXPECT_EQ(undoLabelWhenRun(kAutoNoiseReduction), "Undo (Noise Reduction)");
    EXPECT_EQ(undoLabelWhenRun(kCrop), "Undo (Crop)");
}

TEST(Commands, ARelabelledItemKeepsItsMnemonic) {
    const struct {
        int number;
        const char* label;
        const char* expected;
    } cases[] = {
        {command::kUndo, "Undo (Rotate Right)", "&Undo (Rotate Right)"},
        {command::kRedo, "Redo (Auto Balance)", "Re&do (Auto Balance)"},
        {command::kUndo, "Undo Last Command", "&Undo Last Command"},
        {command::kRedo, "Redo Last Command", "Re&do Last Command"},
    };
    // The '&' goes before the same letter the item's own text marks, whatever label follows: 'U'
    // first for Undo and the 'd' of "Redo" for Redo.
    for (const auto& c : cases) EXPECT_EQ(withMnemonic(c.number, c.label), c.expected);
}

}  // namespace
}  // namespace orvantix::shell
