#pragma once

#include "files/message_box_request.h"

#include <optional>

namespace orvantix::files {

/// Caption of the box that reports a failed open or save dialog.
inline constexpr const char* kCommonDialogErrorCaption = "Cannot Open This Dialog";

/// The report of a file dialog that returned no file (the COMDLGER routine). `code` is the
/// dialog's extended error code: 0 means the user cancelled and nothing is shown; any other
/// code gives an ownerless box with an exclamation icon, an OK button and the code's text
/// ("Unknown error number" for codes without a text of their own).
std::optional<MessageBoxRequest> commonDialogError(int code);

}  // namespace orvantix::files
