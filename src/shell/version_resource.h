#pragma once

#include <map>
#include <string>
#include <string_view>

namespace orvantix::shell {

/// The values compiled into the program that the About dialog shows, by key ("CompanyName",
/// "FileDescription", "ProductVersion", "LegalCopyright", "Comments").
const std::map<std::string, std::string>& versionResource();

/// The product version, the project's version ("0.1.0").
std::string_view productVersion();

}  // namespace orvantix::shell
