#pragma once

#include "ui/main_window.h"

#include <string>
#include <vector>

namespace orvantix::ui {

/// The real main window with its Open dialog answered by `openPath` and its message boxes
/// recorded and answered (a box with only OK by OK, a question by `questionAnswer`), so the
/// real application can be driven offscreen without a person.
class ScriptedMainWindow : public MainWindow {
public:
    std::string openPath;
    shell::MessageAnswer questionAnswer = shell::MessageAnswer::No;
    std::vector<std::string> messages;

    shell::FileDialogResult openFileDialog(const shell::FileDialogRequest&) override {
        shell::FileDialogResult result;
        result.outcome = shell::FileDialogResult::Outcome::Chosen;
        result.path = openPath;
        return result;
    }
    shell::MessageAnswer messageBox(const std::string& text, const std::string&, shell::MessageButtons buttons,
                                    shell::MessageIcon) override {
        messages.push_back(text);
        return buttons == shell::MessageButtons::Ok ? shell::MessageAnswer::Ok : questionAnswer;
    }
};

}  // namespace orvantix::ui
