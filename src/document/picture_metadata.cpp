/*
 * Wraps a library metadata handle in a shared_ptr whose deleter is the library's freeMetadata.
 * Copies share one handle, and it is freed with the last copy.
 */
#include "document/picture_metadata.h"

#include <vector>

namespace orvantix {

PictureMetadata::PictureMetadata(const ImageLibrary& library, IflMetadata* handle)
    : m_library(&library) {
    if (handle != nullptr)
        m_handle = std::shared_ptr<IflMetadata>(handle, library.freeMetadata);
}

bool PictureMetadata::empty() const {
    // A handle that reports zero or fewer parts counts as empty, the same as having no handle.
    return m_handle == nullptr || m_library->getMetadataParts(m_handle.get()) <= 0;
}

std::span<const std::uint8_t> PictureMetadata::colourProfile() const {
    if (m_handle == nullptr) return {};
    std::size_t size = 0;
    const std::uint8_t* bytes = m_library->getColourProfile(m_handle.get(), &size);
    return bytes == nullptr ? std::span<const std::uint8_t>() : std::span(bytes, size);
}

std::string PictureMetadata::text(int field) const {
    if (m_handle == nullptr) return {};
    const int length = m_library->getMetadataText(m_handle.get(), field, nullptr, 0);
    if (length <= 0) return {};
    // The first call, made without a buffer, gives the length, and one more char holds the
    // terminator: 5 letters need 6.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    m_library->getMetadataText(m_handle.get(), field, text.data(), static_cast<int>(text.size()));
    return std::string(text.data());
}

}  // namespace orvantix
