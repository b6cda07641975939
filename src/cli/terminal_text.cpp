/*
 * Rewrites text byte by byte so that a terminal shows it rather than obeying it. Printable ASCII
 * passes through, and line feed, carriage return and tab become backslash escapes. Other bytes
 * below 0x80 become \xHH. Bytes from 0x80 up are decoded by sequenceLength as strict UTF-8: a
 * valid sequence is copied whole unless it encodes a C1 control, and a byte that starts no valid
 * sequence is escaped alone, with scanning going on at the next byte.
 */
#include "cli/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace orvantix::cli {
namespace {

std::string hexEscape(const char* format, unsigned value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    return escaped;
}

// The length of the valid UTF-8 sequence at the start of `text` (shortest form, no surrogates,
// at most U+10FFFF), with its code point; 0 when its first byte starts none.
std::size_t sequenceLength(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    std::size_t length = 0;
    // Leads 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms; leads
    // above 0xF4 would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is refused as overlong.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string terminalText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<uint8_t>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += text[at++];
        } else if (byte == '\n') {
            shown += "\\n";
            ++at;
        } else if (byte == '\r') {
            shown += "\\r";
            ++at;
        } else if (byte == '\t') {
            shown += "\\t";
            ++at;
        } else if (byte < 0x80) {
            shown += hexEscape("\\x%02x", byte);
            ++at;
        } else {
            char32_t code = 0;
            // The rest of the text is passed so that the length check can see a truncated final
            // sequence.
            const std::size_t length = sequenceLength(text.substr(at), code);
            if (length == 0) {
                shown += hexEscape("\\x%02x", byte);
                ++at;
            } else {
                // Only two-byte sequences C2 80 to C2 9F land here, since smaller code points are
                // never accepted as valid sequences.
                if (code <= 0x9F)
                    shown += hexEscape("\\u%04x", static_cast<unsigned>(code));
                else
                    shown.append(text.substr(at, length));
                at += length;
            }
        }
    }
    return shown;
}

}  // namespace orvantix::cli
