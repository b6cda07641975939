/*
 * Inflates zlib data up to a cap, collects the blocks the container walkers find, and weighs those
 * blocks part by part. Walkers call add or addXmp once for each block they meet; result then goes
 * through each part in turn. For a part that is beyond its bounds, it writes a left-out line and
 * the patches that hide every block of that part. Blocks are only appended, so patches come out in
 * the order the walk found the blocks.
 */
#include "metadata/survey_blocks.h"

#include "metadata/xmp_shape.h"

#include <zlib.h>

#include <algorithm>

namespace orvantix::imagelib::survey {

std::optional<std::string> inflateAtMost(Bytes compressed, std::size_t cap) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    // avail_in is a uInt, so at most UINT32_MAX bytes are handed to zlib.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), UINT32_MAX));
    std::string out;
    std::array<char, 65536> buffer;
    int status = Z_OK;
    // The cap is checked only between rounds, so the output can pass it by up to one 64 KiB
    // buffer. A size above `cap` is how callers tell that inflating stopped at the bound.
    while (status == Z_OK && out.size() <= cap) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.data(), buffer.size() - stream.avail_out);
        // Data that ends before the stream does stops here with Z_BUF_ERROR, which the check after
        // inflateEnd turns into nullopt.
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    // Once the cap is passed, the bytes so far are returned whatever the status, since the part is
    // beyond its bound either way.
    if (status != Z_OK && status != Z_STREAM_END && out.size() <= cap) return std::nullopt;
    return out;
}

std::string inflatesBeyond(std::size_t limit) {
    return "more than the " + std::to_string(limit) + " bytes allowed once inflated";
}

void Survey::add(Part part, std::size_t bytes, std::string problem, MetadataPatch hide) {
    m_blocks.push_back({part, bytes, std::move(problem), std::move(hide)});
}

// The packet's shape is judged as it is added, so result only has to keep the first problem of
// each part.
void Survey::addXmp(std::string_view packet, MetadataPatch hide) {
    add(kXmp, packet.size(), xmpBeyondBounds(packet), std::move(hide));
}

std::vector<MetadataPatch> Survey::patchesOf(Part part) const {
    std::vector<MetadataPatch> patches;
    for (const Block& block : m_blocks)
        if (block.part == part) patches.push_back(block.hide);
    return patches;
}

MetadataSurvey Survey::result() const {
    MetadataSurvey survey;
    // Set even when the walk found no block at all.
    survey.known = true;
    // For each part, the first block's own problem wins, then the summed size, then the XMP packet
    // count. Example: EXIF blocks of 40 and 30 bytes under a bound of 64 pass one by one, but
    // their total of 70 does not.
    for (int part = 0; part < kPartCount; ++part) {
        std::size_t total = 0;
        std::size_t blocks = 0;
        std::string problem;
        for (const Block& block : m_blocks) {
            if (block.part != part) continue;
            total += block.bytes;
            ++blocks;
            if (problem.empty()) problem = block.problem;
        }
        if (problem.empty() && total > kPartBounds[part].maxBytes)
            problem = beyondBound(total, "bytes", kPartBounds[part].maxBytes);
        if (problem.empty() && part == kXmp && blocks > kMaxXmpPackets)
            problem = beyondBound(blocks, "packets", kMaxXmpPackets);
        if (problem.empty()) continue;
        survey.leftOut.push_back(std::string(kPartBounds[part].name) + ": " + problem);
        // Every block of the part is hidden, not only the one at fault.
        const std::vector<MetadataPatch> hides = patchesOf(static_cast<Part>(part));
        survey.patches.insert(survey.patches.end(), hides.begin(), hides.end());
    }
    return survey;
}

}  // namespace orvantix::imagelib::survey
