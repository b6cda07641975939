#pragma once

#include <string>
#include <string_view>

namespace orvantix::cli {

/// `text` (from a file: metadata, a reason quoting it) as it may be written to a terminal:
/// valid UTF-8 with every control character visible instead of obeyed. Line feed, carriage
/// return and tab become \n, \r and \t, the other C0 controls and DEL \xHH, the C1 controls
/// (which terminals also obey) \u0080 to \u009f, and each byte that is not part of a valid
/// UTF-8 sequence \xHH. Everything else, non-ASCII letters included, is kept.
std::string terminalText(std::string_view text);

}  // namespace orvantix::cli
