#include "metadata/xmp_shape.h"

#include "metadata/metadata_limits.h"

#include <cstddef>
#include <map>
#include <vector>

namespace orvantix::imagelib {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view prefixOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// Counts what the XMP toolkit will build from the packet the way an XML parser meets it,
// stopping at the first bound passed: elements and attributes, namespace declarations, depth,
// and the properties that land side by side in one node (the toolkit looks each new one up
// among those before it). Markup it cannot follow (an unclosed tag or comment) ends the count:
// the parser refuses such a packet anyway.
class ShapeScan {
public:
    explicit ShapeScan(std::string_view packet) : m_text(packet) {}

    std::string run() {
        std::size_t at = 0;
        while (m_problem.empty() && (at = m_text.find('<', at)) != std::string_view::npos) {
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
                if (!m_open.empty()) m_open.pop_back();
                at = skipPast(at, ">");
            } else {
                at = element(at + 1);
            }
        }
        return m_problem;
    }

private:
    struct Open {
        std::string_view name;
        std::size_t properties = 0;
    };

    std::size_t skipPast(std::size_t from, std::string_view end) const {
        const std::size_t found = m_text.find(end, from);
        return found == std::string_view::npos ? m_text.size() : found + end.size();
    }

    void fail(std::string problem) {
        if (m_problem.empty()) m_problem = std::move(problem);
    }

    // The properties of the top-level descriptions go to one node per namespace, however many
    // rdf:Description elements they are spread over; others to the node of their element.
    void countNode() {
        if (++m_nodes > kMaxXmpNodes) fail(beyondBound(m_nodes, "elements and attributes", kMaxXmpNodes));
    }

    void countProperty(std::string_view name, Open& parent, bool topLevel) {
        countNode();
        std::size_t& siblings = topLevel ? m_topLevel[prefixOf(name)] : parent.properties;
        if (++siblings > kMaxXmpSiblings) fail(beyondBound(siblings, "properties in one node", kMaxXmpSiblings));
    }

    bool describesTopLevel() const {
        return m_open.size() >= 2 && m_open.back().name == "rdf:Description" &&
               m_open[m_open.size() - 2].name == "rdf:RDF";
    }

    // From just after '<' of a start tag to just after its '>'.
    std::size_t element(std::size_t at) {
        std::size_t nameEnd = at;
        while (nameEnd < m_text.size() && !isSpace(m_text[nameEnd]) && m_text[nameEnd] != '>' && m_text[nameEnd] != '/')
            ++nameEnd;
        const std::string_view name = m_text.substr(at, nameEnd - at);
        Open none;
        // Array items are appended without a look-up among those before them.
        if (name == "rdf:li")
            countNode();
        else
            countProperty(name, m_open.empty() ? none : m_open.back(), describesTopLevel());
        m_open.push_back({name});
        if (m_open.size() > kMaxXmpDepth) fail(beyondBound(m_open.size(), "levels of nesting", kMaxXmpDepth));
        const bool topLevel = describesTopLevel();
        std::size_t nameStart = nameEnd;
        char quote = 0;
        for (at = nameEnd; at < m_text.size(); ++at) {
            const char c = m_text[at];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                attribute(m_text.substr(nameStart, at - nameStart), topLevel);
            } else if (isSpace(c)) {
                nameStart = at + 1;
            } else if (c == '>') {
                if (m_text[at - 1] == '/') m_open.pop_back();
                return at + 1;
            }
        }
        return at;
    }

    void attribute(std::string_view name, bool topLevel) {
        while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
        if (name == "xmlns" || name.starts_with("xmlns:")) {
            if (++m_namespaces > kMaxXmpNamespaces) fail(beyondBound(m_namespaces, "namespaces", kMaxXmpNamespaces));
        } else {
            countProperty(name, m_open.back(), topLevel);
        }
    }

    std::string_view m_text;
    std::vector<Open> m_open;
    std::map<std::string_view, std::size_t> m_topLevel;
    std::size_t m_nodes = 0;
    std::size_t m_namespaces = 0;
    std::string m_problem;
};

}  // namespace

std::string xmpBeyondBounds(std::string_view packet) {
    if (packet.size() > kMaxXmpBytes) return beyondBound(packet.size(), "bytes", kMaxXmpBytes);
    return ShapeScan(packet).run();
}

}  // namespace orvantix::imagelib
