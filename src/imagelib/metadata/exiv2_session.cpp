#include "metadata/exiv2_session.h"

#include <exiv2/error.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <algorithm>
#include <mutex>

namespace orvantix::imagelib {
namespace {

thread_local Exiv2Session* t_session = nullptr;

// Messages outside a session (none are expected) are dropped rather than printed.
void collect(int /*level*/, const char* text) {
    if (t_session == nullptr || text == nullptr) return;
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    if (!message.empty()) t_session->add(std::move(message));
}

void prepareExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(collect);
    });
}

// A hostile file can make Exiv2 repeat one warning for every entry of a huge directory.
constexpr std::size_t kMaxMessages = 8;

}  // namespace

Exiv2Session::Exiv2Session() : m_outer(t_session) {
    prepareExiv2();
    t_session = this;
}

Exiv2Session::~Exiv2Session() { t_session = m_outer; }

void Exiv2Session::add(std::string message) {
    if (m_messages.size() >= kMaxMessages) return;
    if (std::find(m_messages.begin(), m_messages.end(), message) != m_messages.end()) return;
    m_messages.push_back(std::move(message));
}

std::string Exiv2Session::joined() const {
    std::string text;
    for (const std::string& message : m_messages) {
        if (!text.empty()) text += "; ";
        text += message;
    }
    return text;
}

}  // namespace orvantix::imagelib
