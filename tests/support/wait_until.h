#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace orvantix::ui {

/// Processes events until `condition` holds, for at most `timeout`. Fails with the name of
/// what was awaited, so a window that never settles is a test failure and not a guess about
/// how long the event loop needs.
template <typename Condition>
testing::AssertionResult waitUntil(Condition condition, const char* what,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    if (QTest::qWaitFor(condition, static_cast<int>(timeout.count()))) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "still waiting after " << timeout.count() << " ms until " << what;
}

}  // namespace orvantix::ui
