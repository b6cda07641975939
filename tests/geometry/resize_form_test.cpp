/*
 * Drives the resize dialog's logic without any window. ResizeForm is built from the picture size,
 * the stored settings, an optional field kept active from an earlier use and a store callback.
 * Tests then call the handlers the dialog's controls would call and read back texts, checks and
 * enabled states. resizeTargetOfDialog, tested first, turns a size choice into a final size. The
 * form links the four size fields through the active field and restores the last accepted text
 * when a check fails. It hands the settings to the callback when the method changes and on OK or
 * Cancel.
 */
#include "geometry/resize_form.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvantix::geometry {
namespace {

using Field = ResizeField;

// Only the choice fields are set, and everything else keeps the defaults of ResizeSettings. The
// default rectangle choice 3 is a preset, so the custom fields stay disabled unless a test passes
// 4.
ResizeSettings settingsOfMode(int sizeMode, int rectangleChoice = 3, int percent = 100) {
    ResizeSettings settings;
    settings.choice.sizeMode = sizeMode;
    settings.choice.rectangleChoice = rectangleChoice;
    settings.choice.percent = percent;
    return settings;
}

// Returns width, height, width percent and height percent, the order the expected arrays use.
std::array<std::string, 4> sizeTexts(const ResizeForm& form) {
    return {form.text(Field::Width), form.text(Field::Height), form.text(Field::WidthPercent),
            form.text(Field::HeightPercent)};
}

TEST(ResizeTargetOfDialogTest, FitsPresetsAndCustomRectanglesScalesByPercentOrTakesTheExactSize) {
    struct Case {
        const char* name;
        PictureSize picture;
        SizeChoice choice;
        PictureSize dialogTarget;
        PictureSize expected;
    };
    // SizeChoice reads as mode, rectangle choice, custom width, custom height, percent. Worked
    // examples: 1200 x 1600 into 800 x 600 fixes the height at 600, giving a width of 1200 × 600 /
    // 1600 = 450. 50 % of 1001 x 667 is 500.5 x 333.5, which rounds to 501 x 334.
    const std::vector<Case> cases = {
        {"landscape into 800 x 600", {1600, 1200}, {1, 2, 600, 400, 100}, {1, 1}, {800, 600}},
        {"portrait into 800 x 600: 4 x 1600 > 3 x 1200 fixes the height",
         {1200, 1600}, {1, 2, 600, 400, 100}, {1, 1}, {450, 600}},
        {"square into custom 600 x 400", {1000, 1000}, {1, 4, 600, 400, 100}, {1, 1}, {400, 400}},
        {"1200 x 900 preset enlarges", {400, 200}, {1, 1, 600, 400, 100}, {1, 1}, {1200, 600}},
        {"400 x 300 preset, halves away from zero", {1001, 667}, {1, 3, 600, 400, 100}, {1, 1},
         {400, 267}},
        {"percent 50 of 1001 x 667", {1001, 667}, {2, 3, 600, 400, 50}, {1, 1}, {501, 334}},
        {"percent 100 keeps the size", {1001, 667}, {2, 3, 600, 400, 100}, {1, 1}, {1001, 667}},
        {"exact size is the dialog's", {1001, 667}, {0, 3, 600, 400, 50}, {640, 480}, {640, 480}},
        {"a rectangle choice outside 1 to 4 keeps the size", {800, 600}, {1, 7, 600, 400, 100},
         {1, 1}, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resizeTargetOfDialog(c.picture, c.choice, c.dialogTarget), c.expected);
    }
}

TEST(ResizeFormTest, OpensWithThePictureSizeAndTheStoredValues) {
    ResizeSettings settings = settingsOfMode(1, 4, 37);
    settings.method = 1;
    settings.choice.customWidth = 1234;
    settings.choice.customHeight = 56;
    // Size fields show separators, as in 16,000, while custom fields show plain digits. Both
    // percents open at 100 whatever the stored percent, which goes to the slider instead.
    const ResizeForm form({16000, 1200}, settings, std::nullopt, nullptr);
    EXPECT_EQ(sizeTexts(form), (std::array<std::string, 4>{"16,000", "1,200", "100", "100"}));
    EXPECT_EQ(form.upDownPosition(Field::Width), 16000);
    EXPECT_EQ(form.upDownPosition(Field::HeightPercent), 100);
    EXPECT_EQ(form.text(Field::CustomWidth), "1234");
    EXPECT_EQ(form.text(Field::CustomHeight), "56");
    EXPECT_TRUE(form.fastChecked());
    EXPECT_EQ(form.rectangleChoice(), 4);
    EXPECT_EQ(form.sliderPosition(), 37);
    EXPECT_EQ(form.percentText(), "37");
    // The page step is 5 at position 37; the slider test shows 4 at position 1.
    EXPECT_EQ(form.sliderPageStep(), 5);
    // With no field passed in as kept active, none is active until focus enters one.
    EXPECT_FALSE(form.activeField().has_value());
}

// Which boxes are checked and which controls are enabled, at opening and after a click.
struct ControlState {
    // Checked states of exact size, fit to rectangle and percent, in that order.
    std::array<bool, 3> checked;
    bool sizeFields, upDowns, radios, customFields, slider;
    friend bool operator==(const ControlState&, const ControlState&) = default;
};

ControlState controlsOf(const ResizeForm& form) {
    return {{form.sizeModeChecked(SizeMode::ExactSize),
             form.sizeModeChecked(SizeMode::FitToRectangle),
             form.sizeModeChecked(SizeMode::Percent)},
            form.sizeFieldsEnabled(), form.upDownsEnabled(), form.rectangleRadiosEnabled(),
            form.customFieldsEnabled(), form.sliderEnabled()};
}

TEST(ResizeFormTest, SizeModeDecidesCheckedBoxesAndEnabledControls) {
    struct Case {
        const char* name;
        int storedMode;
        int storedChoice;
        std::function<void(ResizeForm&)> act;
        ControlState expected;
    };
    const auto none = [](ResizeForm&) {};
    // Expected states list the checked boxes, then whether the size fields, up-downs, rectangle
    // radios, custom fields and slider are enabled.
    const std::vector<Case> cases = {
        // Opened or clicked, each control is live only in its own mode: a slider live in
        // exact-size mode would be dragged for nothing.
        {"opened in exact size", 0, 3, none,
         {{true, false, false}, true, true, false, false, false}},
        {"opened fitting a preset", 1, 3, none,
         {{false, true, false}, false, false, true, false, false}},
        {"opened fitting the custom rectangle", 1, 4, none,
         {{false, true, false}, false, false, true, true, false}},
        {"opened in percent", 2, 3, none, {{false, false, true}, false, false, false, false, true}},
        {"opened with a mode outside 0 to 2: exact size", 7, 3, none,
         {{true, false, false}, true, true, false, false, false}},
        {"exact size clicked", 2, 4,
         [](ResizeForm& f) { f.sizeModeClicked(SizeMode::ExactSize); },
         {{true, false, false}, true, true, false, false, false}},
        {"fit clicked with the custom choice", 0, 4,
         [](ResizeForm& f) { f.sizeModeClicked(SizeMode::FitToRectangle); },
         {{false, true, false}, false, false, true, true, false}},
        {"percent clicked", 0, 4, [](ResizeForm& f) { f.sizeModeClicked(SizeMode::Percent); },
         {{false, false, true}, false, false, false, false, true}},
        {"the ticked box clicked again stays ticked", 1, 3,
         [](ResizeForm& f) { f.sizeModeClicked(SizeMode::FitToRectangle); },
         {{false, true, false}, false, false, true, false, false}},
        {"custom radio enables the custom fields", 1, 3,
         [](ResizeForm& f) { f.rectangleChosen(4); },
         {{false, true, false}, false, false, true, true, false}},
        {"a preset radio disables them", 1, 4, [](ResizeForm& f) { f.rectangleChosen(2); },
         {{false, true, false}, false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResizeForm form({800, 600}, settingsOfMode(c.storedMode, c.storedChoice), std::nullopt,
                        nullptr);
        c.act(form);
        EXPECT_EQ(controlsOf(form), c.expected);
    }
    ResizeForm form({800, 600}, settingsOfMode(2), std::nullopt, nullptr);
    // A mode click also changes the settings the form will store, here from mode 2 to 1.
    form.sizeModeClicked(SizeMode::FitToRectangle);
    EXPECT_EQ(form.settings().choice.sizeMode, 1);
}

TEST(ResizeFormTest, TheActiveFieldDecidesTheOtherThreeAndOnlyChangedValuesAreRewritten) {
    struct Case {
        const char* name;
        PictureSize picture;
        std::function<void(ResizeForm&)> act;
        std::array<std::string, 4> expected;  // width, height, width %, height %
        std::optional<Field> keptActive = std::nullopt;
    };
    // type enters the field first so that it becomes the active one, then edits it. Only edits to
    // the active field drive the other three.
    const auto type = [](Field field, std::string text) {
        return [field, text](ResizeForm& f) {
            f.focusEntered(field);
            f.textEdited(field, text);
        };
    };
    // The active field keeps its text as typed, without separators, while the fields the form
    // writes get separators. For example, height 1000 of 667 gives width 1001 × 1000 / 667 =
    // 1500.7, written as 1,501, and percent 149.9 truncated to 149.
    const std::vector<Case> cases = {
        {"50 in width percent: 500.5 rounds up", {1001, 667}, type(Field::WidthPercent, "50"),
         {"501", "334", "50", "50"}},
        {"33 in height percent", {1001, 667}, type(Field::HeightPercent, "33"),
         {"330", "220", "33", "33"}},
        {"width 800", {1600, 1200}, type(Field::Width, "800"), {"800", "600", "50", "50"}},
        {"height 1000: width rounds, percent truncates", {1001, 667}, type(Field::Height, "1000"),
         {"1,501", "1000", "149", "149"}},
        {"width with the up-down's separator", {1600, 1200}, type(Field::Width, "1,000"),
         {"1,000", "750", "62", "62"}},
        {"a field that is not active is not linked", {1600, 1200},
         [](ResizeForm& f) {
             f.focusEntered(Field::Width);
             f.textEdited(Field::Height, "5");
         },
         {"1,600", "5", "100", "100"}},
        {"a percent equal to the one last written is not rewritten", {1600, 1200},
         [&](ResizeForm& f) {
             // The first edit writes 50 to both percents. A 7 typed into the unlinked height
             // percent then survives, because 801 of 1600 links to 50 % again and an unchanged
             // value is not rewritten.
             type(Field::Width, "800")(f);
             f.textEdited(Field::HeightPercent, "7");
             f.textEdited(Field::Width, "801");
         },
         {"801", "601", "50", "7"}},
        {"the active field is kept from the last use", {1600, 1200},
         [](ResizeForm& f) { f.textEdited(Field::Height, "300"); }, {"400", "300", "25", "25"},
         Field::Height},
        {"an arrow clicked activates its field and links", {1600, 1200},
         [](ResizeForm& f) { f.stepUpDown(Field::Width, 1); }, {"1,601", "1,201", "100", "100"}},
        {"a huge link stops at the largest int", {1, 30000}, type(Field::Width, "99999"),
         {"99999", "2,147,483,647", "9,999,900", "9,999,900"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // keptActive stands for the field active at the last use, so an edit to it links without a
        // focusEntered call. In the huge case the linked height 30000 × 99999 is clamped to the
        // int maximum.
        ResizeForm form(c.picture, settingsOfMode(0), c.keptActive, nullptr);
        c.act(form);
        EXPECT_EQ(sizeTexts(form), c.expected);
    }
}

TEST(ResizeFormTest, TextFailingTheCheckGivesBackTheLastAcceptedValue) {
    struct Case {
        const char* name;
        Field field;
        std::vector<std::string> typed;
        std::string expectedText;
    };
    // The restored text is the last one accepted, or the opening value if none was. Zero, empty
    // text, a lone separator and six digits all fail. Five digits fail in a percent field but are
    // taken in a custom field.
    const std::vector<Case> cases = {
        {"0", Field::Width, {"0"}, "1600"},
        {"00 is no size either", Field::Width, {"00"}, "1600"},
        {"six digits", Field::Height, {"123456"}, "1200"},
        {"empty", Field::Height, {"9", ""}, "9"},
        {"five digits in a percent field", Field::WidthPercent, {"25", "10000"}, "25"},
        {"a separator only", Field::WidthPercent, {","}, "100"},
        {"six digits in a custom field", Field::CustomWidth, {"1200", "123456"}, "1200"},
        {"0 in a custom field", Field::CustomHeight, {"0"}, "400"},
        {"five digits are taken", Field::CustomHeight, {"32765"}, "32765"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ResizeSettings> stored;
        ResizeForm form({1600, 1200}, settingsOfMode(0), std::nullopt,
                        [&](const ResizeSettings& s) { stored.push_back(s); });
        form.focusEntered(c.field);
        for (const std::string& text : c.typed) form.textEdited(c.field, text);
        EXPECT_EQ(form.text(c.field), c.expectedText);
        // cancel stores exactly once. For custom fields the stored value must be the restored one,
        // not the rejected text.
        form.cancel();
        ASSERT_EQ(stored.size(), 1u);
        if (c.field == Field::CustomWidth || c.field == Field::CustomHeight) {
            const int kept = c.field == Field::CustomWidth ? stored[0].choice.customWidth
                                                           : stored[0].choice.customHeight;
            EXPECT_EQ(std::to_string(kept), c.expectedText);
        }
    }

    // The restored value is linked again, so the fields keep the picture's aspect. The height
    // the form wrote was never accepted from the height field itself: its last value is 1200.
    ResizeForm form({1600, 1200}, settingsOfMode(0), std::nullopt, nullptr);
    form.focusEntered(Field::Width);
    form.textEdited(Field::Width, "800");
    form.focusEntered(Field::Height);
    form.textEdited(Field::Height, "");
    EXPECT_EQ(sizeTexts(form), (std::array<std::string, 4>{"1,600", "1200", "100", "100"}));
}

TEST(ResizeFormTest, UpDownsStepWithinTheirRangeAndTheirSeparatorFailsTheCheckAtFiveDigits) {
    // From 9,999 an arrow writes "10,000": six characters, so the last accepted value returns.
    ResizeForm wide({9999, 100}, settingsOfMode(0), std::nullopt, nullptr);
    wide.stepUpDown(Field::Width, 1);
    EXPECT_EQ(wide.text(Field::Width), "9999");
    EXPECT_EQ(wide.text(Field::Height), "100");

    // 32765 is the top of the height up-down's range, so a step up leaves the value there and only
    // rewrites it with its separator.
    ResizeForm form({2, 32765}, settingsOfMode(0), std::nullopt, nullptr);
    form.stepUpDown(Field::Height, 1);
    EXPECT_EQ(form.text(Field::Height), "32,765") << "stays at the top of the range";
    // Two steps down from 2 stop at 1, the bottom of the range, and the click makes Width the
    // active field.
    form.stepUpDown(Field::Width, -1);
    form.stepUpDown(Field::Width, -1);
    EXPECT_EQ(form.text(Field::Width), "1");
    EXPECT_EQ(form.upDownPosition(Field::Width), 1);
    EXPECT_EQ(form.activeField(), Field::Width);

    // Outside the exact-size mode the arrows are not live, from the opening on: they change no
    // field that the mode does not use.
    ResizeForm fitting({1600, 1200}, settingsOfMode(1), std::nullopt, nullptr);
    fitting.stepUpDown(Field::Width, 3);
    EXPECT_EQ(sizeTexts(fitting), (std::array<std::string, 4>{"1,600", "1,200", "100", "100"}));
    EXPECT_FALSE(fitting.activeField().has_value());
    // Percent mode keeps the arrows dead as well.
    fitting.sizeModeClicked(SizeMode::Percent);
    fitting.stepUpDown(Field::Width, 3);
    EXPECT_EQ(fitting.text(Field::Width), "1,600");
}

TEST(ResizeFormTest, SliderNeverSelectsZeroAndPagesToTicksFromOne) {
    struct Case {
        int moved;
        int position;
        int pageStep;
        std::string text;
    };
    // Moving the slider to 0 gives 1. The page step is 4 at position 1, so one page lands on the
    // tick at 5, and 5 everywhere else.
    for (const Case& c : std::vector<Case>{{0, 1, 4, "1"}, {1, 1, 4, "1"}, {5, 5, 5, "5"},
                                           {100, 100, 5, "100"}}) {
        SCOPED_TRACE(c.moved);
        ResizeForm form({800, 600}, settingsOfMode(2), std::nullopt, nullptr);
        form.sliderMoved(c.moved);
        EXPECT_EQ(form.sliderPosition(), c.position);
        EXPECT_EQ(form.sliderPageStep(), c.pageStep);
        EXPECT_EQ(form.percentText(), c.text);
        // Each move is written straight into the percent of the settings.
        EXPECT_EQ(form.settings().choice.percent, c.position);
    }
    // The same page step of 4 applies when the form opens at 1.
    const ResizeForm atOne({800, 600}, settingsOfMode(2, 3, 1), std::nullopt, nullptr);
    EXPECT_EQ(atOne.sliderPageStep(), 4);
}

TEST(ResizeFormTest, MethodClickStoresAtOnceAndOkOrCancelStoreAndSetTheTarget) {
    std::vector<ResizeSettings> stored;
    const auto store = [&](const ResizeSettings& s) { stored.push_back(s); };

    ResizeForm cancelled({1600, 1200}, settingsOfMode(0), std::nullopt, store);
    // methodChosen stores at once, before OK or Cancel, so a later Cancel keeps Fast.
    cancelled.methodChosen(1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].method, 1);
    EXPECT_TRUE(cancelled.fastChecked());
    cancelled.sizeModeClicked(SizeMode::Percent);
    cancelled.sliderMoved(30);
    cancelled.cancel();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].method, 1) << "Fast then Cancel keeps Fast";
    EXPECT_EQ(stored[1].choice.sizeMode, 2);
    EXPECT_EQ(stored[1].choice.percent, 30);
    // Cancel stores the settings but sets no target, which stays 0 x 0.
    EXPECT_EQ(cancelled.target(), (PictureSize{0, 0}));

    struct Case {
        int mode;
        std::function<void(ResizeForm&)> act;
        PictureSize target;
    };
    // In mode 0, OK gives the size fields as the target. Fit and percent leave 1 x 1, the value
    // the first test passes as dialogTarget in those modes.
    const std::vector<Case> cases = {
        {0, [](ResizeForm& f) { f.stepUpDown(Field::Width, 1); }, {1601, 1201}},
        {0, [](ResizeForm&) {}, {1600, 1200}},
        {1, [](ResizeForm&) {}, {1, 1}},
        {2, [](ResizeForm&) {}, {1, 1}},
        // A stored mode the dialog does not know opens as the exact size.
        {5, [](ResizeForm&) {}, {1600, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        stored.clear();
        ResizeForm form({1600, 1200}, settingsOfMode(c.mode), std::nullopt, store);
        c.act(form);
        form.accept();
        EXPECT_EQ(form.target(), c.target);
        EXPECT_EQ(stored.size(), 1u);
    }
}

TEST(ResizeFormTest, DigitsOnlyEditsAndThousandsSeparators) {
    struct Case {
        const char* before;
        const char* after;
        bool accepted;
    };
    // Each edit is judged against the text before it. Removing a separator or typing a digit into
    // separated text passes. Adding a separator to plain digits, a letter, a minus or a space
    // fails.
    for (const Case& c : std::vector<Case>{{"1,600", "1,6000", true},
                                           {"1,600", "1600", true},
                                           {"1,600", "1,60", true},
                                           {"1600", "", true},
                                           {"1600", "1,600", false},
                                           {"1600", "16a0", false},
                                           {"", "-5", false},
                                           {"", " 5", false}}) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        EXPECT_EQ(ResizeForm::acceptsTyping(c.before, c.after), c.accepted);
    }
    // Separators go every three digits from the right, so 0 and any number of three digits or
    // fewer get none.
    EXPECT_EQ(ResizeForm::withThousandsSeparators(0), "0");
    EXPECT_EQ(ResizeForm::withThousandsSeparators(999), "999");
    EXPECT_EQ(ResizeForm::withThousandsSeparators(1000), "1,000");
    EXPECT_EQ(ResizeForm::withThousandsSeparators(32765), "32,765");
    EXPECT_EQ(ResizeForm::withThousandsSeparators(1234567), "1,234,567");
}

}  // namespace
}  // namespace orvantix::geometry
