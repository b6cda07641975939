/*
 * Drives the settings dialog's logic through SettingsForm with no window. Each Step stands for a
 * focus entering a box, a text change the box reports, or the focus leaving it, and run replays
 * the steps in order. A form works over a Configuration, a ResolutionFocus mark and a file path.
 * It edits the Configuration in place while the user types and shows each box's text. On
 * setToDefault, accept or cancel it writes the file and returns an optional message when that
 * fails. The caller holds the mark, so it outlives the form, and only the marked box drives the
 * other half of the dots-per-inch and dot-size pair.
 */
#include "files/save_naming.h"
#include "files/settings_form.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;
using Box = SettingsBox;

// This is the exact file that Set to Default writes. Its second line is also what OK writes in
// place of whatever second line the file held.
const std::string kDefaultFile =
    "30304  95 300.00 _Opt  _3x5  _4x6  _Cust   0   9  12\n"
    "1 44 0 -1 -1 -1 -1 72 77 808 490\n";

/// One step of a user at the dialog.
struct Step {
    // Enter, Type and Leave map onto focusEntered, edited and focusLeft; only Type uses the text.
    enum Kind { Enter, Type, Leave } kind;
    Box box;
    std::string text;
};

Step enter(Box box) {
    return {Step::Enter, box, {}};
}
Step type(Box box, std::string text) {
    return {Step::Type, box, std::move(text)};
}
Step leave(Box box) {
    return {Step::Leave, box, {}};
}

/// Types `text` one keystroke at a time, as the box reports each change.
std::vector<Step> typeKeys(Box box, const std::string& text) {
    // Each step carries the whole text so far, so "60" gives "6" and then "60", the way a box
    // reports every change.
    std::vector<Step> steps;
    for (std::size_t length = 1; length <= text.size(); ++length)
        steps.push_back(type(box, text.substr(0, length)));
    return steps;
}

std::vector<Step> join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// Order matters, because whether a change is checked depends on which box was entered last.
void run(SettingsForm& form, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.kind == Step::Enter) form.focusEntered(step.box);
        if (step.kind == Step::Type) form.edited(step.box, step.text);
        if (step.kind == Step::Leave) form.focusLeft(step.box);
    }
}

class SettingsFormTest : public ::testing::Test {
protected:
    // Each test gets its own scratch folder, so nothing written leaks into the next one.
    fs::path file() const { return m_folder.path() / kConfigurationFileName; }

    test::ScratchFolder m_folder;
    Configuration m_settings;
    // The fixture keeps the mark, not the form, so a second form can start with the mark the first
    // one left.
    ResolutionFocus m_focusMark = ResolutionFocus::None;
};

TEST_F(SettingsFormTest, OpensWithTheValuesAsTheyAreShown) {
    // The suffix is stored padded with blanks and shown trimmed. The dot size is 25400 / 300 =
    // 84.666..., shown as "84.67".
    m_settings.saveSuffix = "ab   ";
    m_settings.jpegQuality = 7;
    SettingsForm form(m_settings, m_focusMark, file());
    const std::map<Box, std::string> expected = {
        {Box::DotsPerInch, "300.00"},      {Box::DotSize, "84.67"},
        {Box::JpegQuality, "7"},           {Box::SaveSuffix, "ab"},
        {Box::Suffix3x5, "_3x5"},          {Box::Suffix4x6, "_4x6"},
        {Box::CustomPrintSuffix, "_Cust"}, {Box::CustomPrintWidth, "9"},
        {Box::CustomPrintHeight, "12"},
    };
    for (const auto& [box, text] : expected) EXPECT_EQ(form.text(box), text) << int(box);
    EXPECT_FALSE(form.matchChecked());
}

// What the boxes show and what the settings hold after the user's steps: typing is checked at every
// keystroke, refused text gives way to the last accepted value, and leaving a box keeps the
// resolution pair between 30 dpi / 846 um and 999.99 dpi / 25.41 um.
TEST_F(SettingsFormTest, TypingAndLeavingBoxes) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::map<Box, std::string> shown;
        double dotsPerInch;
        double dotSize;
    };
    // Every case starts from the default 300 dpi. "60" gives 25400 / 60 = 423.33 um at once.
    // "12.345" fails at its last keystroke, so the box goes back to 12.34 with two decimals, and
    // the other box follows with 25400 / 12.34 = 2058.35 dpi, unclamped, because the range applies
    // only on leaving. A dot size of 1 becomes 25400 dpi, which leaving clamps to 999.99 dpi and
    // 25.41 um.
    const Case cases[] = {
        {"600 over 300.00: the dot size follows every keystroke",
         join({{enter(Box::DotsPerInch)}, typeKeys(Box::DotsPerInch, "60")}),
         {{Box::DotsPerInch, "60"}, {Box::DotSize, "423.33"}},
         60.0,
         25400.0 / 60},
        {"600 over 300.00, then the focus moves on",
         join({{enter(Box::DotsPerInch)},
               typeKeys(Box::DotsPerInch, "600"),
               {leave(Box::DotsPerInch)}}),
         {{Box::DotsPerInch, "600"}, {Box::DotSize, "42.33"}},
         600.0,
         25400.0 / 600},
        {"1000 dpi is accepted while typing",
         join({{enter(Box::DotsPerInch)}, typeKeys(Box::DotsPerInch, "1000")}),
         {{Box::DotsPerInch, "1000"}, {Box::DotSize, "25.40"}},
         1000.0,
         25.4},
        {"1000 dpi is clamped when the box is left",
         join({{enter(Box::DotsPerInch)},
               typeKeys(Box::DotsPerInch, "1000"),
               {leave(Box::DotsPerInch)}}),
         {{Box::DotsPerInch, "999.99"}, {Box::DotSize, "25.41"}},
         999.99,
         25.41},
        {"10 dpi is clamped to 30 when the box is left",
         join({{enter(Box::DotsPerInch)},
               typeKeys(Box::DotsPerInch, "10"),
               {leave(Box::DotsPerInch)}}),
         {{Box::DotsPerInch, "30.00"}, {Box::DotSize, "846.00"}},
         30.0,
         846.0},
        {"a third decimal is refused",
         join({{enter(Box::DotSize)}, typeKeys(Box::DotSize, "12.345")}),
         {{Box::DotSize, "12.34"}, {Box::DotsPerInch, "2058.35"}},
         25400.0 / 12.34,
         12.34},
        {"a second point is refused",
         join({{enter(Box::DotSize)}, typeKeys(Box::DotSize, "1.2.")}),
         {{Box::DotSize, "1.20"}, {Box::DotsPerInch, "21166.67"}},
         25400.0 / 1.2,
         1.2},
        {"a letter is refused",
         join({{enter(Box::DotSize)}, typeKeys(Box::DotSize, "8a")}),
         {{Box::DotSize, "8.00"}, {Box::DotsPerInch, "3175.00"}},
         3175.0,
         8.0},
        {"seven characters are refused",
         join({{enter(Box::DotsPerInch)}, typeKeys(Box::DotsPerInch, "500.001")}),
         {{Box::DotsPerInch, "500.00"}, {Box::DotSize, "50.80"}},
         500.0,
         50.8},
        {"zero and a lone point are refused",
         {enter(Box::DotsPerInch), type(Box::DotsPerInch, "0"), type(Box::DotsPerInch, "."),
          type(Box::DotsPerInch, "")},
         {{Box::DotsPerInch, "300.00"}, {Box::DotSize, "84.67"}},
         300.0,
         25400.0 / 300},
        {"a point with nothing after it is a whole number",
         {enter(Box::DotsPerInch), type(Box::DotsPerInch, "150.")},
         {{Box::DotsPerInch, "150."}, {Box::DotSize, "169.33"}},
         150.0,
         25400.0 / 150},
        {"leaving the dot-size box checks only the dots per inch",
         join({{enter(Box::DotSize)}, typeKeys(Box::DotSize, "1"), {leave(Box::DotSize)}}),
         {{Box::DotsPerInch, "999.99"}, {Box::DotSize, "25.41"}},
         999.99,
         25.41},
        {"leaving the dot-size box below 30 dpi",
         join({{enter(Box::DotSize)}, typeKeys(Box::DotSize, "2000"), {leave(Box::DotSize)}}),
         {{Box::DotsPerInch, "30.00"}, {Box::DotSize, "846.00"}},
         30.0,
         846.0},
        {"leaving the dot-size box in range shows both with two decimals",
         join({{enter(Box::DotSize)}, typeKeys(Box::DotSize, "42.3"), {leave(Box::DotSize)}}),
         {{Box::DotsPerInch, "600.47"}, {Box::DotSize, "42.30"}},
         25400.0 / 42.3,
         42.3},
        {"leaving another box checks both ranges",
         join({{enter(Box::DotsPerInch)},
               typeKeys(Box::DotsPerInch, "600"),
               {leave(Box::DotsPerInch), enter(Box::JpegQuality), leave(Box::JpegQuality)}}),
         {{Box::DotsPerInch, "600.00"}, {Box::DotSize, "42.33"}},
         600.0,
         25400.0 / 600},
        {"a box without the focus mark is not checked and drives nothing",
         {enter(Box::DotSize), type(Box::DotsPerInch, "1x")},
         {{Box::DotsPerInch, "1x"}, {Box::DotSize, "84.67"}},
         300.0,
         25400.0 / 300},
        {"the mark follows the box the user entered last",
         join({{enter(Box::DotSize), enter(Box::DotsPerInch)}, typeKeys(Box::DotsPerInch, "200")}),
         {{Box::DotsPerInch, "200"}, {Box::DotSize, "127.00"}},
         200.0,
         127.0},
    };
    // Each case gets a fresh Configuration and mark, so no case sees another's edits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configuration settings;
        ResolutionFocus mark = ResolutionFocus::None;
        SettingsForm form(settings, mark, file());
        run(form, c.steps);
        // Only the boxes listed for the case are compared. The stored resolution and the form's
        // dot size are checked as numbers, apart from their two-decimal display.
        for (const auto& [box, text] : c.shown) EXPECT_EQ(form.text(box), text) << int(box);
        EXPECT_DOUBLE_EQ(settings.printingResolution, c.dotsPerInch);
        EXPECT_DOUBLE_EQ(form.dotSize(), c.dotSize);
    }
}

TEST_F(SettingsFormTest, NumberAndSuffixBoxes) {
    struct Case {
        const char* name;
        Box box;
        std::vector<std::string> keystrokes;
        std::string shown;
        std::function<std::string(const Configuration&)> stored;
        std::string expectedStored;
    };
    // Each reader turns one stored field into text, so cases on different fields can share one
    // comparison.
    const auto quality = [](const Configuration& c) { return std::to_string(c.jpegQuality); };
    const auto width = [](const Configuration& c) { return std::to_string(c.customPrintWidth); };
    const auto height = [](const Configuration& c) { return std::to_string(c.customPrintHeight); };
    const auto suffix = [](const Configuration& c) { return c.saveSuffix; };
    // Quality accepts 1 to 100, and a custom size accepts at most three digits with zero refused.
    // A suffix accepts at most five characters, with no folder separator and no control character.
    // A refused keystroke keeps the last accepted text and value, so a first keystroke that is
    // refused brings back the opening value. A suffix is stored left-aligned in five columns: " _a
    // " becomes "_a" plus three blanks, and an empty box becomes five blanks.
    const Case cases[] = {
        {"a cleared quality comes back", Box::JpegQuality, {""}, "95", quality, "95"},
        {"101 is refused at its last digit",
         Box::JpegQuality,
         {"1", "10", "101"},
         "10",
         quality,
         "10"},
        {"100 is accepted", Box::JpegQuality, {"1", "10", "100"}, "100", quality, "100"},
        {"0 is refused", Box::JpegQuality, {"0"}, "95", quality, "95"},
        {"four digits are refused", Box::JpegQuality, {"0050"}, "95", quality, "95"},
        {"a custom size of 0 is refused", Box::CustomPrintWidth, {"0", "00"}, "9", width, "9"},
        {"a custom size of three digits",
         Box::CustomPrintHeight,
         {"9", "99", "999", "9999"},
         "999",
         height,
         "999"},
        {"leading zeros count as characters", Box::CustomPrintHeight, {"007"}, "007", height, "7"},
        {"a sixth character is refused",
         Box::SaveSuffix,
         {"_abcd", "_abcde"},
         "_abcd",
         suffix,
         "_abcd"},
        {"an empty suffix is accepted", Box::SaveSuffix, {""}, "", suffix, "     "},
        {"surrounding blanks are not stored", Box::SaveSuffix, {" _a "}, " _a ", suffix, "_a   "},
        {"leading blanks count as characters",
         Box::SaveSuffix,
         {"   _abc"},
         "_Opt",
         suffix,
         "_Opt "},
        {"a folder separator is refused", Box::SaveSuffix, {"_a", "_a/"}, "_a", suffix, "_a   "},
        {"a control character is refused",
         Box::SaveSuffix,
         {"_a", std::string("_a\tb")},
         "_a",
         suffix,
         "_a   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configuration settings;
        ResolutionFocus mark = ResolutionFocus::None;
        SettingsForm form(settings, mark, file());
        // The box is entered before its keystrokes, so its edits are the ones being checked.
        form.focusEntered(c.box);
        for (const std::string& text : c.keystrokes) form.edited(c.box, text);
        EXPECT_EQ(form.text(c.box), c.shown);
        EXPECT_EQ(c.stored(settings), c.expectedStored);
    }
}

// The focus mark belongs to the program: the next opening starts with the box used last.
TEST_F(SettingsFormTest, FocusMarkOutlivesTheDialog) {
    {
        // Cancel ends this form, but the mark it set stays in m_focusMark.
        SettingsForm form(m_settings, m_focusMark, file());
        form.focusEntered(Box::DotSize);
        form.cancel();
    }
    EXPECT_EQ(m_focusMark, ResolutionFocus::DotSize);
    SettingsForm next(m_settings, m_focusMark, file());
    // No box is entered here. The carried mark alone lets the dot-size box drive the pair, 25400 /
    // 50 = 508 dpi, while typing into the dots-per-inch box changes nothing.
    next.edited(Box::DotSize, "50");
    EXPECT_DOUBLE_EQ(m_settings.printingResolution, 508.0);
    next.edited(Box::DotsPerInch, "72");
    EXPECT_DOUBLE_EQ(m_settings.printingResolution, 508.0);
}

TEST_F(SettingsFormTest, MatchSwitchTurnsOverWithEveryClick) {
    m_settings.matchPrinterResolution = 5;  // anything but 1 is off
    SettingsForm form(m_settings, m_focusMark, file());
    EXPECT_FALSE(form.matchChecked());
    // Each click flips the stored value between 1 and 0, starting from off whatever number was
    // stored.
    form.matchClicked();
    EXPECT_EQ(m_settings.matchPrinterResolution, 1);
    EXPECT_TRUE(form.matchChecked());
    form.matchClicked();
    EXPECT_EQ(m_settings.matchPrinterResolution, 0);
}

TEST_F(SettingsFormTest, SetToDefaultRefillsAndWritesAtOnce) {
    // The file starts with values unlike the defaults, so the refilled boxes and the rewritten
    // file both show the reset.
    test::writeFile(file(),
                    "30304  50 600.00 ab    cd    ef    gh      1  11  14\n"
                    "3 44 0 -1 -1 -1 -1 10 20 600 400\n");
    Configuration stored = *readConfigurationFile(file());
    SettingsForm form(stored, m_focusMark, file());
    form.focusEntered(Box::JpegQuality);
    form.edited(Box::JpegQuality, "12");
    // An empty optional means the file was written. The typed quality 12 gives way to the default
    // 95 in both the box and the settings.
    EXPECT_EQ(form.setToDefault(), std::nullopt);
    EXPECT_EQ(test::readFile(file()), kDefaultFile);
    EXPECT_EQ(form.text(Box::DotsPerInch), "300.00");
    EXPECT_EQ(form.text(Box::DotSize), "84.67");
    EXPECT_EQ(form.text(Box::JpegQuality), "95");
    EXPECT_EQ(form.text(Box::CustomPrintSuffix), "_Cust");
    EXPECT_EQ(form.text(Box::CustomPrintHeight), "12");
    EXPECT_FALSE(form.matchChecked());
    EXPECT_EQ(stored.jpegQuality, 95);
    // The dialog stays open: later typing still counts.
    form.edited(Box::JpegQuality, "80");
    EXPECT_EQ(stored.jpegQuality, 80);
}

// OK reads every box once more in free format: a value ends at a blank, a comma or a slash, and an
// empty suffix box gives a blank suffix (so Save As suggests no suffix at all).
TEST_F(SettingsFormTest, OkReadsEveryBoxAndWritesWithTheDefaultPlacement) {
    test::writeFile(file(),
                    "30304  95 300.00 _Opt  _3x5  _4x6  _Cust   1   9  12\n"
                    "3 44 0 -1 -1 -1 -1 10 20 600 400\n");
    Configuration stored = *readConfigurationFile(file());
    SettingsForm form(stored, m_focusMark, file());
    // Each box gets one text and is left, except quality, which still has the focus when OK is
    // pressed. OK reads each value up to its first blank, comma or slash after any leading blanks.
    // So " a b" gives "a", "c,d" gives "c" and "e,f,g" gives "e".
    const std::vector<Step> steps = {
        enter(Box::DotsPerInch),
        type(Box::DotsPerInch, "72"),
        leave(Box::DotsPerInch),
        enter(Box::SaveSuffix),
        type(Box::SaveSuffix, ""),
        leave(Box::SaveSuffix),
        enter(Box::Suffix3x5),
        type(Box::Suffix3x5, " a b"),
        leave(Box::Suffix3x5),
        enter(Box::Suffix4x6),
        type(Box::Suffix4x6, "c,d"),
        leave(Box::Suffix4x6),
        enter(Box::CustomPrintSuffix),
        type(Box::CustomPrintSuffix, "e,f,g"),
        leave(Box::CustomPrintSuffix),
        enter(Box::CustomPrintWidth),
        type(Box::CustomPrintWidth, "5"),
        leave(Box::CustomPrintWidth),
        enter(Box::JpegQuality),
        type(Box::JpegQuality, "80"),
    };
    run(form, steps);
    // The file had the switch on, so one click turns it off and 0 is written.
    form.matchClicked();
    EXPECT_EQ(form.accept(), std::nullopt);
    // The second line is the default placement, not the line the file held. The 72 dpi value is
    // written right-aligned as " 72.00".
    EXPECT_EQ(test::readFile(file()),
              "30304  80  72.00       a     c     e       0   5  12\n"
              "1 44 0 -1 -1 -1 -1 72 77 808 490\n");
    EXPECT_EQ(stored.saveSuffix, "     ");
    EXPECT_EQ(stored.suffix3x5, "a    ");
    // An all-blank suffix makes Save As propose the bare name.
    EXPECT_EQ(suggestedSaveName("/photos/beach.jpg", stored.saveSuffix), "/photos/beach");
    // Closed: what the widgets report while they go away changes nothing.
    form.edited(Box::JpegQuality, "5");
    form.focusLeft(Box::JpegQuality);
    EXPECT_EQ(stored.jpegQuality, 80);
}

// Enter in a box presses OK without the box losing the focus; OK leaves it first, so the range
// still applies. Otherwise 25400 dpi would be written, which its six columns cannot hold.
TEST_F(SettingsFormTest, OkLeavesTheBoxStillHoldingTheFocus) {
    SettingsForm form(m_settings, m_focusMark, file());
    form.focusEntered(Box::DotSize);
    // A dot size of 1 um gives 25400 dpi, shown unclamped because the box still has the focus.
    form.edited(Box::DotSize, "1");
    EXPECT_EQ(form.text(Box::DotsPerInch), "25400.00");
    EXPECT_EQ(form.accept(), std::nullopt);
    // The first 17 characters cover the fields before the suffixes, where OK clamped the
    // resolution to 999.99.
    EXPECT_EQ(test::readFile(file()).substr(0, 17), "30304  95 999.99 ");
    // Reading the file back shows that the clamped value parses again.
    const std::optional<Configuration> written = readConfigurationFile(file());
    ASSERT_TRUE(written.has_value());
    EXPECT_DOUBLE_EQ(written->printingResolution, 999.99);
}

// Cancel puts back what the dialog opened with, in memory and in the file: a quality typed and
// cancelled must not reach the next Save As, and a Set to Default followed by Cancel must not stay.
TEST_F(SettingsFormTest, CancelPutsBackTheOpeningValuesInMemoryAndFile) {
    const std::string opened =
        "30304  70 150.00 _Mine _3x5  _4x6  _Cust   1   9  12\n"
        "1 44 0 -1 -1 -1 -1 10 20 630 470\n";
    struct Case {
        const char* name;
        std::function<void(SettingsForm&)> edits;
    };
    // Each case changes the state a different way before Cancel, including a Set to Default that
    // has already rewritten the file.
    const std::vector<Case> cases = {
        {"typed quality",
         [](SettingsForm& form) {
             run(form, join({{enter(Box::JpegQuality)}, typeKeys(Box::JpegQuality, "50")}));
         }},
        {"resolution clamped on leaving",
         [](SettingsForm& form) {
             run(form,
                 join({{enter(Box::DotsPerInch)}, typeKeys(Box::DotsPerInch, "2000"), {leave(Box::DotsPerInch)}}));
         }},
        {"suffix and match switch",
         [](SettingsForm& form) {
             run(form, join({{enter(Box::SaveSuffix)}, typeKeys(Box::SaveSuffix, "_X")}));
             form.matchClicked();
         }},
        {"set to default, then a typed size",
         [](SettingsForm& form) {
             EXPECT_FALSE(form.setToDefault());
             run(form, join({{enter(Box::CustomPrintWidth)}, typeKeys(Box::CustomPrintWidth, "40")}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten for every case, because the Set to Default case changes it on
        // disk.
        test::writeFile(file(), opened);
        Configuration stored = *readConfigurationFile(file());
        const Configuration atOpening = stored;
        SettingsForm form(stored, m_focusMark, file());
        c.edits(form);
        // Cancel returns an empty optional on success. It must restore both the settings, compared
        // field by field, and the exact file content.
        EXPECT_FALSE(form.cancel());
        EXPECT_EQ(stored, atOpening);
        EXPECT_EQ(form.text(Box::JpegQuality), "70");
        EXPECT_EQ(test::readFile(file()), opened);
    }
}

// A file that cannot be written is named in the message with the reason, and keeps its old content;
// the values stay in memory as after Cancel.
TEST_F(SettingsFormTest, UnwritableFileIsReportedAndKept) {
    const std::string previous =
        "30304  70 300.00 _Opt  _3x5  _4x6  _Cust   0   9  12\n"
        "1 44 0 -1 -1 -1 -1 72 77 808 490\n";
    struct Case {
        const char* name;
        std::function<fs::path()> prepare;
        /// The reason names one of these (a read-only mount makes the file itself read-only).
        std::vector<std::string> reasons;
    };
    // These are declared outside the cases so the lambdas, which capture them by reference, keep
    // the helper objects alive for the whole case.
    std::unique_ptr<test::ReadOnlyFolder> readOnly;
    std::unique_ptr<test::FullDisk> fullDisk;
    // Each prepare writes the previous content first, so a failed write can be checked against it.
    const Case cases[] = {
        {"read-only folder",
         [&] {
             readOnly = std::make_unique<test::ReadOnlyFolder>(
                 m_folder.path() / "read-only",
                 std::map<std::string, std::string>{{kConfigurationFileName, previous}});
             return readOnly->path() / kConfigurationFileName;
         },
         {"is read-only", "cannot create a file in"}},
        {"read-only file",
         [&] {
             const fs::path target = m_folder.path() / kConfigurationFileName;
             test::writeFile(target, previous);
             fs::permissions(target, fs::perms(0444));
             return target;
         },
         {"is read-only"}},
        {"full disk",
         [&] {
             fullDisk = std::make_unique<test::FullDisk>(m_folder.path() / "full");
             const fs::path target = fullDisk->path() / kConfigurationFileName;
             test::writeFile(target, previous);
             fullDisk->fill();
             return target;
         },
         {"cannot write"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = c.prepare();
        Configuration settings = *readConfigurationFile(target);
        SettingsForm form(settings, m_focusMark, target);
        // Set to Default and OK are both tried on the same form, each after a fresh quality edit,
        // so each failure path runs with a pending change.
        for (const bool ok : {false, true}) {
            form.focusEntered(Box::JpegQuality);
            form.edited(Box::JpegQuality, "33");
            const std::optional<MessageBoxRequest> message =
                ok ? form.accept() : form.setToDefault();
            ASSERT_TRUE(message.has_value());
            EXPECT_EQ(message->caption, "Settings");
            EXPECT_EQ(message->icon, MessageIcon::Warning);
            // The message must name the exact target path and at least one of the listed reasons.
            EXPECT_NE(message->text.find(target.string()), std::string::npos) << message->text;
            EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const std::string& r) {
                return message->text.find(r) != std::string::npos;
            })) << message->text;
            // A failed write leaves the file content as it was.
            EXPECT_EQ(test::readFile(target), previous);
        }
        // The typed quality 33 is still in the settings after both failures.
        EXPECT_EQ(settings.jpegQuality, 33);
        // The full disk is released before both helpers are destroyed. Both are reset so the next
        // case starts without them.
        if (fullDisk) fullDisk->release();
        readOnly.reset();
        fullDisk.reset();
    }
}

}  // namespace
}  // namespace orvantix::files
