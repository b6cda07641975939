/*
 * Splits the left-out text into lines and writes each non-empty one to standard error after the
 * file name.
 */
#include "cli/metadata_report.h"

#include "cli/terminal_text.h"

#include <iostream>
#include <sstream>

namespace orvantix::cli {

void reportLeftOut(const std::string& file, const std::string& leftOut) {
    std::istringstream lines(leftOut);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) std::cerr << terminalText(file) << ": left out " << terminalText(line) << '\n';
}

}  // namespace orvantix::cli
