#pragma once

#include <string>

namespace orvantix::cli {

/// Prints each line of `leftOut` (metadata parts a file did not keep, one per line, with the
/// reason) to standard error as "FILE: left out LINE", both as terminalText shows them.
void reportLeftOut(const std::string& file, const std::string& leftOut);

}  // namespace orvantix::cli
