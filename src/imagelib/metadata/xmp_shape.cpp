#include "metadata/xmp_shape.h"

#include "metadata/metadata_limits.h"

#include <cstddef>

namespace orvantix::imagelib {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string beyond(std::size_t count, const char* what, std::size_t limit) {
    return std::to_string(count) + " " + what + ", more than the " + std::to_string(limit) + " allowed";
}

// Counts elements, attributes, namespace declarations and depth the way an XML parser would
// meet them, stopping at the first bound passed. Markup it cannot follow (an unclosed tag or
// comment) ends the count: the parser refuses such a packet anyway.
class ShapeScan {
public:
    explicit ShapeScan(std::string_view packet) : m_text(packet) {}

    std::string run() {
        std::size_t at = 0;
        while ((at = m_text.find('<', at)) != std::string_view::npos) {
            const std::string_view rest = m_text.substr(at);
            if (rest.starts_with("<?")) {
                at = skipPast(at, "?>");
            } else if (rest.starts_with("<!--")) {
                at = skipPast(at, "-->");
            } else if (rest.starts_with("<![CDATA[")) {
                at = skipPast(at, "]]>");
            } else if (rest.starts_with("<!")) {
                return "it declares a document type";
            } else if (rest.starts_with("</")) {
                if (m_depth > 0) --m_depth;
                at = skipPast(at, ">");
            } else {
                at = element(at + 1);
            }
            if (!m_problem.empty()) return m_problem;
        }
        return {};
    }

private:
    std::size_t skipPast(std::size_t from, std::string_view end) const {
        const std::size_t found = m_text.find(end, from);
        return found == std::string_view::npos ? m_text.size() : found + end.size();
    }

    // From just after '<' of a start tag to just after its '>'.
    std::size_t element(std::size_t at) {
        if (++m_nodes > kMaxXmpNodes) m_problem = beyond(m_nodes, "elements and attributes", kMaxXmpNodes);
        if (++m_depth > kMaxXmpDepth) m_problem = beyond(m_depth, "levels of nesting", kMaxXmpDepth);
        std::size_t nameStart = at;
        char quote = 0;
        for (; at < m_text.size(); ++at) {
            const char c = m_text[at];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                attribute(m_text.substr(nameStart, at - nameStart));
            } else if (isSpace(c)) {
                nameStart = at + 1;
            } else if (c == '>') {
                if (at > 0 && m_text[at - 1] == '/') --m_depth;
                return at + 1;
            }
        }
        return at;
    }

    void attribute(std::string_view name) {
        while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
        if (name == "xmlns" || name.starts_with("xmlns:")) {
            if (++m_namespaces > kMaxXmpNamespaces) m_problem = beyond(m_namespaces, "namespaces", kMaxXmpNamespaces);
        } else if (++m_nodes > kMaxXmpNodes) {
            m_problem = beyond(m_nodes, "elements and attributes", kMaxXmpNodes);
        }
    }

    std::string_view m_text;
    std::size_t m_nodes = 0;
    std::size_t m_namespaces = 0;
    std::size_t m_depth = 0;
    std::string m_problem;
};

}  // namespace

std::string xmpBeyondBounds(std::string_view packet) {
    if (packet.size() > kMaxXmpBytes) return beyond(packet.size(), "bytes", kMaxXmpBytes);
    return ShapeScan(packet).run();
}

}  // namespace orvantix::imagelib
