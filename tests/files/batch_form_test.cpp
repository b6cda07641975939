/*
 * Exercises BatchForm, the state behind the batch dialog, by calling the handlers its controls
 * would call and reading back what each control would show. A form is built over a DialogValues
 * and the path of a values file; its constructor shows the stored batch values, handlers such as
 * edited and saveOptionClicked change both the shown state and batch(), and accept, cancel and
 * setToDefault write the values file. FormFixture gives each case a form over fresh values and a
 * values file in its own scratch folder. The tests cover opening, the per-box text checks, how
 * controls switch one another, the convert list, the percent slider, the file list, and writing
 * the values on OK, Cancel and Set to Default.
 */
#include "files/batch_form.h"
#include "files/batch_naming.h"
#include "files/dialog_values.h"
#include "files/text_fields.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;
using Box = BatchBox;
using Option = BatchSaveOption;

/// A form over values of its own and a values file in a scratch folder.
struct FormFixture {
    // values.batch is set before the form is made, so it opens showing them. The form keeps using
    // values after it is built: the Cancel and Set to Default tests change fixture.values later
    // and find the change in the written file, so values must live as long as the form.
    explicit FormFixture(const BatchValues& batch = {}) {
        values.batch = batch;
        form.emplace(values, file);
    }
    // Declared before file, whose initializer reads folder.path().
    test::ScratchFolder folder;
    fs::path file = folder.path() / kDialogValuesFileName;
    DialogValues values;
    // optional so the form is built in the constructor body, after values.batch is set.
    std::optional<BatchForm> form;
};

// Turns a list of literal names into paths, keeping their order.
std::vector<fs::path> paths(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
}

// Opening shows the stored values: the three name boxes without the blanks of their fields,
// the size mode's controls, the list entry the pattern names, and overwrite clearing the other
// save options.
TEST(BatchFormTest, OpeningShowsTheStoredValues) {
    // The defaults as the values file holds them, right-aligned in their fields.
    const std::optional<DialogValues> stored =
        parseDialogValues(formatDialogValuesWithDefaultBatch(DialogValues{}));
    ASSERT_TRUE(stored);
    DialogValues values = *stored;
    // The stored suffix keeps the blanks of its right-aligned field; the box shows it without
    // them.
    ASSERT_EQ(values.batch.suffix, "    _Small");
    // This form is only read, so the path is never written.
    BatchForm form(values, "unused");
    EXPECT_EQ(form.text(Box::Prefix), "SmallCopy_");
    EXPECT_EQ(form.text(Box::Suffix), "_Small");
    EXPECT_EQ(form.text(Box::SubfolderName), "Small Copy");
    // Custom width and height show 600 and 400 but stay disabled, since the preset chosen is 3,
    // not the custom one.
    EXPECT_EQ(form.text(Box::CustomWidth), "600");
    EXPECT_EQ(form.text(Box::CustomHeight), "400");
    EXPECT_TRUE(form.fitChecked());
    EXPECT_FALSE(form.percentChecked());
    EXPECT_TRUE(form.presetsEnabled());
    EXPECT_EQ(form.rectangleChoice(), 3);
    EXPECT_FALSE(form.boxEnabled(Box::CustomWidth));
    EXPECT_FALSE(form.sliderEnabled());
    // The slider holds 100 even though fit mode is on.
    EXPECT_EQ(form.sliderPosition(), 100);
    EXPECT_EQ(form.percentText(), "100");
    EXPECT_TRUE(form.betterQualityChecked());
    EXPECT_TRUE(form.keepTypeChecked());
    // Keep type is on, so the convert list is disabled, yet it still selects the stored pattern's
    // entry.
    EXPECT_FALSE(form.convertListEnabled());
    ASSERT_TRUE(form.convertSelection());
    EXPECT_EQ(BatchForm::convertEntries()[*form.convertSelection()], "*.JPG");
    // Only the subfolder option is on, so only its name box is enabled.
    EXPECT_TRUE(form.saveOptionChecked(Option::CreateSubfolder));
    EXPECT_TRUE(form.boxEnabled(Box::SubfolderName));
    EXPECT_FALSE(form.boxEnabled(Box::Prefix));
    // Opening lists no files and selects none.
    EXPECT_EQ(form.listText(), "");
    EXPECT_TRUE(form.selection().empty());

    // Each case edits default batch values, builds a form over them, then checks what that form
    // shows.
    struct Case {
        const char* name;
        std::function<void(BatchValues&)> stored;
        std::function<void(const BatchForm&)> check;
    };
    const Case cases[] = {
        {"a stored *.PNG selects *.PNG", [](BatchValues& v) { v.convertToPattern = "*.PNG"; },
         [](const BatchForm& f) {
             ASSERT_TRUE(f.convertSelection());
             EXPECT_EQ(BatchForm::convertEntries()[*f.convertSelection()], "*.PNG");
         }},
        {"a pattern of no entry selects none", [](BatchValues& v) { v.convertToPattern = "*.XYZ"; },
         [](const BatchForm& f) { EXPECT_FALSE(f.convertSelection()); }},
        {"percent mode", [](BatchValues& v) { v.sizeMode = 2; v.percent = 40; },
         [](const BatchForm& f) {
             EXPECT_TRUE(f.percentChecked());
             EXPECT_FALSE(f.fitChecked());
             EXPECT_TRUE(f.sliderEnabled());
             EXPECT_FALSE(f.presetsEnabled());
             EXPECT_FALSE(f.boxEnabled(Box::CustomWidth));
             // The slider shows the stored percent, 40.
             EXPECT_EQ(f.sliderPosition(), 40);
         }},
        {"custom preset", [](BatchValues& v) { v.rectangleChoice = 4; },
         [](const BatchForm& f) {
             // Preset 4 is the custom one: its boxes are enabled.
             EXPECT_TRUE(f.boxEnabled(Box::CustomWidth));
             EXPECT_TRUE(f.boxEnabled(Box::CustomHeight));
         }},
        {"convert", [](BatchValues& v) { v.destinationType = 1; v.method = 1; },
         [](const BatchForm& f) {
             EXPECT_TRUE(f.convertChecked());
             EXPECT_TRUE(f.convertListEnabled());
             // method 1 checks the fast button.
             EXPECT_TRUE(f.fastChecked());
         }},
        {"overwrite clears the others",
         [](BatchValues& v) { v.overwrite = 1; v.usePrefix = 1; v.useSuffix = 1; },
         [](const BatchForm& f) {
             EXPECT_TRUE(f.saveOptionChecked(Option::Overwrite));
             for (const Option o : {Option::CreateSubfolder, Option::UsePrefix, Option::UseSuffix})
                 EXPECT_FALSE(f.saveOptionChecked(o));
             for (const Box b : {Box::SubfolderName, Box::Prefix, Box::Suffix})
                 EXPECT_FALSE(f.boxEnabled(b));
             // Overwrite clears the other options in the values too, not only on screen.
             EXPECT_EQ(f.batch().usePrefix, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogValues v;
        c.stored(v.batch);
        // Built over a fresh DialogValues whose batch the case changed.
        const BatchForm f(v, "unused");
        c.check(f);
    }
}

// Every box takes only text that passes its check; anything else gives way to the last
// accepted text, which the value keeps.
TEST(BatchFormTest, BoxesTakeOnlyTextThatPassesTheirCheck) {
    // 255 characters is the longest subfolder name the box accepts; one more is refused.
    const std::string name255(255, 'n');
    struct Case {
        Box box;
        std::string typed;
        std::string shown;  ///< what the box shows afterwards
        std::string stored; ///< the value afterwards
    };
    // A refused text brings back the last accepted one, here the default: width 600, height 400,
    // prefix SmallCopy_, suffix _Small, subfolder Small Copy. Size boxes take digits with commas,
    // at most five digits and not zero, and store the number, so "1,200" stores 1200 and 123456 is
    // refused. Name boxes refuse empty or all-blank text, '/', a tab and prefixes over 10
    // characters, and store the text without its surrounding blanks.
    const Case cases[] = {
        {Box::CustomWidth, "1,200", "1,200", "1200"},
        {Box::CustomWidth, "0", "600", "600"},
        {Box::CustomWidth, "00", "600", "600"},
        {Box::CustomWidth, ",", "600", "600"},
        {Box::CustomWidth, "", "600", "600"},
        {Box::CustomWidth, "123456", "600", "600"},
        {Box::CustomWidth, "99999", "99999", "99999"},
        {Box::CustomWidth, "12a", "600", "600"},
        {Box::CustomWidth, "-5", "600", "600"},
        {Box::CustomWidth, " 75", " 75", "75"},
        {Box::CustomHeight, "7", "7", "7"},
        {Box::CustomHeight, "0", "400", "400"},
        {Box::Prefix, "New_", "New_", "New_"},
        {Box::Prefix, "", "SmallCopy_", "SmallCopy_"},
        {Box::Prefix, "   ", "SmallCopy_", "SmallCopy_"},
        {Box::Prefix, "  Pre ", "  Pre ", "Pre"},
        {Box::Prefix, "abcdefghij", "abcdefghij", "abcdefghij"},
        {Box::Prefix, "abcdefghijk", "SmallCopy_", "SmallCopy_"},
        {Box::Prefix, "a/b", "SmallCopy_", "SmallCopy_"},
        {Box::Suffix, "_s", "_s", "_s"},
        {Box::Suffix, "", "_Small", "_Small"},
        {Box::Suffix, "x\ty", "_Small", "_Small"},
        {Box::SubfolderName, name255, name255, name255},
        {Box::SubfolderName, name255 + "n", "Small Copy", "Small Copy"},
        {Box::SubfolderName, "", "Small Copy", "Small Copy"},
        {Box::SubfolderName, "Out/Deep", "Small Copy", "Small Copy"},
    };
    // Reads the value field that belongs to a box, as text, to compare with the case.
    const auto storedValue = [](const BatchValues& v, Box box) {
        switch (box) {
            case Box::CustomWidth: return std::to_string(v.customWidth);
            case Box::CustomHeight: return std::to_string(v.customHeight);
            case Box::Prefix: return v.prefix;
            case Box::Suffix: return v.suffix;
            case Box::SubfolderName: return v.subfolderName;
        }
        // Reached only for a value outside the five boxes.
        return std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.box)) + " \"" + c.typed + "\"");
        // A new form each case, so a refused text falls back to the opening default.
        FormFixture fixture;
        fixture.form->edited(c.box, c.typed);
        EXPECT_EQ(fixture.form->text(c.box), c.shown);
        EXPECT_EQ(storedValue(fixture.form->batch(), c.box), c.stored);
    }

    // The last accepted text is the one that comes back, not the opening one.
    FormFixture fixture;
    fixture.form->edited(Box::CustomWidth, "8");
    fixture.form->edited(Box::CustomWidth, "80");
    // Six digits are refused, so the box goes back to 80, the last accepted text.
    fixture.form->edited(Box::CustomWidth, "800000");
    EXPECT_EQ(fixture.form->text(Box::CustomWidth), "80");
    fixture.form->edited(Box::Suffix, "_a");
    // An empty suffix is refused and _a comes back.
    fixture.form->edited(Box::Suffix, "");
    EXPECT_EQ(fixture.form->text(Box::Suffix), "_a");
}

// The controls move one another as the dialog's buttons do.
TEST(BatchFormTest, ControlsFollowEachOther) {
    // Each case starts a form from its own values, calls handlers in order, then checks the form;
    // steps may also check midway.
    struct Case {
        const char* name;
        BatchValues start;
        std::function<void(BatchForm&)> steps;
        std::function<void(const BatchForm&)> check;
    };
    // Overwrite on and the default subfolder option off, so overwrite is the only save option.
    BatchValues overwriting;
    overwriting.overwrite = 1;
    overwriting.createSubfolder = 0;
    const Case cases[] = {
        {"prefix on switches overwrite off, overwrite on switches prefix off", overwriting,
         [](BatchForm& f) {
             // Prefix and overwrite exclude each other: turning either on turns the other off, and
             // the prefix box follows.
             f.saveOptionClicked(Option::UsePrefix);
             EXPECT_FALSE(f.saveOptionChecked(Option::Overwrite));
             EXPECT_TRUE(f.boxEnabled(Box::Prefix));
             f.saveOptionClicked(Option::Overwrite);
         },
         [](const BatchForm& f) {
             EXPECT_TRUE(f.saveOptionChecked(Option::Overwrite));
             EXPECT_FALSE(f.saveOptionChecked(Option::UsePrefix));
             EXPECT_FALSE(f.boxEnabled(Box::Prefix));
         }},
        {"overwrite off changes nothing else", overwriting,
         [](BatchForm& f) { f.saveOptionClicked(Option::Overwrite); },
         [](const BatchForm& f) {
             // Turning overwrite off turns no other option on, so no name box is enabled.
             for (const Option o : kBatchSaveOptions) EXPECT_FALSE(f.saveOptionChecked(o));
             for (const Box b : {Box::SubfolderName, Box::Prefix, Box::Suffix})
                 EXPECT_FALSE(f.boxEnabled(b));
         }},
        {"a save option turns over and its box follows", {},
         [](BatchForm& f) {
             // Default values have the subfolder option on and the suffix off; one click each
             // turns them over.
             f.saveOptionClicked(Option::CreateSubfolder);
             f.saveOptionClicked(Option::UseSuffix);
         },
         [](const BatchForm& f) {
             EXPECT_FALSE(f.saveOptionChecked(Option::CreateSubfolder));
             EXPECT_FALSE(f.boxEnabled(Box::SubfolderName));
             EXPECT_TRUE(f.saveOptionChecked(Option::UseSuffix));
             EXPECT_TRUE(f.boxEnabled(Box::Suffix));
         }},
        {"percent mode", {}, [](BatchForm& f) { f.percentClicked(); },
         [](const BatchForm& f) {
             EXPECT_TRUE(f.percentChecked());
             EXPECT_FALSE(f.fitChecked());
             EXPECT_TRUE(f.sliderEnabled());
             EXPECT_FALSE(f.presetsEnabled());
             // sizeMode 2 is the percent mode.
             EXPECT_EQ(f.batch().sizeMode, 2);
         }},
        {"a click on the checked fit box keeps it checked", {},
         [](BatchForm& f) { f.fitClicked(); },
         [](const BatchForm& f) {
             // Fit and percent act as a pair of radio buttons: clicking the checked one leaves it
             // checked.
             EXPECT_TRUE(f.fitChecked());
             EXPECT_FALSE(f.percentChecked());
         }},
        {"custom preset enables the boxes, another disables them", {},
         [](BatchForm& f) {
             f.presetChosen(4);
             EXPECT_TRUE(f.boxEnabled(Box::CustomWidth));
             f.presetChosen(1);
         },
         [](const BatchForm& f) {
             EXPECT_FALSE(f.boxEnabled(Box::CustomHeight));
             EXPECT_EQ(f.rectangleChoice(), 1);
         }},
        {"custom boxes off in percent mode", {},
         [](BatchForm& f) {
             f.presetChosen(4);
             // Percent mode disables the custom boxes even with the custom preset chosen.
             f.percentClicked();
         },
         [](const BatchForm& f) { EXPECT_FALSE(f.boxEnabled(Box::CustomWidth)); }},
        {"fast", {}, [](BatchForm& f) { f.methodChosen(1); },
         [](const BatchForm& f) {
             EXPECT_TRUE(f.fastChecked());
             EXPECT_EQ(f.batch().method, 1);
         }},
        {"convert to PNG", {},
         [](BatchForm& f) {
             f.convertChosen();
             // Entry 7 of the sorted list is *.PNG, after BMP, EMF, GIF, JPG, PBM, PCX and PGM.
             f.convertEntryChosen(7);
         },
         [](const BatchForm& f) {
             EXPECT_TRUE(f.convertListEnabled());
             EXPECT_EQ(f.batch().destinationType, 1);
             EXPECT_EQ(f.batch().convertToPattern, "*.PNG");
         }},
        {"keep disables the list", {},
         [](BatchForm& f) {
             f.convertChosen();
             f.keepTypeChosen();
         },
         [](const BatchForm& f) {
             EXPECT_FALSE(f.convertListEnabled());
             EXPECT_EQ(f.batch().destinationType, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form per case, so no case sees another's clicks.
        FormFixture fixture(c.start);
        c.steps(*fixture.form);
        c.check(*fixture.form);
    }
}

// The list is sorted, the order of the Save entries is not.
TEST(BatchFormTest, ConvertEntriesAreTheFourteenWrittenTypesSorted) {
    // The fourteen patterns in plain character order, so *.TIF comes before *.WBMP and *.WBMP
    // before *.WMF.
    const std::vector<std::string> expected = {"*.BMP", "*.EMF", "*.GIF", "*.JPG", "*.PBM",
                                               "*.PCX", "*.PGM", "*.PNG", "*.PPM", "*.PSD",
                                               "*.TGA", "*.TIF", "*.WBMP", "*.WMF"};
    const std::span<const std::string> entries = BatchForm::convertEntries();
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), expected);
}

// Dragging to 0 shows 1 percent; the page size is 4 at 1, so paging reaches 5, 10, 15.
TEST(BatchFormTest, SliderNeverShowsZeroPercent) {
    struct Case {
        int moved;
        int percent;
        int page;
    };
    // Moving to 0 or 1 gives 1 with a page of 4; any other position shows itself with a page of 5.
    const Case cases[] = {{0, 1, 4}, {1, 1, 4}, {5, 5, 5}, {2, 2, 5}, {100, 100, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        BatchValues percentMode;
        percentMode.sizeMode = 2;
        FormFixture fixture(percentMode);
        fixture.form->sliderMoved(c.moved);
        EXPECT_EQ(fixture.form->sliderPosition(), c.percent);
        EXPECT_EQ(fixture.form->percentText(), std::to_string(c.percent));
        EXPECT_EQ(fixture.form->sliderPageStep(), c.page);
        // The stored percent follows the shown one, so 0 never reaches the values.
        EXPECT_EQ(fixture.form->batch().percent, c.percent);
    }
}

// One file lists its full path; several list one full path a line, in name order with letter
// case aside; the list has no length limit of its own (700 paths of 51 characters were once
// refused as "too many files").
TEST(BatchFormTest, ChosenFilesAreListed) {
    FormFixture fixture;
    BatchForm& form = *fixture.form;
    form.filesChosen(paths({"/P/one.jpg"}));
    EXPECT_EQ(form.listText(), "/P/one.jpg");
    EXPECT_EQ(form.selection(), paths({"/P/one.jpg"}));

    // Sorted by name with letter case ignored: a, B, c, although plain byte order would put B
    // first.
    form.filesChosen(paths({"/P/c.jpg", "/P/B.jpg", "/P/a.jpg"}));
    EXPECT_EQ(form.listText(), "/P/a.jpg\n/P/B.jpg\n/P/c.jpg");
    EXPECT_EQ(form.selection(), paths({"/P/a.jpg", "/P/B.jpg", "/P/c.jpg"}));

    for (const std::size_t count : {std::size_t{700}, std::size_t{20000}}) {
        SCOPED_TRACE(count);
        std::vector<fs::path> files;
        for (std::size_t i = 0; i < count; ++i) {
            // Each path is 51 characters: a 32-character folder, a six-digit number, padding x's
            // and .jpg. The numbers stay six digits up to 119999, so the files are already in name
            // order and the selection must equal them as given.
            std::string name = "/home/ann/Pictures/Holiday 2026/" + std::to_string(100000 + i);
            name += std::string(51 - 4 - name.size(), 'x') + ".jpg";
            files.emplace_back(name);
        }
        form.filesChosen(files);
        EXPECT_EQ(form.selection(), files);
        // 51 characters and a newline per path, less the last newline: 700 paths give 36399
        // characters.
        EXPECT_EQ(form.listText().size(), count * 52 - 1);
    }

    // A dialog that returned nothing leaves the choice alone.
    form.filesChosen(paths({"/P/a.jpg"}));
    // An empty choice keeps the previous selection.
    form.filesChosen({});
    EXPECT_EQ(form.selection(), paths({"/P/a.jpg"}));
}

// OK needs files and a save option; then it writes the values file and asks for a run.
// Cancel writes the values too, so the next opening shows them.
TEST(BatchFormTest, OkAndCancelWriteTheValues) {
    {
        // Nothing chosen: OK keeps the dialog open and asks for files.
        FormFixture fixture;
        BatchForm::Closing closing = fixture.form->accept();
        EXPECT_FALSE(closing.close);
        ASSERT_TRUE(closing.message);
        EXPECT_EQ(closing.message->text, kNoFilesSelectedText);
        EXPECT_EQ(closing.message->caption, "Batch Processing");

        fixture.form->filesChosen(paths({"/P/a.jpg"}));
        // Turning the default subfolder option off leaves no save option.
        fixture.form->saveOptionClicked(Option::CreateSubfolder);
        closing = fixture.form->accept();
        EXPECT_FALSE(closing.close);
        ASSERT_TRUE(closing.message);
        EXPECT_EQ(closing.message->text, kNoSaveOptionText);
        // A refused OK writes no values file and asks for no run.
        EXPECT_FALSE(fs::exists(fixture.file));
        EXPECT_FALSE(fixture.form->runRequested());

        // A subfolder that is no folder inside the pictures' folder is refused.
        fixture.form->saveOptionClicked(Option::CreateSubfolder);
        // The box takes "..", since it passes the box's own check; only OK refuses it.
        fixture.form->edited(Box::SubfolderName, "..");
        closing = fixture.form->accept();
        EXPECT_FALSE(closing.close);
        ASSERT_TRUE(closing.message);
        EXPECT_EQ(closing.message->text, kSubfolderOutsideText);
        EXPECT_FALSE(fixture.form->runRequested());
        // Turns the subfolder option off again before the next step.
        fixture.form->saveOptionClicked(Option::CreateSubfolder);

        fixture.form->saveOptionClicked(Option::UseSuffix);
        fixture.form->edited(Box::Suffix, "_web");
        closing = fixture.form->accept();
        EXPECT_TRUE(closing.close);
        EXPECT_FALSE(closing.message);
        EXPECT_TRUE(fixture.form->runRequested());
        // The written file holds the options as they were at OK.
        const std::optional<DialogValues> written = readDialogValuesFile(fixture.file);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->batch.useSuffix, 1);
        EXPECT_EQ(written->batch.createSubfolder, 0);
        // The stored suffix may carry its field's blanks, so they are dropped before comparing.
        EXPECT_EQ(withoutSurroundingBlanks(written->batch.suffix), "_web");
    }
    {
        FormFixture fixture;
        // Changed in the DialogValues after the form is built; Cancel writes it along with the
        // batch values.
        fixture.values.resize.customWidth = 777;
        fixture.form->percentClicked();
        fixture.form->sliderMoved(35);
        fixture.form->edited(Box::Prefix, "Web_");
        const BatchForm::Closing closing = fixture.form->cancel();
        EXPECT_TRUE(closing.close);
        EXPECT_FALSE(closing.message);
        EXPECT_FALSE(fixture.form->runRequested());

        std::optional<DialogValues> reread = readDialogValuesFile(fixture.file);
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->resize.customWidth, 777);
        // A new form over the reread values shows what Cancel wrote.
        const BatchForm next(*reread, fixture.file);
        EXPECT_TRUE(next.percentChecked());
        EXPECT_EQ(next.sliderPosition(), 35);
        EXPECT_EQ(next.text(Box::Prefix), "Web_");
    }
}

// Set to Default puts the defaults everywhere and writes them at once, as start-up writes
// them (right-aligned texts), keeping the other dialogs' records; the dialog stays open.
TEST(BatchFormTest, SetToDefaultWritesAtOnce) {
    // Type, save options, prefix and size mode all moved away from the defaults.
    BatchValues changed;
    changed.convertToPattern = "*.PNG";
    changed.destinationType = 1;
    changed.overwrite = 1;
    changed.createSubfolder = 0;
    changed.prefix = "P_";
    changed.sizeMode = 2;
    FormFixture fixture(changed);
    // A record of another dialog, which Set to Default must keep.
    fixture.values.balance.showAll = 1;
    fixture.form->filesChosen(paths({"/P/a.jpg"}));
    ASSERT_EQ(BatchForm::convertEntries()[*fixture.form->convertSelection()], "*.PNG");

    // No message means the values file was written; the dialog stays open and no run is asked for.
    EXPECT_FALSE(fixture.form->setToDefault());
    // The batch values equal a default BatchValues, and the form shows them: the JPG entry, the
    // default prefix, fit, the subfolder option.
    EXPECT_EQ(fixture.form->batch(), BatchValues{});
    EXPECT_EQ(BatchForm::convertEntries()[*fixture.form->convertSelection()], "*.JPG");
    EXPECT_EQ(fixture.form->text(Box::Prefix), "SmallCopy_");
    EXPECT_TRUE(fixture.form->fitChecked());
    EXPECT_TRUE(fixture.form->saveOptionChecked(Option::CreateSubfolder));
    EXPECT_FALSE(fixture.form->runRequested());
    // The chosen files survive Set to Default.
    EXPECT_EQ(fixture.form->selection(), paths({"/P/a.jpg"}));
    // The file equals the start-up text for fixture.values, so the balance record set above is
    // kept.
    EXPECT_EQ(test::readFile(fixture.file), formatDialogValuesWithDefaultBatch(fixture.values));
    EXPECT_NE(test::readFile(fixture.file).find("1 0 0 0 1\n"), std::string::npos);
}

// A values file that cannot be written is said, naming it; OK still runs with the values.
TEST(BatchFormTest, AFileThatCannotBeWrittenIsSaid) {
    // The values file lies in a folder that is never created, so writing it fails.
    test::ScratchFolder folder;
    DialogValues values;
    BatchForm form(values, folder.path() / "gone" / kDialogValuesFileName);
    // Set to Default returns a message naming that folder.
    const std::optional<MessageBoxRequest> defaults = form.setToDefault();
    ASSERT_TRUE(defaults);
    EXPECT_NE(defaults->text.find((folder.path() / "gone").string()), std::string::npos);
    EXPECT_EQ(defaults->caption, "Batch Processing");
    form.filesChosen(paths({"/P/a.jpg"}));
    // OK still closes and asks for a run, while giving a message about the file.
    const BatchForm::Closing closing = form.accept();
    EXPECT_TRUE(closing.close);
    EXPECT_TRUE(closing.message);
    EXPECT_TRUE(form.runRequested());
}

}  // namespace
}  // namespace orvantix::files
