#pragma once

#include <string>

namespace orvantix::files {

/// The buttons of a message box this folder asks for.
enum class MessageBoxButtons { Ok };

/// The icon of a message box this folder asks for.
enum class MessageBoxIcon { None, Exclamation };

/// A message box to be shown by the caller's platform layer. Code here never shows one itself,
/// so it runs and is tested without a display.
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
    /// False: the box has no owner window; true: the caller's window or dialog owns it.
    bool owned = true;

    friend bool operator==(const MessageBoxRequest&, const MessageBoxRequest&) = default;
};

}  // namespace orvantix::files
