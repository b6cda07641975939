/*
 * Tests that drive the modal Manual Noise Reduction dialog and check its ManualNoiseDialogForm. A
 * precomputation starts when the dialog shows, each slider release computes, and closing during a
 * computation waits for the result and then cancels. The fixture wraps its picture in a
 * ManualNoiseSession and counts results shown. watch() starts a 1 ms sampler that records, per
 * busy stage, the wait text and bar width, and it collects nonzero bar positions. Tests poll the
 * form's stage with waitUntil. The final picture is compared with runManualNoiseReduction run on a
 * copy with the released positions.
 */
#include "enhance/noise/manual_noise_session.h"
#include "shell/manual_noise_dialog_form.h"
#include "ui/manual_noise_dialog.h"

#include "support/wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvantix::ui {
namespace {

using Form = shell::ManualNoiseDialogForm;

/// Large enough that each computation lasts a few event-loop turns.
Image noisyPicture(int width, int height) {
    Image picture = Image::allocate(width, height);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < picture.byteCount(); ++i) {
        // Linear congruential step; state >> 27 keeps the top five bits, adding 0 to 31.
        state = state * 1664525u + 1013904223u;
        // Largest byte is 80 + 96 + 31 = 207, so the cast never wraps; each run of three
        // consecutive bytes shares the ramp term i / 3 % 97.
        picture.data()[i] = static_cast<std::uint8_t>(80 + (i / 3 % 97) + (state >> 27));
    }
    return picture;
}

// releases lists the slider positions in the order they were released; the engine applies them to
// a copy.
Image engineResult(const Image& picture, const std::vector<int>& releases) {
    Image result = picture.copy();
    NullProgress progress;
    enhance::runManualNoiseReduction(result, releases, progress);
    return result;
}

/// What the dialog showed while its form was in each busy stage, sampled by a timer.
struct BusySamples {
    int ticks = 0;
    QString waitText;
    bool waitTextVisible = false;
    int barWidth = 0;
};

class ManualNoiseDialogTest : public ::testing::Test {
protected:
    Image picture = noisyPicture(1800, 1200);
    const Image original = picture.copy();
    enhance::ManualNoiseSession session{picture};
    int resultsShown = 0;
    Form form{session, [this] { ++resultsShown; }};
    // operator[] creates an empty entry on first use, so a stage never sampled reads as zero
    // ticks.
    std::map<Form::Stage, BusySamples> samples;
    QList<int> barPositions;
    QTimer sampler;

    /// Samples the dialog every millisecond while the form is busy.
    void watch(QDialog* dialog) {
        auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("progress"));
        auto* waitText = dialog->findChild<QLabel*>(QStringLiteral("1105"));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(waitText, nullptr);
        QObject::connect(bar, &QProgressBar::valueChanged, [this](int value) {
            // Skips zeros so resets between computations do not count as progress.
            if (value > 0) barPositions.append(value);
        });
        QObject::connect(&sampler, &QTimer::timeout, [this, bar, waitText] {
            // Idle ticks are dropped, so only busy stages get entries.
            if (!form.busy()) return;
            BusySamples& seen = samples[form.stage()];
            ++seen.ticks;
            seen.waitText = waitText->text();
            seen.waitTextVisible = waitText->isVisible();
            seen.barWidth = bar->isVisible() ? bar->width() : 0;
        });
        // Samples only while the modal loop turns; the tests stop it after the dialog returns.
        sampler.start(1);
    }
};

TEST_F(ManualNoiseDialogTest, WidgetsFollowTheFormAndTheWindowsLiveWhileItComputes) {
    QString caption;
    QStringList labels;
    int sliderMaximum = 0, pageStep = 0, tickInterval = 0;
    bool waitTextAfter = true;
    QList<int> precomputePositions;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        // Only unnamed labels are read, which leaves out the wait text and other named labels.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->objectName().isEmpty()) labels.append(label->text());
        auto* slider = dialog->findChild<QSlider*>(QStringLiteral("1070"));
        ASSERT_NE(slider, nullptr);
        sliderMaximum = slider->maximum();
        pageStep = slider->pageStep();
        tickInterval = slider->tickInterval();
        watch(dialog);
        // The precomputation starts by itself once the dialog shows.
        ASSERT_TRUE(waitUntil([&] { return form.stage() == Form::Stage::Ready; }, "precomputed",
                              std::chrono::seconds(60)));
        // Positions so far belong to the precomputation; clearing leaves later ones to the
        // computation.
        precomputePositions = barPositions;
        barPositions.clear();
        waitTextAfter = dialog->findChild<QLabel*>(QStringLiteral("1105"))->isVisible();

        // A key press moves the slider, its release computes.
        QTest::keyClick(slider, Qt::Key_End);
        ASSERT_TRUE(waitUntil([&] { return resultsShown == 1 && !form.busy(); }, "computed",
                              std::chrono::seconds(30)));
        // The same position again computes nothing (a computation would run inside this call).
        QTest::keyClick(slider, Qt::Key_End);
        QCoreApplication::processEvents();
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(showManualNoiseDialog(nullptr, form), shell::DialogOutcome::Accepted);
    sampler.stop();

    EXPECT_EQ(caption, "Manual Noise Reduction");
    EXPECT_EQ(labels, (QStringList{"Low", "Medium", "High"}));
    EXPECT_EQ(sliderMaximum, 100);
    EXPECT_EQ(pageStep, 5);
    EXPECT_EQ(tickInterval, 5);

    // A missing stage reads as zero ticks, so the checks below fail rather than crash.
    const BusySamples& pre = samples[Form::Stage::Precomputing];
    EXPECT_GT(pre.ticks, 1) << "the event loop stood still during the precomputation";
    EXPECT_EQ(pre.waitText, "          Please wait ...");
    EXPECT_TRUE(pre.waitTextVisible);
    // The bar is 330 wide while precomputing and 185 while computing.
    EXPECT_EQ(pre.barWidth, 330);
    EXPECT_GT(precomputePositions.size(), 10);
    EXPECT_EQ(precomputePositions.back(), 100);
    EXPECT_FALSE(waitTextAfter);

    const BusySamples& computing = samples[Form::Stage::Computing];
    EXPECT_GT(computing.ticks, 0) << "the event loop stood still during the computation";
    EXPECT_EQ(computing.barWidth, 185);
    EXPECT_GT(barPositions.size(), 10);
    EXPECT_EQ(barPositions.back(), 100);

    EXPECT_EQ(resultsShown, 1);
    EXPECT_EQ(form.sliderPosition(), 100);
    // One release at 100 must give the same picture as the engine run directly.
    EXPECT_TRUE(picture == engineResult(original, {100}));
}

TEST_F(ManualNoiseDialogTest, CloseWhileComputingWaitsForTheResultThenCancels) {
    bool visibleAfterClose = false;
    bool closeAsked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        watch(dialog);
        ASSERT_TRUE(waitUntil([&] { return form.stage() == Form::Stage::Ready; }, "precomputed",
                              std::chrono::seconds(60)));
        // The close box while the computation runs.
        QObject::connect(&sampler, &QTimer::timeout, [&, dialog] {
            if (closeAsked || form.stage() != Form::Stage::Computing) return;
            closeAsked = true;
            dialog->close();
            // Read right after close(): the dialog stays up until the running computation delivers
            // its result.
            visibleAfterClose = dialog->isVisible();
        });
        auto* slider = dialog->findChild<QSlider*>(QStringLiteral("1070"));
        // PageUp moves the slider from 0 to 5 and starts the computation.
        QTest::keyClick(slider, Qt::Key_PageUp);
    });
    EXPECT_EQ(showManualNoiseDialog(nullptr, form), shell::DialogOutcome::Cancelled);
    sampler.stop();
    EXPECT_TRUE(closeAsked);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(form.cancelled());
    // The result was shown, then Cancel put the picture back.
    EXPECT_EQ(resultsShown, 2);
    EXPECT_TRUE(picture == original);
}

}  // namespace
}  // namespace orvantix::ui
