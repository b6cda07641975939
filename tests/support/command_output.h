#pragma once

#include <cstdio>
#include <string>

namespace orvantix::test {

/// Runs `command` through the shell and returns what it wrote on standard output ("" when it
/// could not start). Tests use it to read files back with decoders that are not ours.
inline std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
    return output;
}

}  // namespace orvantix::test
