#include "files/settings_form.h"
#include "shell/settings_dialog_form.h"
#include "ui/settings_dialog.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orvantix::ui {
namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

/// Types `text` into `edit` over whatever it holds, as a user selecting it first would.
void typeOver(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

/// Gives `edit` the focus, as a click into it would, and waits until it has it.
testing::AssertionResult focus(QLineEdit* edit) {
    edit->setFocus(Qt::MouseFocusReason);
    return waitUntil([edit] { return edit->hasFocus(); }, "the box has the focus");
}

// The widgets follow the form: typing in one resolution box moves the other, leaving a box clamps
// the pair, refused text gives way, Set to Default refills the boxes and writes at once, and OK
// writes what the boxes hold.
TEST(SettingsDialogTest, WidgetsFollowTheForm) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file =
        std::filesystem::path(folder.path().toStdString()) / files::kConfigurationFileName;
    files::Configuration settings;
    settings.jpegQuality = 50;
    settings.matchPrinterResolution = 1;
    files::ResolutionFocus mark = files::ResolutionFocus::None;
    files::SettingsForm form(settings, mark, file);
    shell::SettingsDialogForm dialogForm(form);

    std::string afterDefault;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "SETTINGSDLG");
        EXPECT_EQ(dialog->windowTitle(), "Settings");
        const auto box = [dialog](int id) {
            return dialog->findChild<QLineEdit*>(QString::number(id));
        };
        QLineEdit* dotsPerInch = box(1040);
        QLineEdit* dotSize = box(1045);
        QLineEdit* quality = box(1047);
        auto* match = dialog->findChild<QCheckBox*>(QStringLiteral("1044"));
        for (const int id : {1040, 1045, 1047, 1041, 1042, 1043, 1037, 1038, 1039})
            ASSERT_NE(box(id), nullptr) << id;
        ASSERT_NE(match, nullptr);

        // Opening: the stored values, and the dots-per-inch box ready to be typed over.
        EXPECT_TRUE(waitUntil([&] { return dotsPerInch->hasFocus(); }, "the first box's focus"));
        EXPECT_EQ(dotsPerInch->selectedText(), "300.00");
        EXPECT_EQ(dotSize->text(), "84.67");
        EXPECT_EQ(quality->text(), "50");
        EXPECT_EQ(box(1041)->text(), "_Opt");
        EXPECT_TRUE(match->isChecked());

        QTest::keyClicks(dotsPerInch, "600");
        EXPECT_EQ(dotsPerInch->text(), "600");
        EXPECT_EQ(dotSize->text(), "42.33");

        typeOver(dotsPerInch, "1000");
        EXPECT_EQ(dotSize->text(), "25.40");
        EXPECT_TRUE(focus(quality));
        EXPECT_EQ(dotsPerInch->text(), "999.99");
        EXPECT_EQ(dotSize->text(), "25.41");

        EXPECT_TRUE(focus(dotSize));
        typeOver(dotSize, "8a");
        EXPECT_EQ(dotSize->text(), "8.00");
        EXPECT_EQ(dotsPerInch->text(), "3175.00");
        EXPECT_TRUE(focus(quality));
        EXPECT_EQ(dotsPerInch->text(), "999.99");

        typeOver(quality, "101");
        EXPECT_EQ(quality->text(), "10");
        match->click();
        EXPECT_FALSE(match->isChecked());
        EXPECT_EQ(settings.matchPrinterResolution, 0);

        dialog->findChild<QPushButton*>(QStringLiteral("1046"))->click();
        afterDefault = readText(file);
        EXPECT_EQ(quality->text(), "95");
        EXPECT_EQ(dotsPerInch->text(), "300.00");
        EXPECT_EQ(dotSize->text(), "84.67");

        EXPECT_TRUE(focus(quality));
        typeOver(quality, "80");
        typeOver(box(1042), "_A");
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(showSettingsDialog(nullptr, dialogForm), shell::DialogOutcome::Accepted);
    EXPECT_EQ(afterDefault,
              "30304  95 300.00 _Opt  _3x5  _4x6  _Cust   0   9  12\n"
              "1 44 0 -1 -1 -1 -1 72 77 808 490\n");
    EXPECT_EQ(readText(file),
              "30304  80 300.00 _Opt  _A    _4x6  _Cust   0   9  12\n"
              "1 44 0 -1 -1 -1 -1 72 77 808 490\n");
    EXPECT_EQ(mark, files::ResolutionFocus::DotSize);
}

// Escape while a box holds the focus cancels, and the dialog goes away cleanly (the box loses the
// focus only as the dialog is torn down, after the form has closed): what was typed is dropped
// and the values are those the dialog opened with.
TEST(SettingsDialogTest, EscapeInsideABoxCancelsWhatWasTyped) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path file =
        std::filesystem::path(folder.path().toStdString()) / files::kConfigurationFileName;
    files::Configuration settings;
    files::ResolutionFocus mark = files::ResolutionFocus::None;
    files::SettingsForm form(settings, mark, file);
    shell::SettingsDialogForm dialogForm(form);
    QWidget owner;
    owner.show();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* dotsPerInch = dialog->findChild<QLineEdit*>(QStringLiteral("1040"));
        EXPECT_TRUE(waitUntil([&] { return dotsPerInch->hasFocus(); }, "the first box's focus"));
        QTest::keyClicks(dotsPerInch, "10");
        QTest::keyClick(dotsPerInch, Qt::Key_Escape);
    });
    EXPECT_EQ(showSettingsDialog(&owner, dialogForm), shell::DialogOutcome::Cancelled);
    EXPECT_DOUBLE_EQ(settings.printingResolution, 300.0);
    EXPECT_EQ(settings, files::Configuration{});
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace orvantix::ui
