#pragma once

#include <cstdint>
#include <span>

namespace orvantix::imagelib {

// Content tests, one per format: each looks only at the bytes, never at a file name, and
// touches nothing outside `content`. The weak ones (WBMP, TGA) check the whole header for
// consistency, since those formats carry no signature.
bool looksLikePng(std::span<const uint8_t> content);
bool looksLikeJpeg(std::span<const uint8_t> content);
bool looksLikeGif(std::span<const uint8_t> content);
bool looksLikeTiff(std::span<const uint8_t> content);
bool looksLikeBmp(std::span<const uint8_t> content);
bool looksLikePsd(std::span<const uint8_t> content);
bool looksLikeEmf(std::span<const uint8_t> content);
bool looksLikeWmf(std::span<const uint8_t> content);
bool looksLikePcd(std::span<const uint8_t> content);
bool looksLikePcx(std::span<const uint8_t> content);
/// The netpbm magic "P" + plainDigit (text) or rawDigit (binary): 1/4 PBM, 2/5 PGM, 3/6 PPM.
bool looksLikeNetpbm(std::span<const uint8_t> content, char plainDigit, char rawDigit);
bool looksLikeWbmp(std::span<const uint8_t> content);
bool looksLikeTga(std::span<const uint8_t> content);

}  // namespace orvantix::imagelib
