// A JPEG's metadata: its application segments, up to the first scan.
#include "metadata/survey_blocks.h"

namespace orvantix::imagelib::survey {
namespace {

// Each signature includes its terminating NUL bytes, so the XMP text starts right after the 29
// bytes.
constexpr std::string_view kJpegXmp{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kJpegExif{"Exif\0\0", 6};
constexpr std::string_view kJpegPhotoshop{"Photoshop 3.0\0", 14};
constexpr std::string_view kJpegProfile{"ICC_PROFILE\0", 12};

}  // namespace

void surveyJpeg(Bytes file, Survey& survey) {
    // Starts past the two-byte start-of-image marker.
    std::size_t at = 2;
    // Four bytes are needed for a marker and its length. The walk ends at the first byte that is
    // not 0xFF.
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        const uint8_t marker = file[at + 1];
        // A run of 0xFF is fill; step one byte to reach the real marker.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // TEM, RST0–7 and SOI have no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        // Metadata segments come before the first scan, and end-of-image stops the walk as well.
        if (marker == 0xD9 || marker == 0xDA) break;
        // The length counts its own two bytes, so values below 2 cannot be valid.
        const std::size_t length = bigEndian(file, at + 2, 2);
        if (length < 2) break;
        const std::size_t payloadAt = at + 4;
        const Bytes payload = slice(file, payloadAt, length - 2);
        // Changing the signature's first byte makes Exiv2 pass the segment by.
        const MetadataPatch hide{payloadAt, {'X'}};
        // APP1 holds XMP or EXIF, APP13 holds Photoshop/IPTC, and APP2 holds ICC.
        if (marker == 0xE1 && startsWith(payload, kJpegXmp))
            survey.addXmp(text(payload.subspan(kJpegXmp.size())), hide);
        else if (marker == 0xE1 && startsWith(payload, kJpegExif))
            survey.add(kExif, payload.size(), {}, hide);
        else if (marker == 0xED && startsWith(payload, kJpegPhotoshop))
            survey.add(kIptc, payload.size(), {}, hide);
        else if (marker == 0xE2 && startsWith(payload, kJpegProfile))
            survey.add(kProfile, payload.size(), {}, hide);
        // Example: length 16 at offset 2 gives a 14-byte payload at 6, and the next marker at 20.
        at = payloadAt + length - 2;
    }
}

}  // namespace orvantix::imagelib::survey
