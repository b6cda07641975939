/*
 * Tests that drive the modal Manual Balance dialog through its widgets and check that it mirrors
 * its ManualBalanceDialogForm. Each test queues a zero-delay timer before the blocking dialog
 * call. The timer's callback then finds the active modal dialog, acts on it, and closes it with a
 * button or Escape, and the test checks the returned outcome. Widgets are found by object name,
 * mostly numeric ids. Pictures are compared with balanced(), which runs the engine directly on a
 * copy of the opened picture. The drawn dialog is compared pixel by pixel with the form's plot.
 * The form's callback counts shown pictures, which is how a test tells whether a computation ran.
 */
#include "enhance/balance/manual_balance.h"
#include "shell/manual_balance_dialog_form.h"
#include "ui/manual_balance_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orvantix::ui {
namespace {

using Form = shell::ManualBalanceDialogForm;
using shell::BalanceSlider;
using shell::Distribution;
using namespace shell::balance_plot;

/// A photo-like picture: smooth colour ramps with a little texture.
Image rampPicture(int width, int height) {
    Image picture = Image::allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // Worst case stays in a byte with no wrap: red reaches at most 40 + 149 + 8 = 197,
            // green 60 + 119 + 6 = 185, blue 30 + 99 = 129; at (0, 0) the pixel is (40, 60, 30).
            p[0] = static_cast<std::uint8_t>(40 + 150 * x / width + (x * 7 + y) % 9);
            p[1] = static_cast<std::uint8_t>(60 + 120 * y / height + (x + y * 5) % 7);
            p[2] = static_cast<std::uint8_t>(30 + 100 * (x + y) / (width + height));
        }
    return picture;
}

// Expected picture for a slider set, computed without any dialog so tests can compare the form's
// in-place result against it.
Image balanced(const Image& picture, enhance::BalanceSliders sliders) {
    Image result = picture.copy();
    NullProgress progress;
    enhance::applyManualBalance(result, sliders, progress);
    return result;
}

template <typename Widget>
Widget* control(QDialog* dialog, const QString& name) {
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void; the streamed name says which widget was missing.
    auto* widget = dialog->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

QString valueText(QDialog* dialog, int id) {
    // Each slider's value text is a label whose object name is a number.
    return control<QLabel>(dialog, QString::number(id))->text();
}

/// The dialog as drawn, in client pixels.
QImage drawn(QDialog* dialog) { return dialog->grab().toImage().convertToFormat(QImage::Format_RGB888); }

QRgb rgb(int red, int green, int blue) { return qRgb(red, green, blue); }

/// Whether the dialog shows the form's plot field exactly at the plot's client pixels.
testing::AssertionResult showsPlot(QDialog* dialog, const Form& form) {
    // Checks the inclusive rectangle kLeft..kRight by kTop..kBottom, mapping screen pixel (x, y)
    // to field pixel (x - kLeft, y - kTop), and reports the first mismatch.
    const QImage screen = drawn(dialog);
    const Image field = form.plot();
    for (int y = kTop; y <= kBottom; ++y)
        for (int x = kLeft; x <= kRight; ++x) {
            const std::uint8_t* p = field.pixel(x - kLeft, y - kTop);
            if (screen.pixel(x, y) != rgb(p[0], p[1], p[2]))
                return testing::AssertionFailure() << "differs at " << x << "," << y;
        }
    return testing::AssertionSuccess();
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint client, Qt::MouseButtons buttons) {
    // pos() is relative to the parent, so this conversion from dialog client coordinates is right
    // only for a direct child of the dialog, such as the plot.
    const QPointF local = client - widget->pos();
    // Moves report no changed button and carry the held ones in buttons; presses and releases
    // report the left button. sendEvent delivers at once, so effects are visible on return.
    QMouseEvent event(type, local, widget->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class ManualBalanceDialogTest : public ::testing::Test {
protected:
    // The form edits this picture in place; opened keeps the untouched pixels for reference
    // results.
    Image picture = rampPicture(320, 200);
    const Image opened = picture.copy();
    int picturesShown = 0;
    // Declared after picture and picturesShown so both exist when the form is built; the callback
    // counts every picture the form shows.
    Form form{picture, files::ManualBalanceSwitches{}, [this] { ++picturesShown; }};

    /// Runs the dialog, acting on it once it shows.
    shell::DialogOutcome runDialog(const std::function<void(QDialog*)>& act) {
        // A zero-delay timer fires only once the dialog's modal loop runs, so activeModalWidget is
        // the dialog; a failed ASSERT leaves only the lambda.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        // Blocks until the dialog closes and returns how it ended.
        return showManualBalanceDialog(nullptr, form);
    }
};

TEST_F(ManualBalanceDialogTest, WidgetsFollowTheFormAndOnlyEndedActionsCompute) {
    const auto outcome = runDialog([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Manual Balance");
        // Each tuple is slider id, value label id, minimum, maximum.
        const std::array<std::tuple<int, int, int, int>, 4> sliders = {
            std::tuple{1061, 1068, -50, 50}, std::tuple{1073, 1074, -50, 50},
            std::tuple{1062, 1064, -50, 50}, std::tuple{1063, 1069, 0, 100}};
        for (const auto& [id, valueId, minimum, maximum] : sliders) {
            auto* slider = control<QSlider>(dialog, QString::number(id));
            EXPECT_EQ(slider->minimum(), minimum);
            EXPECT_EQ(slider->maximum(), maximum);
            EXPECT_EQ(slider->pageStep(), 5);
            EXPECT_EQ(slider->singleStep(), 1);
            EXPECT_EQ(slider->tickInterval(), 5);
            EXPECT_EQ(slider->value(), 0);
            EXPECT_EQ(valueText(dialog, valueId), "0");
        }
        EXPECT_TRUE(control<QCheckBox>(dialog, "1080")->isChecked());
        for (const char* id : {"1077", "1078", "1079", "1044"})
            EXPECT_FALSE(control<QCheckBox>(dialog, id)->isChecked()) << id;

        // Dragging the thumb changes only its value text; the release computes.
        auto* contrast = control<QSlider>(dialog, "1062");
        // With the slider held down, value changes update only the text. The release computes once
        // with the final 25, so -30 is never applied.
        contrast->setSliderDown(true);
        contrast->setValue(-30);
        contrast->setValue(25);
        EXPECT_EQ(valueText(dialog, 1064), "25");
        EXPECT_EQ(picturesShown, 0);
        EXPECT_EQ(picture, opened);
        contrast->setSliderDown(false);
        EXPECT_EQ(picturesShown, 1);
        // The later brightness step fills the first field, so contrast is the third.
        EXPECT_EQ(picture, balanced(opened, {0, 0, 25, 0}));

        // A key step ends its action at once.
        auto* brightness = control<QSlider>(dialog, "1061");
        brightness->setFocus();
        // PageUp moves one page step, 0 to 5, and computes at once because no slider is held.
        QTest::keyClick(brightness, Qt::Key_PageUp);
        EXPECT_EQ(brightness->value(), 5);
        EXPECT_EQ(valueText(dialog, 1068), "5");
        EXPECT_EQ(picturesShown, 2);
        EXPECT_EQ(picture, balanced(opened, {5, 0, 25, 0}));
        // Released where it was last computed: nothing.
        brightness->setSliderDown(true);
        brightness->setSliderDown(false);
        EXPECT_EQ(picturesShown, 2);

        // R, then Show All: the plot follows, drawn exactly where the form draws it.
        control<QCheckBox>(dialog, "1077")->click();
        EXPECT_TRUE(control<QCheckBox>(dialog, "1077")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, "1080")->isChecked());
        control<QCheckBox>(dialog, "1077")->click();
        EXPECT_TRUE(control<QCheckBox>(dialog, "1077")->isChecked()) << "stays on";
        control<QCheckBox>(dialog, "1044")->click();
        EXPECT_TRUE(form.showAllChecked());
        EXPECT_TRUE(showsPlot(dialog, form));

        // Adjust Histogram: a computation, and every slider back at 0.
        control<QPushButton>(dialog, "1031")->click();
        EXPECT_EQ(picturesShown, 3);
        for (const auto& [id, valueId, minimum, maximum] : sliders) {
            EXPECT_EQ(control<QSlider>(dialog, QString::number(id))->value(), 0);
            EXPECT_EQ(valueText(dialog, valueId), "0");
        }
        EXPECT_TRUE(showsPlot(dialog, form));
        control<QPushButton>(dialog, "1")->click();
    });
    EXPECT_EQ(outcome, shell::DialogOutcome::Accepted);
    EXPECT_EQ(form.switches(), (files::ManualBalanceSwitches{0, 1, 0, 0, 1}));
}

TEST_F(ManualBalanceDialogTest, PlotIsDrawnAtItsClientPixels) {
    const auto outcome = runDialog([&](QDialog* dialog) {
        control<QCheckBox>(dialog, "1077")->click();
        QImage screen = drawn(dialog);
        // The black frame at (270, 27), 260 x 132, around the white field.
        for (const QPoint frame : {QPoint(270, 27), QPoint(529, 27), QPoint(270, 158),
                                   QPoint(529, 158), QPoint(400, 27), QPoint(270, 90)})
            EXPECT_EQ(screen.pixel(frame), rgb(0, 0, 0)) << frame.x() << "," << frame.y();
        // The field's own corners are white, so the black frame lies outside the kLeft..kRight,
        // kTop..kBottom field.
        EXPECT_EQ(screen.pixel(kLeft, kTop), rgb(255, 255, 255));
        EXPECT_EQ(screen.pixel(kRight, kTop), rgb(255, 255, 255));
        // The grid: its rectangle one pixel in, a line every 32 rows (the red bars, all at 40
        // and above, leave the grid's left part alone).
        EXPECT_EQ(screen.pixel(kLeft + 1, kTop + 1), rgb(200, 200, 200));
        // Grid lines run every 32 rows from kTop, so kTop + 32 is grey and the row below is white.
        EXPECT_EQ(screen.pixel(kLeft + 1, kTop + 70), rgb(200, 200, 200));
        EXPECT_EQ(screen.pixel(kLeft + 3, kTop + 32), rgb(200, 200, 200));
        EXPECT_EQ(screen.pixel(kLeft + 3, kTop + 33), rgb(255, 255, 255));
        // The red cut levels as dashes of the dark red: rows B - 1 - 6k to 3 below.
        const enhance::CutLevels cuts = form.session().analysis().cutLevelsOf(Distribution::Red);
        for (const int k : {0, 5, 21}) {
            // k = 0, 5, 21 give rows kBottom - 1, kBottom - 31 and kBottom - 127. Each dash covers
            // top to top + 3, and top + 4 is a gap. For k = 0, top + 3 would lie below the field,
            // so only its top row is checked.
            const int top = kBottom - 1 - 6 * k;
            EXPECT_EQ(screen.pixel(kLeft + cuts.dark, top), rgb(150, 0, 0)) << k;
            EXPECT_EQ(screen.pixel(kLeft + cuts.bright, top), rgb(150, 0, 0)) << k;
            if (k > 0) {
                EXPECT_EQ(screen.pixel(kLeft + cuts.dark, top + 3), rgb(150, 0, 0)) << k;
                EXPECT_NE(screen.pixel(kLeft + cuts.dark, top + 4), rgb(150, 0, 0)) << k;
            }
        }
        // The fullest red value's bar reaches the grid's top.
        const auto& red = form.session().analysis().heightsOf(Distribution::Red);
        // Index of the first largest red height; value v is drawn in column kLeft + 1 + v.
        const int fullest = static_cast<int>(std::max_element(red.begin(), red.end()) - red.begin());
        EXPECT_EQ(screen.pixel(kLeft + 1 + fullest, kTop + 1), rgb(255, 0, 0));
        // The fullest bar fills the grid up to kTop + 1, but the field's top row stays white.
        EXPECT_EQ(screen.pixel(kLeft + 1 + fullest, kTop), rgb(255, 255, 255));
        EXPECT_TRUE(showsPlot(dialog, form));

        // Show All: the brightness curve is two pixels thick. Where it lies on the bottom, its
        // second pixel is the field's last row, which nothing else reaches.
        const auto& brightness = form.session().analysis().heightsOf(Distribution::Brightness);
        // Keeps only columns where brightness is empty, skipping those where v + 1 equals a cut
        // level, because cut column kLeft + cut is value column v = cut - 1.
        const auto bottomRowOfEmptyBrightness = [&](const QImage& image) {
            QList<QRgb> row;
            for (int v = 0; v < 256; ++v)
                if (brightness[static_cast<std::size_t>(v)] == 0 && v + 1 != cuts.dark &&
                    v + 1 != cuts.bright)
                    row.append(image.pixel(kLeft + 1 + v, kBottom));
            return row;
        };
        const QList<QRgb> withoutCurves = bottomRowOfEmptyBrightness(screen);
        // More than 20 such columns keep the white-then-black comparison from passing on almost
        // nothing.
        ASSERT_GT(withoutCurves.size(), 20);
        EXPECT_EQ(withoutCurves, QList<QRgb>(withoutCurves.size(), rgb(255, 255, 255)));
        control<QCheckBox>(dialog, "1044")->click();
        screen = drawn(dialog);
        // After Show All the same columns turn black, each from the curve's second pixel.
        EXPECT_EQ(bottomRowOfEmptyBrightness(screen),
                  QList<QRgb>(withoutCurves.size(), rgb(0, 0, 0)));
        EXPECT_TRUE(showsPlot(dialog, form));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(outcome, shell::DialogOutcome::Cancelled);
}

TEST_F(ManualBalanceDialogTest, CutLineFollowsTheMouseWithTheSizeCursorAndTheGapRule) {
    const auto outcome = runDialog([&](QDialog* dialog) {
        auto* plot = control<QWidget>(dialog, "plot");
        // Reread on every call because dragging changes the cut levels.
        const auto cuts = [&] {
            return form.session().analysis().cutLevelsOf(Distribution::Brightness);
        };
        const int dark = cuts().dark;
        const int bright = cuts().bright;
        // A gap above 20 keeps the three-pixel grab zone and the 11-value stop apart.
        ASSERT_GT(bright - dark, 20);

        // The line takes the pointer three pixels either side of it.
        sendMouse(plot, QEvent::MouseMove, {kLeft + dark + 4, 80}, Qt::NoButton);
        EXPECT_EQ(plot->cursor().shape(), Qt::ArrowCursor);
        sendMouse(plot, QEvent::MouseMove, {kLeft + dark + 3, 80}, Qt::NoButton);
        EXPECT_EQ(plot->cursor().shape(), Qt::SizeHorCursor);

        // Pressing at dark - 2 grabs the line; then it follows the pointer even outside the grab
        // zone, so moving to dark + 4 sets dark to dark + 4.
        sendMouse(plot, QEvent::MouseButtonPress, {kLeft + dark - 2, 80}, Qt::LeftButton);
        sendMouse(plot, QEvent::MouseMove, {kLeft + dark + 4, 80}, Qt::LeftButton);
        EXPECT_EQ(cuts().dark, dark + 4);
        EXPECT_EQ(plot->cursor().shape(), Qt::SizeHorCursor);
        // Crossing towards the bright cut stops 11 short of it.
        sendMouse(plot, QEvent::MouseMove, {kLeft + bright - 11, 80}, Qt::LeftButton);
        // Moving past the limit clamps the dark cut at bright - 11 rather than crossing.
        sendMouse(plot, QEvent::MouseMove, {kLeft + bright + 5, 80}, Qt::LeftButton);
        EXPECT_EQ(cuts().dark, bright - 11);
        // Far to the left of the dialog the pointer counts as on the field's left edge, which
        // is no value: the cut stays.
        sendMouse(plot, QEvent::MouseMove, {-300, 80}, Qt::LeftButton);
        EXPECT_EQ(cuts().dark, bright - 11);
        // The release's x still sets the cut, dark + 2, even with y far below the plot, and it
        // ends the drag.
        sendMouse(plot, QEvent::MouseButtonRelease, {kLeft + dark + 2, 400}, Qt::NoButton);
        EXPECT_EQ(cuts().dark, dark + 2);
        EXPECT_FALSE(form.isDraggingCut());
        EXPECT_EQ(picturesShown, 0) << "dragging computes nothing";
        EXPECT_TRUE(showsPlot(dialog, form));
        control<QPushButton>(dialog, "2")->click();
    });
    EXPECT_EQ(outcome, shell::DialogOutcome::Cancelled);
}

TEST_F(ManualBalanceDialogTest, WindowsGoOnWhileTheProgressBarShowsTheComputation) {
    // Large enough that one computation spans many event-loop turns.
    Image big = rampPicture(2400, 1600);
    // A separate form on the big picture, sharing the fixture's counter.
    Form large{big, files::ManualBalanceSwitches{}, [this] { ++picturesShown; }};
    int ticks = 0;
    int ticksWithBar = 0;
    QList<int> positions;
    QTimer sampler;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* bar = control<QProgressBar>(dialog, "progress");
        EXPECT_FALSE(bar->isVisible());
        // The bar stays hidden until a computation starts and sits at a fixed place.
        EXPECT_EQ(bar->geometry(), QRect(8, 205, 175, 15));
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { positions.append(value); });
        // A zero-interval timer fires on each event-loop turn, so any tick seen with the bar
        // visible shows the loop ran during the computation.
        QObject::connect(&sampler, &QTimer::timeout, [&, bar] {
            ++ticks;
            if (bar->isVisible()) ++ticksWithBar;
        });
        sampler.start(0);
        auto* saturation = control<QSlider>(dialog, "1073");
        saturation->setSliderDown(true);
        saturation->setValue(30);
        // Returns only after the computation, which shows its picture once, yet the sampler ran
        // meanwhile.
        saturation->setSliderDown(false);
        sampler.stop();
        EXPECT_EQ(picturesShown, 1);
        EXPECT_FALSE(bar->isVisible());
        control<QPushButton>(dialog, "1")->click();
    });
    EXPECT_EQ(showManualBalanceDialog(nullptr, large), shell::DialogOutcome::Accepted);
    EXPECT_GT(ticksWithBar, 0) << "the event loop ran while the bar was up";
    ASSERT_FALSE(positions.isEmpty());
    // The bar's last reported position is 100, the end of the computation.
    EXPECT_EQ(positions.back(), 100);
}

}  // namespace
}  // namespace orvantix::ui
