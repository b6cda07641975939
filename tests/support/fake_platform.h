#pragma once

#include "shell/platform.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

namespace orvantix::shell::testing {

/// A scripted Platform: it records what the application shows and answers message boxes and
/// file dialogs from queues the test fills. An unscripted message box answers Cancel / No / Ok
/// (the safest button); an unscripted file dialog is cancelled.
class FakePlatform : public Platform {
public:
    struct Message {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
        /// How deep the wait cursor was nested when the box came up.
        int waitDepth = 0;
    };

    // Scripts.
    std::deque<MessageAnswer> answers;
    std::deque<FileDialogResult> openResults;
    std::deque<FileDialogResult> saveResults;
    /// Answers runDialog(); unset, every dialog is cancelled.
    std::function<DialogOutcome(DialogForm&)> dialogScript;
    std::deque<PrintResult> printResults;
    /// Called at every repaintNow(), to look at what the application shows then.
    std::function<void()> onImmediateRepaint;
    int toolbarWindowHeight = 30;
    int statusWindowHeight = 20;
    /// What windowFrame() reports with the two heights above: the window's frame rectangle on
    /// the screen and its client area's height. By default the fixture's 800 x 600 client area
    /// in an 816 x 660 window at the screen's corner. Tell the application of a change with a
    /// layout or a window move, as the window does.
    geometry::Rect windowRectangle{0, 0, 816, 660};
    int clientHeight = 600;
    WindowPlacement placement;

    // Records.
    std::vector<Message> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    /// How deep the wait cursor is nested now, and the deepest it has been.
    int waitDepth = 0;
    int deepestWait = 0;
    /// For every outermost wait cursor that went up: how many message boxes had been shown.
    std::vector<std::size_t> waitStartsAtMessage;
    CursorShape viewCursor = CursorShape::Arrow;
    std::optional<geometry::Rect> pointerConfinement;
    std::vector<DialogKind> dialogsShown;
    std::vector<PrintJob> printJobs;
    Overlay overlay;
    std::vector<geometry::Rect> invalidatedAreas;
    ToolWindowModel* toolWindow = nullptr;
    geometry::Rect toolWindowFrame;
    int toolWindowRefreshes = 0;
    std::vector<geometry::Rect> placedToolWindowFrames;
    int clipboardCopies = 0;
    std::string caption;
    /// Item texts as the user reads them; `menuTextsMarked` keeps the mnemonic's '&'.
    std::map<int, std::string> menuTexts;
    std::map<int, std::string> menuTextsMarked;
    std::map<int, bool> menuEnabled;
    std::vector<ToolbarButton> toolbar;
    int toolbarBuilds = 0;
    std::array<int, 3> statusParts{};
    std::array<std::string, 3> statusTexts;
    bool statusBarVisible = true;
    int invalidations = 0;
    int immediateRepaints = 0;
    std::vector<std::pair<int, int>> scrolls;
    std::map<Orientation, bool> scrollBarVisible;
    std::map<Orientation, ScrollBarState> scrollBars;
    bool progressOpen = false;
    std::vector<ProgressPlacement> progressPlacements;
    std::vector<int> progressPositions;
    int clipboardClears = 0;
    std::vector<std::string> helpShown;
    std::vector<WindowPlacement> appliedPlacements;
    int closeRequests = 0;

    MessageAnswer messageBox(const std::string& text, const std::string& captionText,
                             MessageButtons buttons, MessageIcon icon) override {
        messages.push_back({text, captionText, buttons, icon, waitDepth});
        if (!answers.empty()) {
            MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        switch (buttons) {
            case MessageButtons::Ok: return MessageAnswer::Ok;
            case MessageButtons::YesNo:
            case MessageButtons::YesNoDefaultNo: return MessageAnswer::No;
            case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
        }
        return MessageAnswer::Cancel;
    }
    FileDialogResult openFileDialog(const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return next(openResults);
    }
    FileDialogResult saveFileDialog(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return next(saveResults);
    }
    DialogOutcome runDialog(DialogForm& form) override {
        dialogsShown.push_back(form.kind());
        return dialogScript ? dialogScript(form) : DialogOutcome::Cancelled;
    }
    void beginWait() override {
        if (waitDepth++ == 0) waitStartsAtMessage.push_back(messages.size());
        deepestWait = std::max(deepestWait, waitDepth);
    }
    void endWait() override { --waitDepth; }
    void setViewCursor(CursorShape shape) override { viewCursor = shape; }
    void confinePointer(const geometry::Rect& area) override { pointerConfinement = area; }
    void releasePointer() override { pointerConfinement.reset(); }
    void setCaption(const std::string& text) override { caption = text; }
    void setMenuItemText(int command, const std::string& text) override {
        menuTextsMarked[command] = text;
        std::string read = text;
        std::erase(read, '&');
        menuTexts[command] = read;
    }
    void setMenuItemEnabled(int command, bool enabled) override { menuEnabled[command] = enabled; }
    void rebuildToolbar(const std::vector<ToolbarButton>& buttons) override {
        toolbar = buttons;
        ++toolbarBuilds;
    }
    int toolbarHeight() const override { return toolbarWindowHeight; }
    geometry::WindowFrame windowFrame() const override {
        return {windowRectangle, clientHeight, toolbarWindowHeight, statusWindowHeight};
    }
    void setStatusParts(const std::array<int, 3>& rightEdges) override { statusParts = rightEdges; }
    void setStatusText(int part, const std::string& text) override { statusTexts.at(part) = text; }
    void setStatusBarVisible(bool visible) override { statusBarVisible = visible; }
    int statusBarHeight() const override { return statusWindowHeight; }
    void invalidateView() override { ++invalidations; }
    void repaintNow() override {
        ++immediateRepaints;
        if (onImmediateRepaint) onImmediateRepaint();
    }
    void invalidateArea(const geometry::Rect& area) override { invalidatedAreas.push_back(area); }
    void setOverlay(const Overlay& shown) override { overlay = shown; }
    void scrollView(int dx, int dy) override { scrolls.emplace_back(dx, dy); }
    void setScrollBarVisible(Orientation orientation, bool visible) override {
        scrollBarVisible[orientation] = visible;
    }
    void setScrollBar(Orientation orientation, const ScrollBarState& state) override {
        scrollBars[orientation] = state;
    }
    void openProgressBar(ProgressPlacement placement) override {
        progressOpen = true;
        progressPlacements.push_back(placement);
        progressPositions.clear();
    }
    void setProgressBarPosition(int position) override { progressPositions.push_back(position); }
    void closeProgressBar() override { progressOpen = false; }
    bool copyToClipboard(const Image&) override {
        ++clipboardCopies;
        return true;
    }
    void clearOwnClipboardPicture() override { ++clipboardClears; }
    PrintResult print(const PrintJob& job) override {
        printJobs.push_back(job);
        if (printResults.empty()) return {};
        PrintResult result = printResults.front();
        printResults.pop_front();
        return result;
    }
    void showHelp(const std::string& page) override { helpShown.push_back(page); }
    WindowPlacement windowPlacement() const override { return placement; }
    void applyWindowPlacement(const WindowPlacement& applied) override {
        appliedPlacements.push_back(applied);
        placement = applied;
    }
    void openToolWindow(ToolWindowModel& model, const geometry::Rect& clientFrame) override {
        toolWindow = &model;
        toolWindowFrame = clientFrame;
    }
    void refreshToolWindow() override { ++toolWindowRefreshes; }
    /// The frame is taken as asked: the fake's screen has no edges to keep the window inside.
    void placeToolWindow(const geometry::Rect& screenFrame) override {
        placedToolWindowFrames.push_back(screenFrame);
        if (toolWindow != nullptr) toolWindow->frameChanged(screenFrame);
    }
    void closeToolWindow() override { toolWindow = nullptr; }
    void closeMainWindow() override { ++closeRequests; }

    /// The toolbar button of `command` at the last rebuild, or null.
    const ToolbarButton* button(int command) const {
        for (const ToolbarButton& b : toolbar)
            if (b.command == command) return &b;
        return nullptr;
    }
    /// The last position the progress bar showed (0 when it never moved).
    int lastProgress() const { return progressPositions.empty() ? 0 : progressPositions.back(); }

    static FileDialogResult chosen(const std::string& path, int filterIndex = 1) {
        FileDialogResult result;
        result.outcome = FileDialogResult::Outcome::Chosen;
        result.path = path;
        result.paths = {path};
        result.filterIndex = filterIndex;
        return result;
    }
    /// Several files chosen in a multiple-selection Open dialog.
    static FileDialogResult chosenFiles(const std::vector<std::string>& paths) {
        FileDialogResult result = chosen(paths.empty() ? std::string() : paths.front());
        result.paths = paths;
        return result;
    }

private:
    static FileDialogResult next(std::deque<FileDialogResult>& queue) {
        if (queue.empty()) return {};
        FileDialogResult result = queue.front();
        queue.pop_front();
        return result;
    }
};

}  // namespace orvantix::shell::testing
