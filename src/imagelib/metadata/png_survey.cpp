// A PNG's metadata: its text chunks by keyword (compressed ones inflated no further than the
// bounds), its profile chunk and its EXIF chunk.
#include "metadata/survey_blocks.h"

#include <algorithm>

namespace orvantix::imagelib::survey {
namespace {

// ImageMagick's "Raw profile type NAME" text: "\nNAME\n   LENGTH\nHEX...". The declared
// length is what Exiv2 allocates.
struct RawProfile {
    std::size_t length = 0;
    std::size_t hexStart = 0;
};

// Skips leading line breaks, then the name line, then spaces and breaks, and reads the decimal
// length: "\nxmp\n   12\n3c..." gives length 12 and hexStart at the break after "12". It gives
// nothing only when no line break follows the name.
std::optional<RawProfile> rawProfile(std::string_view text) {
    std::size_t at = text.find('\n', text.find_first_not_of('\n'));
    if (at == std::string_view::npos) return std::nullopt;
    at = text.find_first_not_of(" \n", at);
    RawProfile profile;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        profile.length = profile.length * 10 + static_cast<std::size_t>(text[at] - '0');
        // Stops adding digits before multiplying by ten could overflow; a length this large is
        // still beyond every bound.
        if (profile.length > SIZE_MAX / 20) break;
    }
    profile.hexStart = at;
    return profile;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Non-hex characters such as line breaks are passed over. Digits are paired high then low, so
// "3c78" gives the bytes 0x3C and 0x78. It stops once the declared length is reached, and a lone
// last digit is dropped.
std::string decodedHex(std::string_view text, const RawProfile& profile) {
    std::string decoded;
    int high = -1;
    for (std::size_t at = profile.hexStart; at < text.size() && decoded.size() < profile.length; ++at) {
        const int digit = hexDigit(text[at]);
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            decoded.push_back(static_cast<char>(high << 4 | digit));
            high = -1;
        }
    }
    return decoded;
}

struct TextKeyword {
    std::string_view keyword;
    Part part;
    // Set for ImageMagick raw profiles, whose payload is hex under a declared length.
    bool hex;
};

constexpr std::array<TextKeyword, 5> kTextKeywords = {{
    {"XML:com.adobe.xmp", kXmp, false},
    {"Raw profile type xmp", kXmp, true},
    {"Raw profile type exif", kExif, true},
    {"Raw profile type APP1", kExif, true},
    {"Raw profile type iptc", kIptc, true},
}};

void surveyPngText(std::string_view type, Bytes data, const MetadataPatch& hide, Survey& survey) {
    const std::string_view chunk = text(data);
    const std::size_t keywordEnd = chunk.find('\0');
    if (keywordEnd == std::string_view::npos) return;
    const std::string_view keyword = chunk.substr(0, keywordEnd);
    // Exiv2 compares the keyword's start only.
    const auto found = std::find_if(kTextKeywords.begin(), kTextKeywords.end(),
                                    [&](const TextKeyword& known) { return keyword.starts_with(known.keyword); });
    if (found == kTextKeywords.end()) return;

    // After the keyword's zero byte, zTXt has one compression-method byte. iTXt has a compression
    // flag and method, then a language tag and a translated keyword, each ending in a zero byte.
    std::size_t at = keywordEnd + 1;
    bool compressed = type == "zTXt";
    if (type == "zTXt") {
        at += 1;
    } else if (type == "iTXt") {
        compressed = at < chunk.size() && chunk[at] != 0;
        at += 2;
        for (int skipped = 0; skipped < 2 && at <= chunk.size(); ++skipped) {
            const std::size_t end = chunk.find('\0', at);
            at = end == std::string_view::npos ? chunk.size() + 1 : end + 1;
        }
    }
    // The chunk ends before its text: nothing to weigh.
    if (at > chunk.size()) return;
    const std::size_t limit = kPartBounds[found->part].maxBytes;
    // Hex text takes two characters a byte and a line break every 72.
    const std::size_t cap = found->hex ? limit * 2 + limit / 32 + 1024 : limit;
    std::string inflated;
    std::string_view content = chunk.substr(at);
    if (compressed) {
        std::optional<std::string> text = inflateAtMost(data.subspan(at), cap);
        if (!text) return;
        // A result longer than the cap is reported by the cap rather than a true size, because
        // inflation stopped there.
        if (text->size() > cap) {
            survey.add(found->part, 0, inflatesBeyond(cap), hide);
            return;
        }
        inflated = std::move(*text);
        content = inflated;
    }
    // Plain XMP text is weighed by addXmp on its shape, not only its size.
    if (!found->hex) {
        survey.addXmp(content, hide);
        return;
    }
    const std::optional<RawProfile> profile = rawProfile(content);
    if (!profile) return;
    // The declared length is checked before anything is decoded, since that is what Exiv2
    // allocates.
    if (profile->length > limit) {
        survey.add(found->part, profile->length, beyondBound(profile->length, "bytes", limit), hide);
    } else if (found->part == kXmp) {
        survey.addXmp(decodedHex(content, *profile), hide);
    } else {
        survey.add(found->part, profile->length, {}, hide);
    }
}

}  // namespace

// Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12: a 13-byte
// IHDR right after the signature puts the next chunk at 8 + 12 + 13 = 33.
void surveyPng(Bytes file, Survey& survey) {
    std::size_t at = kPngSignature.size();
    while (at + 12 <= file.size()) {
        const std::size_t length = bigEndian(file, at, 4);
        const std::string_view type = text(file.subspan(at + 4, 4));
        const Bytes data = slice(file, at + 8, length);
        if (type == "IEND") break;
        // Under another chunk type Exiv2 passes the chunk by; it does not check the CRC.
        const MetadataPatch hide{at + 4, {'o', 'm', 'I', 't'}};
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            surveyPngText(type, data, hide, survey);
        } else if (type == "iCCP") {
            // An iCCP chunk holds the profile's name, its zero byte and one compression-method
            // byte, so the zlib stream starts two bytes after the name.
            const std::size_t nameEnd = text(data).find('\0');
            if (nameEnd != std::string_view::npos && nameEnd + 2 <= data.size()) {
                const std::optional<std::string> profile = inflateAtMost(data.subspan(nameEnd + 2), kMaxProfileBytes);
                if (profile && profile->size() > kMaxProfileBytes)
                    survey.add(kProfile, 0, inflatesBeyond(kMaxProfileBytes), hide);
                else if (profile)
                    survey.add(kProfile, profile->size(), {}, hide);
            }
        } else if (type == "eXIf") {
            survey.add(kExif, data.size(), {}, hide);
        }
        // A declared length longer than the whole file ends the walk instead of stepping past the
        // end.
        if (length > file.size()) break;
        at += 12 + length;
    }
}

}  // namespace orvantix::imagelib::survey
