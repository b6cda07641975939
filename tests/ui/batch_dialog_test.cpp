/*
 * Drives the batch-processing dialog through a BatchDialogForm whose platform calls go to a
 * FakePlatform, and checks that the widgets show and change the files::BatchForm behind them.
 * Widgets are found by object names that are decimal numbers. The checks run in a zero-delay
 * timer, so they execute inside the modal loop of showBatchDialog. Once OK closes the dialog, the
 * outer test checks the outcome, the form's state and the texts gathered inside.
 */
#include "support/fake_platform.h"
#include "files/batch_form.h"
#include "shell/batch_dialog_form.h"
#include "ui/batch_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvantix::ui {
namespace {

// Returns the child of type Widget whose object name is `id` written in decimal, or null when no
// child of that type carries that name.
template <typename Widget>
Widget* child(QDialog* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

// The widgets follow the form: the files chosen are listed, the save options switch each other
// and their boxes, refused text gives way, the slider never shows 0, Set to Default refills the
// controls, and OK closes only with files and a save option.
TEST(BatchDialogTest, WidgetsFollowTheForm) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    files::DialogValues values;
    values.batch.convertToPattern = "*.PNG";
    values.batch.rectangleChoice = 4;
    // The form is given a file path inside the temporary folder, which is removed when the test
    // ends.
    files::BatchForm form(values, std::filesystem::path(folder.path().toStdString()) / "Rmv.Vlx");
    shell::testing::FakePlatform platform;
    // The queued answer to the next open-file request; the files are given out of order, and the
    // list checked below shows them sorted.
    platform.openResults.push_back(
        shell::testing::FakePlatform::chosenFiles({"/P/c.jpg", "/P/a.jpg", "/P/b.jpg"}));
    shell::BatchDialogForm dialogForm(form, platform);

    QStringList groupTitles;
    QString keepText;
    // Runs once the modal dialog's event loop is spinning. An ASSERT inside this lambda ends only
    // the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "BATCHRESIZEDLG");
        EXPECT_EQ(dialog->windowTitle(), "Batch Processing");
        for (const QGroupBox* group : dialog->findChildren<QGroupBox*>())
            if (!group->title().isEmpty()) groupTitles.append(group->title());
        // Titles and texts are gathered here and compared after the dialog has closed.
        keepText = child<QRadioButton>(dialog, 1106)->text();

        auto* list = child<QPlainTextEdit>(dialog, 1102);
        auto* overwrite = child<QCheckBox>(dialog, 1090);
        auto* usePrefix = child<QCheckBox>(dialog, 1041);
        auto* prefix = child<QLineEdit>(dialog, 1096);
        auto* width = child<QLineEdit>(dialog, 1027);
        auto* slider = child<QSlider>(dialog, 1087);
        auto* convertList = child<QComboBox>(dialog, 1109);
        auto* ok = child<QPushButton>(dialog, 1);
        for (QWidget* widget : std::initializer_list<QWidget*>{list, overwrite, usePrefix, prefix,
                                                               width, slider, convertList, ok})
            ASSERT_NE(widget, nullptr);

        // Opening: the stored values.
        EXPECT_EQ(convertList->count(), 14);
        // The pattern and rectangle choice stored in `values` make up the opening state.
        EXPECT_EQ(convertList->currentText(), "*.PNG");
        EXPECT_FALSE(convertList->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(dialog, 1085)->isChecked());
        EXPECT_TRUE(width->isEnabled());
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_FALSE(prefix->isEnabled());

        // OK without files is refused and the dialog stays.
        ok->click();
        // The refusal goes through the platform's message call, so exactly one message is
        // recorded.
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, files::kNoFilesSelectedText);
        EXPECT_TRUE(dialog->isVisible());

        // This button asks the platform for files and receives the queued answer.
        child<QPushButton>(dialog, 1089)->click();
        EXPECT_EQ(list->toPlainText(), "/P/a.jpg\n/P/b.jpg\n/P/c.jpg");
        EXPECT_TRUE(platform.openRequests.at(0).multipleFiles);

        // The overwrite and prefix boxes clear each other, and each enables or disables its own
        // text field.
        overwrite->click();
        EXPECT_FALSE(child<QCheckBox>(dialog, 1091)->isChecked());
        EXPECT_FALSE(child<QLineEdit>(dialog, 1095)->isEnabled());
        usePrefix->click();
        EXPECT_FALSE(overwrite->isChecked());
        EXPECT_TRUE(prefix->isEnabled());
        overwrite->click();
        EXPECT_FALSE(usePrefix->isChecked());
        EXPECT_FALSE(prefix->isEnabled());

        width->selectAll();
        // Typing "0" over the selected text is refused, and the field keeps 600.
        QTest::keyClicks(width, "0");
        EXPECT_EQ(width->text(), "600");
        width->selectAll();
        QTest::keyClicks(width, "1280");
        EXPECT_EQ(width->text(), "1280");
        // An accepted width is written straight into the form's batch settings.
        EXPECT_EQ(form.batch().customWidth, 1280);

        child<QCheckBox>(dialog, 1086)->click();
        EXPECT_TRUE(slider->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(dialog, 1081)->isChecked());
        EXPECT_FALSE(width->isEnabled());
        // The slider's lowest value is 1, so setting 0 gives 1, and the label next to it follows.
        slider->setValue(0);
        EXPECT_EQ(slider->value(), 1);
        EXPECT_EQ(slider->pageStep(), 4);
        EXPECT_EQ(child<QLabel>(dialog, 1088)->text(), "1");

        child<QRadioButton>(dialog, 1107)->click();
        EXPECT_TRUE(convertList->isEnabled());

        // Set to Default refills the controls: the pattern, the boxes, the suffix text, the slider
        // and the width all go back to their defaults.
        child<QPushButton>(dialog, 1046)->click();
        EXPECT_EQ(convertList->currentText(), "*.JPG");
        EXPECT_FALSE(convertList->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(dialog, 1081)->isChecked());
        EXPECT_EQ(child<QLineEdit>(dialog, 1095)->text(), "Small Copy");
        EXPECT_TRUE(child<QCheckBox>(dialog, 1091)->isChecked());
        EXPECT_EQ(slider->value(), 100);
        EXPECT_EQ(width->text(), "600");
        EXPECT_TRUE(dialog->isVisible());

        // Now that files are chosen, OK closes the dialog and showBatchDialog returns Accepted.
        ok->click();
    });
    EXPECT_EQ(showBatchDialog(nullptr, dialogForm), shell::DialogOutcome::Accepted);
    EXPECT_TRUE(form.runRequested());
    EXPECT_EQ(form.selection().size(), 3u);
    // Still one message: the second OK raised none.
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(groupTitles, (QStringList{" 1. Select Files ", " 2. Resize Options ",
                                        " 3. Resize Method ", " 4. Destination File Type",
                                        " 5. Save Options "}));
    EXPECT_EQ(keepText, "Keep original file type (same as input file)");
}

}  // namespace
}  // namespace orvantix::ui
