/*
 * Tests runBackgroundJob, which runs a work function on another thread while the calling thread
 * keeps handling events, and returns only once the work has ended. The first test checks that
 * progress reported through ProgressSink reaches the bar in order and that timers keep firing
 * during the work. The second checks that an exception thrown by the work reaches the caller. The
 * third checks that, while the work runs, clicks and keys sent to the guarded window are dropped
 * and a close or Escape is reported in the outcome instead of acted on.
 */
#include "ui/background_job.h"

#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace orvantix::ui {
namespace {

using namespace std::chrono_literals;

TEST(BackgroundJobTest, WorkRunsApartWhileTheLoopPaintsAndTheBarMoves) {
    QProgressBar bar;
    bar.setRange(0, 100);
    QList<int> positions;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int value) { positions.append(value); });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A 5 ms timer counts event-loop turns; the work sleeps about 180 ms in all, so at least 10
    // ticks show the loop kept running while the work waited.
    ticker.start(5);
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id workThread;
    // A plain bool, read only after the call returns, because the test expects the work to have
    // ended by then.
    bool finished = false;
    // No window is guarded here, only the bar is driven.
    const BackgroundJobOutcome outcome = runBackgroundJob(nullptr, &bar, [&](ProgressSink& progress) {
        workThread = std::this_thread::get_id();
        // Each advance adds 12.5 to the position and the bar shows it rounded: the first advance
        // gives 12.5, shown as 13, and the third gives 37.5, shown as 38.
        progress.open(12.5f);
        for (int i = 0; i < 9; ++i) {  // the ninth advance (113) shows as full
            std::this_thread::sleep_for(20ms);
            progress.advance();
        }
        progress.close();
        finished = true;
    });
    EXPECT_TRUE(finished);
    // The work must not run on the thread that called runBackgroundJob.
    EXPECT_NE(workThread, uiThread);
    EXPECT_FALSE(outcome.closeRequested);
    // Every position was shown before the call returned, in order.
    EXPECT_EQ(positions, (QList<int>{0, 13, 25, 38, 50, 63, 75, 88, 100}));
    EXPECT_GE(ticks, 10);
}

TEST(BackgroundJobTest, FailureOfTheWorkIsRethrownOnTheCallersThread) {
    // With neither window nor bar, the exception thrown on the work thread must still come out of
    // the call itself.
    EXPECT_THROW(runBackgroundJob(nullptr, nullptr,
                                  [](ProgressSink&) { throw std::runtime_error("no room"); }),
                 std::runtime_error);
}

TEST(BackgroundJobTest, InputIsDroppedAndACloseIsHeldBackUntilTheWorkEnds) {
    QDialog dialog;
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->resize(80, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Atomic because the work thread polls it while the UI thread's timer sets it.
    std::atomic<bool> userDone{false};
    // Starts true, so the check below fails if the timer never runs.
    bool closedMeanwhile = true;
    // The single-shot timer fires inside the loop that runBackgroundJob keeps running, so the
    // click, the Space key and the close all arrive while the work is still waiting on userDone.
    QTimer::singleShot(10, [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        dialog.close();
        closedMeanwhile = !dialog.isVisible();
        userDone = true;
    });
    const BackgroundJobOutcome outcome = runBackgroundJob(&dialog, nullptr, [&](ProgressSink&) {
        while (!userDone) std::this_thread::sleep_for(1ms);
    });
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(closedMeanwhile);
    // The attempted close is not carried out but is reported to the caller.
    EXPECT_TRUE(outcome.closeRequested);

    // Escape inside the guarded window asks to close it as well; afterwards input acts again.
    userDone = false;
    QTimer::singleShot(10, [&] {
        QTest::keyClick(button, Qt::Key_Escape);
        userDone = true;
    });
    EXPECT_TRUE(runBackgroundJob(&dialog, nullptr, [&](ProgressSink&) {
                    while (!userDone) std::this_thread::sleep_for(1ms);
                }).closeRequested);
    // Escape is reported too, yet the dialog stays open; closing is left to the caller.
    EXPECT_TRUE(dialog.isVisible());
    // Once the job has returned, a click reaches the button again, so the count goes from 0 to 1.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace orvantix::ui
