/*
 * Implements each window event shown here by appending to a public vector or bumping a counter, so
 * a test can drive the Qt layer alone and then compare what arrived, in order. Only two hooks give
 * an answer back: command always reports the number as handled, and closeRequested returns
 * agreeToClose. Toolbar tips come from shell::buttonTooltip, and paint returns an empty drawing. A
 * test can set onScroll to react while a scroll is delivered, after that request is already in
 * scrolls.
 */
#pragma once

#include "shell/status_texts.h"
#include "shell/window_events.h"

#include <functional>
#include <string>
#include <vector>

namespace orvantix::ui {

/// Window events that record what the window reported, for tests of the Qt layer alone.
class RecordingEvents : public shell::WindowEvents {
public:
    // One recorded mouse event. The defaulted equality lets a test compare a whole expected
    // sequence with the mouse vector at once.
    struct Mouse {
        enum class Kind { Press, Move, Release } kind;
        shell::MouseButton button;
        geometry::Point at;
        friend bool operator==(const Mouse&, const Mouse&) = default;
    };

    std::vector<int> commands;
    std::vector<int> highlighted;
    int menuOpenings = 0;
    std::vector<std::pair<int, int>> layouts;
    int windowMoves = 0;
    std::vector<geometry::ScrollRequest> scrolls;
    std::vector<std::pair<shell::Orientation, int>> wheels;
    std::vector<Mouse> mouse;
    std::vector<std::vector<std::string>> drops;
    int closeRequests = 0;

    /// Called at every scroll request after it is recorded.
    std::function<void(shell::Orientation)> onScroll;
    /// The answer to a close request.
    bool agreeToClose = true;

    bool command(int number) override {
        commands.push_back(number);
        return true;
    }
    void menuAboutToOpen() override { ++menuOpenings; }
    void menuItemHighlighted(int number) override { highlighted.push_back(number); }
    std::string toolbarTooltip(int number) const override { return shell::buttonTooltip(number); }
    void layout(int width, int height) override { layouts.emplace_back(width, height); }
    void windowMoved() override { ++windowMoves; }
    shell::ViewDrawing paint() const override { return {}; }
    // The third argument is ignored. Only the request goes into scrolls, and the orientation
    // reaches only onScroll.
    void scroll(shell::Orientation orientation, geometry::ScrollRequest request, int) override {
        scrolls.push_back(request);
        if (onScroll) onScroll(orientation);
    }
    void wheel(shell::Orientation orientation, int lineSteps) override {
        wheels.emplace_back(orientation, lineSteps);
    }
    void mousePressed(shell::MouseButton button, geometry::Point at) override {
        mouse.push_back({Mouse::Kind::Press, button, at});
    }
    void mouseMoved(geometry::Point at) override {
        // A move reports no button, yet every recorded move holds Left. Expected Move entries must
        // also use Left to compare equal.
        mouse.push_back({Mouse::Kind::Move, shell::MouseButton::Left, at});
    }
    void mouseReleased(shell::MouseButton button, geometry::Point at) override {
        mouse.push_back({Mouse::Kind::Release, button, at});
    }
    void filesDropped(const std::vector<std::string>& paths) override { drops.push_back(paths); }
    bool closeRequested() override {
        ++closeRequests;
        return agreeToClose;
    }
};

}  // namespace orvantix::ui
