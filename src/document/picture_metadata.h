#pragma once

#include "imagelib/loader/image_library.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace orvantix {

/// The metadata of the file a picture was read from (EXIF, XMP, IPTC, ICC profile), kept by
/// the library and carried to the files the picture is saved as. It never changes once read,
/// so copies share it. Empty when the file had none or was not read from a file.
class PictureMetadata {
public:
    PictureMetadata() = default;
    /// Adopts `handle` from `library.readMetadata` (null gives an empty set); the library must
    /// stay loaded while a copy lives.
    PictureMetadata(const ImageLibrary& library, IflMetadata* handle);

    /// The library's handle, or null when there is none.
    const IflMetadata* handle() const { return m_handle.get(); }
    /// True when there is nothing to carry.
    bool empty() const;
    /// The ICC profile of the picture's RGB values (empty when there is none): the display
    /// converts through it, the pixels stay the file's own numbers.
    std::span<const std::uint8_t> colourProfile() const;
    /// One IFL_FIELD_ text ("" when the file does not say).
    std::string text(int field) const;

private:
    std::shared_ptr<IflMetadata> m_handle;
    const ImageLibrary* m_library = nullptr;
};

}  // namespace orvantix
