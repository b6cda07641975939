#include "metadata/colour_profile.h"

#include <lcms2.h>

#include <array>
#include <memory>

namespace orvantix::imagelib {
namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct ContextDeleter {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};

// LittleCMS reports through a handler; a context of our own keeps its reasons out of stderr
// and away from other threads.
void ignoreError(cmsContext, cmsUInt32Number, const char*) {}

std::string description(cmsHPROFILE profile) {
    std::array<char, 256> text{};
    const cmsUInt32Number length = cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US",
                                                          text.data(), text.size());
    if (length == 0) return {};
    return std::string(text.data());
}

}  // namespace

ProfileCheck checkColourProfile(std::span<const uint8_t> bytes) {
    ProfileCheck check;
    const std::unique_ptr<_cmsContext_struct, ContextDeleter> context(cmsCreateContext(nullptr, nullptr));
    if (!context) {
        check.problem = "LittleCMS could not start";
        return check;
    }
    cmsSetLogErrorHandlerTHR(context.get(), ignoreError);
    const Profile profile(cmsOpenProfileFromMemTHR(context.get(), bytes.data(),
                                                   static_cast<cmsUInt32Number>(bytes.size())));
    if (!profile) {
        check.problem = "LittleCMS cannot read it";
        return check;
    }
    check.description = description(profile.get());
    if (cmsGetColorSpace(profile.get()) != cmsSigRgbData) {
        check.problem = "it describes other colours than RGB";
        return check;
    }
    const Profile srgb(cmsCreate_sRGBProfileTHR(context.get()));
    const cmsHTRANSFORM transform = cmsCreateTransformTHR(
        context.get(), profile.get(), TYPE_RGB_8, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL,
        cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    if (transform == nullptr) {
        check.problem = "LittleCMS cannot convert its colours to sRGB";
        return check;
    }
    cmsDeleteTransform(transform);
    check.usable = true;
    return check;
}

}  // namespace orvantix::imagelib
