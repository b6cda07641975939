/*
 * Tests the resize dialog by queueing a zero-delay timer before showResizeDialog opens it, so the
 * lambda runs inside the dialog's modal loop and reaches it through activeModalWidget. Controls
 * are found by object names that are their decimal ids. The lambda only records states into locals
 * captured by reference; they are checked once the dialog returns, since an ASSERT inside the
 * lambda ends only the lambda. The second test checks that Escape gives Cancelled.
 */
#include "shell/resize_dialog_form.h"
#include "ui/resize_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace orvantix::ui {
namespace {

// Looks up the child whose object name is the id; a miss is a non-fatal failure naming the id, and
// the pointer is returned as found.
template <typename Widget>
Widget* control(QDialog* dialog, int id) {
    auto* widget = dialog->findChild<Widget*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

QString textOf(QDialog* dialog, int id) { return control<QLineEdit>(dialog, id)->text(); }

// Gives a field the keyboard focus as a click would, whether or not the offscreen window is
// active.
void focus(QLineEdit* edit) {
    // Sent directly rather than posted, so the field's focus handling runs before the next line
    // types into it.
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &event);
}

TEST(ResizeDialogTest, WidgetsFollowTheForm) {
    std::vector<geometry::ResizeSettings> stored;
    geometry::ResizeSettings settings;
    settings.choice.sizeMode = 0;
    settings.choice.rectangleChoice = 4;
    // A 1001 x 667 picture with size mode 0 and rectangle choice 4; each store the form makes is
    // appended to `stored`, so its count tells how often the form stored.
    shell::ResizeDialogForm form({1001, 667}, settings, std::nullopt,
                                 [&](const geometry::ResizeSettings& s) { stored.push_back(s); });
    QStringList opened, linked, afterLetter, afterArrow, afterZero;
    bool widthBoxChecked = false, radiosEnabledAtFirst = true, customChecked = false;
    bool betterChecked = false, fastChecked = false, widthEnabledInPercent = true;
    bool sliderEnabledInPercent = false, arrowsEnabledInPercent = true;
    bool sliderEnabledAtFirst = true, percentTickedAfterSecondClick = false, oneBoxTicked = false;
    int sliderAfterZero = -1, pageAfterZero = -1;
    QString percentAfterZero;
    // Fires only after showResizeDialog has started the dialog's event loop, which is why the
    // dialog is the active modal widget here.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->windowTitle(), "Resize");
        const auto sizeTexts = [&] {
            return QStringList{textOf(dialog, 1021), textOf(dialog, 1022), textOf(dialog, 1058),
                               textOf(dialog, 1059)};
        };
        opened = sizeTexts() << textOf(dialog, 1027) << textOf(dialog, 1028)
                             << control<QLabel>(dialog, 1088)->text();
        widthBoxChecked = control<QCheckBox>(dialog, 1044)->isChecked();
        radiosEnabledAtFirst = control<QRadioButton>(dialog, 1082)->isEnabled();
        sliderEnabledAtFirst = control<QSlider>(dialog, 1087)->isEnabled();
        customChecked = control<QRadioButton>(dialog, 1085)->isChecked();
        betterChecked = control<QRadioButton>(dialog, 1055)->isChecked();

        // 50 typed into the width percent: 1001 x 50 / 100 = 500.5 rounds up.
        auto* widthPercent = control<QLineEdit>(dialog, 1058);
        focus(widthPercent);
        // Selecting first makes the typed digits replace the field's text instead of adding to it.
        widthPercent->selectAll();
        QTest::keyClicks(widthPercent, "50");
        // Expected 501, 334, 50, 50: the height follows at 667 x 50 / 100 = 333.5, which also
        // rounds up.
        linked = sizeTexts();
        // Digits only.
        QTest::keyClicks(control<QLineEdit>(dialog, 1021), "x");
        afterLetter = sizeTexts();
        // The width's up arrow makes the width active and links from it.
        control<QWidget>(dialog, 1018)->findChild<QToolButton*>("up")->click();
        afterArrow = sizeTexts();
        // A 0 typed over the height gives back its last accepted value, linked again.
        auto* height = control<QLineEdit>(dialog, 1022);
        focus(height);
        height->selectAll();
        QTest::keyClicks(height, "0");
        // Expected back at 1,001, 667, 100, 100.
        afterZero = sizeTexts();

        // Ticking the percent box disables the width field and its arrows and enables the slider.
        control<QCheckBox>(dialog, 1086)->click();
        widthEnabledInPercent = control<QLineEdit>(dialog, 1021)->isEnabled();
        arrowsEnabledInPercent = control<QWidget>(dialog, 1018)->isEnabled();
        auto* slider = control<QSlider>(dialog, 1087);
        sliderEnabledInPercent = slider->isEnabled();
        // A second click on the ticked box leaves it ticked: the modes are one choice.
        control<QCheckBox>(dialog, 1086)->click();
        percentTickedAfterSecondClick = control<QCheckBox>(dialog, 1086)->isChecked();
        oneBoxTicked = !control<QCheckBox>(dialog, 1044)->isChecked() &&
                       !control<QCheckBox>(dialog, 1081)->isChecked();
        // Zero is below the slider's range: the value comes back as 1, the page step is 4 and the
        // label reads 1.
        slider->setValue(0);
        sliderAfterZero = slider->value();
        pageAfterZero = slider->pageStep();
        percentAfterZero = control<QLabel>(dialog, 1088)->text();

        control<QRadioButton>(dialog, 1054)->click();
        fastChecked = control<QRadioButton>(dialog, 1054)->isChecked() &&
                      !control<QRadioButton>(dialog, 1055)->isChecked();
        // The button named 1 is OK; clicking it ends the modal loop, so showResizeDialog returns
        // Accepted.
        control<QPushButton>(dialog, 1)->click();
    });
    EXPECT_EQ(showResizeDialog(nullptr, form), shell::DialogOutcome::Accepted);

    EXPECT_EQ(opened, (QStringList{"1,001", "667", "100", "100", "600", "400", "100"}));
    EXPECT_TRUE(widthBoxChecked);
    EXPECT_FALSE(radiosEnabledAtFirst);
    EXPECT_FALSE(sliderEnabledAtFirst) << "the percent slider is live only in its own mode";
    EXPECT_TRUE(customChecked);
    EXPECT_TRUE(betterChecked);
    EXPECT_EQ(linked, (QStringList{"501", "334", "50", "50"}));
    EXPECT_EQ(afterLetter, linked);
    EXPECT_EQ(afterArrow, (QStringList{"502", "334", "50", "50"}));
    // The height edit left the height as the active field.
    EXPECT_EQ(form.activeField(), geometry::ResizeField::Height);
    EXPECT_EQ(afterZero, (QStringList{"1,001", "667", "100", "100"}));
    EXPECT_FALSE(widthEnabledInPercent);
    EXPECT_FALSE(arrowsEnabledInPercent);
    EXPECT_TRUE(sliderEnabledInPercent);
    EXPECT_TRUE(percentTickedAfterSecondClick);
    EXPECT_TRUE(oneBoxTicked);
    EXPECT_EQ(sliderAfterZero, 1);
    EXPECT_EQ(pageAfterZero, 4);
    EXPECT_EQ(percentAfterZero, "1");
    EXPECT_TRUE(fastChecked);
    ASSERT_EQ(stored.size(), 1u) << "the method click stores at once; OK is the command's";
    EXPECT_EQ(stored[0].method, 1);
    // Mode 2 is the percent mode ticked above, and the percent is the slider's clamped 1.
    EXPECT_EQ(form.settings().choice.sizeMode, 2);
    EXPECT_EQ(form.settings().choice.percent, 1);
}

TEST(ResizeDialogTest, EscapeCancels) {
    // Default settings and no store callback: this test only needs the outcome.
    shell::ResizeDialogForm form({800, 600}, {}, std::nullopt, nullptr);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Escape rejects the dialog, ending its modal loop with Cancelled.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(showResizeDialog(nullptr, form), shell::DialogOutcome::Cancelled);
}

}  // namespace
}  // namespace orvantix::ui
