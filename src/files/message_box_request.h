#pragma once

#include <string>

namespace orvantix::files {

/// The buttons of a message box, here and in the application's platform alike.
/// YesNoDefaultNo: Yes and No with No the default button, for a question whose Yes cannot be undone.
enum class MessageButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo };

/// The icon of a message box.
enum class MessageIcon { None, Information, Warning, Error, Question };

/// A message box to be shown by the caller's platform layer. Code here never shows one itself,
/// so it runs and is tested without a display.
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    /// False: the box has no owner window; true: the caller's window or dialog owns it.
    bool owned = true;

    friend bool operator==(const MessageBoxRequest&, const MessageBoxRequest&) = default;
};

}  // namespace orvantix::files
