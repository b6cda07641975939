#include "metadata/metadata_survey.h"

#include "metadata/metadata_limits.h"
#include "metadata/xmp_shape.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace orvantix::imagelib {
namespace {

enum Part { kExif, kXmp, kIptc, kProfile, kPartCount };

struct PartBound {
    const char* name;
    std::size_t maxBytes;
};

constexpr std::array<PartBound, kPartCount> kPartBounds = {{
    {"EXIF", kMaxExifBytes},
    {"XMP", kMaxXmpBytes},
    {"IPTC", kMaxIptcBytes},
    {"colour profile", kMaxProfileBytes},
}};

using Bytes = std::span<const uint8_t>;

std::string_view text(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

bool startsWith(Bytes bytes, std::string_view prefix) { return text(bytes).starts_with(prefix); }

// The bytes from `at` on, at most `count` of them (fewer when the file ends first).
Bytes slice(Bytes bytes, std::size_t at, std::size_t count) {
    if (at >= bytes.size()) return {};
    return bytes.subspan(at, std::min(count, bytes.size() - at));
}

uint32_t bigEndian(Bytes bytes, std::size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
    return value;
}

uint32_t littleEndian(Bytes bytes, std::size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

// The inflated bytes of `compressed`, stopping once there are more than `cap`; nullopt when
// zlib finds the stream damaged first (Exiv2 then says so itself).
std::optional<std::string> inflateAtMost(Bytes compressed, std::size_t cap) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), UINT32_MAX));
    std::string out;
    std::array<char, 65536> buffer;
    int status = Z_OK;
    while (status == Z_OK && out.size() <= cap) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.data(), buffer.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    if (status != Z_OK && status != Z_STREAM_END && out.size() <= cap) return std::nullopt;
    return out;
}

std::string beyondSize(std::size_t bytes, std::size_t limit, bool atLeast = false) {
    return std::string(atLeast ? "more than " : "") + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(limit) + " allowed";
}

// The metadata blocks of one file, weighed part by part once the walk is done.
class Survey {
public:
    void add(Part part, std::size_t bytes, std::string problem, MetadataPatch hide) {
        m_blocks.push_back({part, bytes, std::move(problem), std::move(hide)});
    }

    // An XMP packet: its shape and size.
    void addXmp(std::string_view packet, MetadataPatch hide) {
        add(kXmp, packet.size(), xmpBeyondBounds(packet), std::move(hide));
    }

    std::vector<MetadataPatch> patchesOf(Part part) const {
        std::vector<MetadataPatch> patches;
        for (const Block& block : m_blocks)
            if (block.part == part) patches.push_back(block.hide);
        return patches;
    }

    MetadataSurvey result() const {
        MetadataSurvey survey;
        survey.known = true;
        for (int part = 0; part < kPartCount; ++part) {
            std::size_t total = 0;
            std::string problem;
            for (const Block& block : m_blocks) {
                if (block.part != part) continue;
                total += block.bytes;
                if (problem.empty()) problem = block.problem;
            }
            if (problem.empty() && total > kPartBounds[part].maxBytes)
                problem = beyondSize(total, kPartBounds[part].maxBytes);
            if (problem.empty()) continue;
            survey.leftOut.push_back(std::string(kPartBounds[part].name) + ": " + problem);
            const std::vector<MetadataPatch> hides = patchesOf(static_cast<Part>(part));
            survey.patches.insert(survey.patches.end(), hides.begin(), hides.end());
        }
        return survey;
    }

private:
    struct Block {
        Part part;
        std::size_t bytes;
        std::string problem;
        MetadataPatch hide;
    };
    std::vector<Block> m_blocks;
};

// ---- JPEG: application segments, up to the first scan --------------------------------------

constexpr std::string_view kJpegXmp{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kJpegExif{"Exif\0\0", 6};
constexpr std::string_view kJpegPhotoshop{"Photoshop 3.0\0", 14};
constexpr std::string_view kJpegProfile{"ICC_PROFILE\0", 12};

void surveyJpeg(Bytes file, Survey& survey) {
    std::size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        const uint8_t marker = file[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;
        const std::size_t length = bigEndian(file, at + 2, 2);
        if (length < 2) break;
        const std::size_t payloadAt = at + 4;
        const Bytes payload = slice(file, payloadAt, length - 2);
        // Changing the signature's first byte makes Exiv2 pass the segment by.
        const MetadataPatch hide{payloadAt, {'X'}};
        if (marker == 0xE1 && startsWith(payload, kJpegXmp))
            survey.addXmp(text(payload.subspan(kJpegXmp.size())), hide);
        else if (marker == 0xE1 && startsWith(payload, kJpegExif))
            survey.add(kExif, payload.size(), {}, hide);
        else if (marker == 0xED && startsWith(payload, kJpegPhotoshop))
            survey.add(kIptc, payload.size(), {}, hide);
        else if (marker == 0xE2 && startsWith(payload, kJpegProfile))
            survey.add(kProfile, payload.size(), {}, hide);
        at = payloadAt + length - 2;
    }
}

// ---- PNG: text chunks by keyword, the profile chunk ----------------------------------------

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// ImageMagick's "Raw profile type NAME" text: "\nNAME\n   LENGTH\nHEX...". The declared
// length is what Exiv2 allocates.
struct RawProfile {
    std::size_t length = 0;
    std::size_t hexStart = 0;
};

std::optional<RawProfile> rawProfile(std::string_view text) {
    std::size_t at = text.find('\n', text.find_first_not_of('\n'));
    if (at == std::string_view::npos) return std::nullopt;
    at = text.find_first_not_of(" \n", at);
    RawProfile profile;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        profile.length = profile.length * 10 + static_cast<std::size_t>(text[at] - '0');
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
    if (at > chunk.size()) return;
    const std::size_t limit = kPartBounds[found->part].maxBytes;
    // Hex text takes two characters a byte and a line break every 72.
    const std::size_t cap = found->hex ? limit * 2 + limit / 32 + 1024 : limit;
    std::string inflated;
    std::string_view content = chunk.substr(at);
    if (compressed) {
        std::optional<std::string> text = inflateAtMost(data.subspan(at), cap);
        if (!text) return;
        if (text->size() > cap) {
            survey.add(found->part, 0, beyondSize(cap, cap, true), hide);
            return;
        }
        inflated = std::move(*text);
        content = inflated;
    }
    if (!found->hex) {
        survey.addXmp(content, hide);
        return;
    }
    const std::optional<RawProfile> profile = rawProfile(content);
    if (!profile) return;
    if (profile->length > limit) {
        survey.add(found->part, profile->length, beyondSize(profile->length, limit), hide);
    } else if (found->part == kXmp) {
        survey.addXmp(decodedHex(content, *profile), hide);
    } else {
        survey.add(found->part, profile->length, {}, hide);
    }
}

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
            const std::size_t nameEnd = text(data).find('\0');
            if (nameEnd != std::string_view::npos && nameEnd + 2 <= data.size()) {
                const std::optional<std::string> profile = inflateAtMost(data.subspan(nameEnd + 2), kMaxProfileBytes);
                if (profile && profile->size() > kMaxProfileBytes)
                    survey.add(kProfile, 0, beyondSize(kMaxProfileBytes, kMaxProfileBytes, true), hide);
                else if (profile)
                    survey.add(kProfile, profile->size(), {}, hide);
            }
        } else if (type == "eXIf") {
            survey.add(kExif, data.size(), {}, hide);
        }
        if (length > file.size()) break;
        at += 12 + length;
    }
}

// ---- TIFF: the first directory, where Exiv2 finds XMP, IPTC and the profile ----------------

struct TiffTag {
    uint16_t tag;
    Part part;
};

constexpr std::array<TiffTag, 4> kTiffTags = {{{700, kXmp}, {33723, kIptc}, {34377, kIptc}, {34675, kProfile}}};

std::size_t tiffTypeSize(uint32_t type) {
    constexpr std::array<std::size_t, 14> kSizes = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < kSizes.size() ? kSizes[type] : 0;
}

void surveyTiff(Bytes file, Survey& survey) {
    const bool little = file[0] == 'I';
    const auto read = [&](std::size_t at, int width) {
        return little ? littleEndian(file, at, width) : bigEndian(file, at, width);
    };
    const std::size_t directory = read(4, 4);
    if (directory > file.size() || file.size() - directory < 2) return;
    const std::size_t entries = read(directory, 2);
    for (std::size_t index = 0; index < entries; ++index) {
        const std::size_t entry = directory + 2 + 12 * index;
        if (entry + 12 > file.size()) break;
        const uint16_t tag = static_cast<uint16_t>(read(entry, 2));
        const auto found =
            std::find_if(kTiffTags.begin(), kTiffTags.end(), [&](const TiffTag& known) { return known.tag == tag; });
        if (found == kTiffTags.end()) continue;
        const uint64_t bytes = uint64_t{tiffTypeSize(read(entry + 2, 2))} * read(entry + 4, 4);
        const std::size_t dataAt = bytes <= 4 ? entry + 8 : read(entry + 8, 4);
        // A count of 0 leaves the entry without data: Exiv2 reads nothing from it.
        const MetadataPatch hide{entry + 4, {0, 0, 0, 0}};
        // Data past the end of the file is refused by Exiv2 before it reads any.
        if (dataAt > file.size() || bytes > file.size() - dataAt) continue;
        const Bytes data = file.subspan(dataAt, bytes);
        if (found->part == kXmp)
            survey.addXmp(text(data), hide);
        else
            survey.add(found->part, data.size(), {}, hide);
    }
}

// ---- PSD: the image resources ---------------------------------------------------------------

struct PsdResource {
    uint16_t id;
    Part part;
};

constexpr std::array<PsdResource, 5> kPsdResources = {
    {{0x0424, kXmp}, {0x0404, kIptc}, {0x0422, kExif}, {0x0423, kExif}, {0x040F, kProfile}}};

void surveyPsd(Bytes file, Survey& survey) {
    constexpr std::size_t kHeaderBytes = 26;
    if (file.size() < kHeaderBytes + 8) return;
    const std::size_t modeData = bigEndian(file, kHeaderBytes, 4);
    if (modeData > file.size() - kHeaderBytes - 8) return;
    std::size_t at = kHeaderBytes + 4 + modeData;
    const std::size_t end = at + 4 + std::min<std::size_t>(bigEndian(file, at, 4), file.size() - at - 4);
    at += 4;
    while (at + 12 <= end) {
        const uint16_t id = static_cast<uint16_t>(bigEndian(file, at + 4, 2));
        const std::size_t nameBytes = (file[at + 6] + 2u) & ~std::size_t{1};
        const std::size_t sizeAt = at + 6 + nameBytes;
        if (sizeAt + 4 > end) break;
        const std::size_t size = bigEndian(file, sizeAt, 4);
        const Bytes data = slice(file, sizeAt + 4, std::min(size, end - sizeAt - 4));
        const auto found = std::find_if(kPsdResources.begin(), kPsdResources.end(),
                                        [&](const PsdResource& known) { return known.id == id; });
        if (found != kPsdResources.end()) {
            // Exiv2 passes by resource numbers it does not know.
            const MetadataPatch hide{at + 4, {0x7F, 0xFF}};
            if (found->part == kXmp)
                survey.addXmp(text(data), hide);
            else
                survey.add(found->part, size, {}, hide);
        }
        if (size > end - sizeAt - 4) break;
        at = sizeAt + 4 + size + (size & 1);
    }
}

bool isPsd(Bytes file) { return startsWith(file, "8BPS"); }

}  // namespace

MetadataSurvey surveyMetadata(std::span<const uint8_t> file) {
    Survey survey;
    if (startsWith(file, "\xFF\xD8\xFF"))
        surveyJpeg(file, survey);
    else if (startsWith(file, kPngSignature))
        surveyPng(file, survey);
    else if (file.size() >= 8 && (startsWith(file, {"II*\0", 4}) || startsWith(file, {"MM\0*", 4})))
        surveyTiff(file, survey);
    else if (isPsd(file))
        surveyPsd(file, survey);
    else
        return {};
    return survey.result();
}

std::vector<MetadataPatch> psdXmpPatches(std::span<const uint8_t> file) {
    if (!isPsd(file)) return {};
    Survey survey;
    surveyPsd(file, survey);
    return survey.patchesOf(kXmp);
}

void applyPatches(std::span<uint8_t> file, const std::vector<MetadataPatch>& patches) {
    for (const MetadataPatch& patch : patches)
        for (std::size_t i = 0; i < patch.bytes.size() && patch.offset + i < file.size(); ++i)
            file[patch.offset + i] = patch.bytes[i];
}

}  // namespace orvantix::imagelib
