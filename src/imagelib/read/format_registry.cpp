#include "read/format_registry.h"

#include "core/error.h"
#include "read/format_readers.h"
#include "read/sniffers.h"

#include <array>

namespace orvantix::imagelib {
namespace {

using Bytes = std::span<const uint8_t>;

const std::array kReaders{
    FormatReader{IFL_TYPE_PNG, "PNG", looksLikePng, readPng},
    FormatReader{IFL_TYPE_JPEG, "JPEG", looksLikeJpeg, readJpeg},
    FormatReader{IFL_TYPE_GIF, "GIF", looksLikeGif, readGif},
    FormatReader{IFL_TYPE_TIFF, "TIFF", looksLikeTiff, readTiff},
    FormatReader{IFL_TYPE_BMP, "BMP", looksLikeBmp,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "BMP", i); }},
    FormatReader{IFL_TYPE_PSD, "PSD", looksLikePsd,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "PSD", i); }},
    FormatReader{IFL_TYPE_EMF, "EMF", looksLikeEmf, readEmf},
    FormatReader{IFL_TYPE_WMF, "WMF", looksLikeWmf, readWmf},
    FormatReader{IFL_TYPE_PCD, "PCD", looksLikePcd,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "PCD", i); }},
    FormatReader{IFL_TYPE_PCX, "PCX", looksLikePcx,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "PCX", i); }},
    FormatReader{IFL_TYPE_PBM, "PBM", [](Bytes c) { return looksLikeNetpbm(c, '1', '4'); },
                 [](Bytes c, RgbImage& i) { return readNetpbm(c, "PBM", i); }},
    FormatReader{IFL_TYPE_PGM, "PGM", [](Bytes c) { return looksLikeNetpbm(c, '2', '5'); },
                 [](Bytes c, RgbImage& i) { return readNetpbm(c, "PGM", i); }},
    FormatReader{IFL_TYPE_PPM, "PPM", [](Bytes c) { return looksLikeNetpbm(c, '3', '6'); },
                 [](Bytes c, RgbImage& i) { return readNetpbm(c, "PPM", i); }},
    FormatReader{IFL_TYPE_WBMP, "WBMP", looksLikeWbmp,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "WBMP", i); }},
    FormatReader{IFL_TYPE_TGA, "TGA", looksLikeTga,
                 [](Bytes c, RgbImage& i) { return readWithMagick(c, "TGA", i); }},
};

}  // namespace

std::span<const FormatReader> formatReaders() { return kReaders; }

const FormatReader* findFormatReader(std::span<const uint8_t> content) {
    for (const FormatReader& reader : kReaders)
        if (reader.sniff(content)) return &reader;
    return nullptr;
}

bool readAnyFormat(std::span<const uint8_t> content, RgbImage& image) {
    const FormatReader* reader = findFormatReader(content);
    if (reader == nullptr)
        return fail(IFL_ERROR_FORMAT, content.empty()
                                          ? "the file is empty"
                                          : "the file is not a picture of a supported type");
    return reader->read(content, image);
}

}  // namespace orvantix::imagelib
