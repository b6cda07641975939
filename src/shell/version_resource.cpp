/*
 * Builds the About dialog's key-value table once, on the first call, from fixed strings and the
 * build's version.
 */
#include "shell/version_resource.h"

namespace orvantix::shell {

// ORVANTIX_VERSION is a macro the build defines; it must convert to a string_view.
std::string_view productVersion() { return ORVANTIX_VERSION; }

const std::map<std::string, std::string>& versionResource() {
    static const std::map<std::string, std::string> values = {
        {"CompanyName", "Orvantix"},
        {"FileDescription", "Orvantix photo editor"},
        {"ProductVersion", std::string(productVersion())},
        {"LegalCopyright",
         "Copyright (C) 2026 the Orvantix developers. Licensed under GPL-3.0-or-later."},
        {"Comments", "A fast, faithful photo editor: open, correct, crop, resize and print."},
    };
    return values;
}

}  // namespace orvantix::shell
