#pragma once

#include "shell/platform.h"

#include <array>
#include <map>
#include <string>

namespace orvantix::shell {

/// The About dialog: five texts that start as the keys of the version values and take each
/// key's value where the program carries one, shown in a larger font; a key without a value
/// stays as its own text.
class AboutForm final : public DialogForm {
public:
    /// The five keys, in the order of the dialog's texts (controls 1001 to 1005).
    static constexpr std::array<const char*, 5> kKeys = {
        "CompanyName", "FileDescription", "ProductVersion", "LegalCopyright", "Comments"};

    explicit AboutForm(const std::map<std::string, std::string>& values);

    DialogKind kind() const override { return DialogKind::About; }

    struct Line {
        std::string text;
        /// True when `text` is a value found for its key (it is then shown in the larger font).
        bool found = false;
    };
    const std::array<Line, 5>& lines() const { return m_lines; }

private:
    std::array<Line, 5> m_lines;
};

}  // namespace orvantix::shell
