#pragma once

#include "files/message_box_request.h"

#include <optional>
#include <string_view>

namespace orvantix::files {

/// Caption of the box that reports a failed open or save dialog.
inline constexpr const char* kCommonDialogErrorCaption = "Cannot Open This Dialog";

/// The report of a file dialog that returned no file (the COMDLGER routine). `code` is the
/// dialog's extended error code: 0 means the user cancelled and nothing is shown; any other
/// code gives an ownerless box with an exclamation icon, an OK button and the code's text.
/// `reason`, the platform's own account of the failure (a sentence, or empty), follows that
/// text after a blank line; for a code without a text of its own it is the whole message, and
/// only a failure without either says "Unknown error number".
std::optional<MessageBoxRequest> commonDialogError(int code, std::string_view reason = {});

}  // namespace orvantix::files
