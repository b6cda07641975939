#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orvantix::ui {

/// Shows a picture's own numbers in the screen's colours: a LittleCMS transform from the ICC
/// profile of the picture's file to sRGB, applied to copies made for the screen only (the
/// picture itself keeps its file's values). Without a profile, or with one LittleCMS cannot
/// use, nothing is converted.
class DisplayColours {
public:
    DisplayColours();
    ~DisplayColours();
    DisplayColours(const DisplayColours&) = delete;
    DisplayColours& operator=(const DisplayColours&) = delete;

    /// Takes the picture's profile (empty for none). Returns true when it differs from the one
    /// held, so copies converted through the old one are stale.
    bool useProfile(std::span<const std::uint8_t> profile);
    /// True when copies are converted.
    bool converts() const { return m_transform != nullptr; }
    /// Converts an RGB32 image in place (nothing happens when converts() is false).
    void convert(QImage& image) const;

private:
    struct TransformDeleter {
        void operator()(void* transform) const;
    };
    std::vector<std::uint8_t> m_profile;
    std::unique_ptr<void, TransformDeleter> m_transform;
};

}  // namespace orvantix::ui
