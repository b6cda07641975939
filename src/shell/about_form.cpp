/*
 * Fills each of the five lines with its key's value when the map has one, else with the key
 * itself.
 */
#include "shell/about_form.h"

namespace orvantix::shell {

AboutForm::AboutForm(const std::map<std::string, std::string>& values) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const auto found = values.find(kKeys[i]);
        m_lines[i] = found != values.end() ? Line{found->second, true} : Line{kKeys[i], false};
    }
}

}  // namespace orvantix::shell
