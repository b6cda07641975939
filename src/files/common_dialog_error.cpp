/*
 * Turns a file dialog's extended error code and the platform's own reason into a request for a
 * warning box. messageForCode maps each known code to a fixed text, messageFor joins that text
 * with the reason, and commonDialogError wraps the result in a MessageBoxRequest. Code 0 yields no
 * request at all.
 */
#include "files/common_dialog_error.h"

#include <string>

namespace orvantix::files {
namespace {

// The code's own text; null for a code that has none.
const char* messageForCode(int code) {
    // Only codes 1 to 11 and 0x3001 to 0x3003 have texts. Every other code, including 0, negatives
    // and the gap from 12 to 0x3000, reaches the default and yields null, which messageFor treats
    // as a code without text.
    switch (code) {
    case 1:
        return "The lStructSize member of a structure for the corresponding common dialog box is "
               "invalid.";
    case 2:
        return "The common dialog box procedure failed during initialization. This error often "
               "occurs when insufficient memory is available.";
    case 3:
        return "The ENABLETEMPLATE flag was specified in the Flags member of a structure for the "
               "corresponding common dialog box, but the application failed to provide a "
               "corresponding template.";
    case 4:
        return "The ENABLETEMPLATE flag was specified in the Flags member of a structure for the "
               "corresponding common dialog box, but the application failed to provide a "
               "corresponding instance handle.";
    case 5:
        return "The common dialog box procedure failed to load a specified string.";
    case 6:
        return "The common dialog box procedure failed to find a specified resource.";
    case 7:
        return "The common dialog box procedure failed to load a specified resource.";
    case 8:
        return "The common dialog box procedure failed to lock a specified resource.";
    case 9:
        return "The common dialog box procedure was unable to allocate memory for internal "
               "structures.";
    case 10:
        return "The common dialog box procedure was unable to lock the memory associated with a "
               "handle.";
    case 11:
        // The original text has no full stop at its end.
        return "The ENABLEHOOK flag was specified in the Flags member of a structure for the "
               "corresponding common dialog box, but the application failed to provide a "
               "pointer to a corresponding hook function";
    case 0x3001:
        return "An attempt to subclass a list box failed because insufficient memory was "
               "available.";
    case 0x3002:
        return "A filename is invalid.";
    case 0x3003:
        return "The buffer for a filename is too small. (This buffer is pointed to by the "
               "lpstrFile member of the structure for a common dialog box.)";
    default: return nullptr;
    }
}

// The code's text and the platform's reason, whichever there are.
std::string messageFor(int code, std::string_view reason) {
    const char* codeText = messageForCode(code);
    // Without a code text, the reason alone is the message. For example, code 99 with reason
    // "Access denied." gives just that sentence, and code 99 with an empty reason gives "Unknown
    // error number".
    if (codeText == nullptr) return reason.empty() ? "Unknown error number" : std::string(reason);
    std::string message = codeText;
    // The blank line is added only when there is a reason. Code 5 with an empty reason gives the
    // code's text with nothing after it, while code 5 with a reason gives the text, "\n\n" and the
    // reason.
    if (!reason.empty()) message.append("\n\n").append(reason);
    return message;
}

}  // namespace

std::optional<MessageBoxRequest> commonDialogError(int code, std::string_view reason) {
    // Zero is the cancelled dialog, so nothing is shown. Every nonzero code, known or not,
    // produces a box.
    if (code == 0) return std::nullopt;
    return MessageBoxRequest{messageFor(code, reason), kCommonDialogErrorCaption, MessageButtons::Ok,
                             MessageIcon::Warning, false};
}

}  // namespace orvantix::files
