#include "metadata/colour_profile.h"

#include "metadata/lcms_budget.h"
#include "metadata/metadata_limits.h"
#include "metadata/profile_shape.h"

#include <lcms2.h>

#include <array>
#include <memory>
#include <string_view>

namespace orvantix::imagelib {
namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// LittleCMS hands the profile's UTF-16 text over one unit per wchar_t: pairs of surrogates
// are joined here, and a unit that is no character becomes U+FFFD, so the text is UTF-8.
std::string utf8(std::wstring_view wide) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::string text;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const auto unit = static_cast<char32_t>(wide[i]);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(wide[++i]) - 0xDC00));
        } else {
            appendUtf8(text, high || low || unit > 0x10FFFF ? kReplacement : unit);
        }
    }
    return text;
}

// As much of the description as a person reads (the first 255 characters).
std::string description(cmsHPROFILE profile) {
    std::array<wchar_t, 256> text{};
    const cmsUInt32Number bytes =
        cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text.data(), text.size() * sizeof(wchar_t));
    if (bytes == 0) return {};
    return utf8(std::wstring_view(text.data()));
}

}  // namespace

ProfileCheck checkColourProfile(std::span<const uint8_t> bytes) {
    ProfileCheck check;
    check.problem = profileBeyondBounds(bytes);
    if (!check.problem.empty()) return check;
    const LcmsBudgetContext context(kMaxProfileMemory);
    if (context.get() == nullptr) {
        check.problem = "LittleCMS could not start";
        return check;
    }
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
    // A count that asked for more than the budget may have cut a part short (the description)
    // without failing the whole; whoever reads the profile next would allocate it all.
    if (context.exhausted()) {
        const std::string megabytes = std::to_string(kMaxProfileMemory >> 20);
        check.problem = "LittleCMS would need more than " + megabytes + " MB of memory to read it";
        return check;
    }
    check.usable = true;
    return check;
}

}  // namespace orvantix::imagelib
