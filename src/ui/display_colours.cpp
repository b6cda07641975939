#include "ui/display_colours.h"

#include "ui/display_profile_checks.h"

#include <lcms2.h>

#include <algorithm>

namespace orvantix::ui {
namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// Qt's RGB32 is 0xffRRGGBB in a 32-bit word: blue, green, red, then the padding byte.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "RGB32 is read as BGRA bytes");

/// The transform to sRGB, or none when the profile is not one the display can use sensibly:
/// then the picture's numbers are shown as they are, never a picture turned to one colour
/// after a long wait.
void* transformToSrgb(std::span<const std::uint8_t> bytes) {
    const Profile source(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData) return nullptr;
    if (!tablesFitForDisplay(source.get())) return nullptr;
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb) return nullptr;
    cmsHTRANSFORM transform =
        cmsCreateTransform(source.get(), TYPE_BGRA_8, srgb.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    if (transform != nullptr && !keepsColoursApart(transform)) {
        cmsDeleteTransform(transform);
        return nullptr;
    }
    return transform;
}

}  // namespace

void DisplayColours::TransformDeleter::operator()(void* transform) const {
    cmsDeleteTransform(transform);
}

DisplayColours::DisplayColours() = default;
DisplayColours::~DisplayColours() = default;

bool DisplayColours::useProfile(std::span<const std::uint8_t> profile) {
    if (std::equal(profile.begin(), profile.end(), m_profile.begin(), m_profile.end()))
        return false;
    m_profile.assign(profile.begin(), profile.end());
    m_transform.reset(m_profile.empty() ? nullptr : transformToSrgb(m_profile));
    return true;
}

void DisplayColours::convert(QImage& image) const {
    if (!converts() || image.isNull()) return;
    const int width = image.width();
    // Row by row: QImage rows may be padded. The padding byte is left as it is.
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        cmsDoTransform(m_transform.get(), row, row, static_cast<cmsUInt32Number>(width));
    }
}

}  // namespace orvantix::ui
