// Helpers shared by the reading tests: pictures, temporary folders, external tools, and
// reading through the library's C entry points.
#pragma once

#include <orvantix/ifl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvantix::imagelib::readtest {

namespace fs = std::filesystem;

struct Rgb {
    uint8_t r, g, b;
};

/// A picture in the working layout, owned by the test.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;

    Rgb at(int32_t x, int32_t y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

/// Twelve colours, none equal to another under a swap of channels or a grey conversion, so a
/// block in the wrong place or with its channels swapped always shows.
inline constexpr std::array<Rgb, 12> kBlockColours{{{255, 0, 0},   {0, 160, 0},   {0, 0, 255},
                                                    {255, 255, 0}, {0, 255, 255}, {255, 0, 255},
                                                    {255, 255, 255}, {0, 0, 0},   {128, 64, 0},
                                                    {0, 128, 192}, {96, 0, 160},  {160, 160, 160}}};

/// Four columns and three rows of blocks in kBlockColours order, left to right, top to
/// bottom: flips, mirrors, transposes and channel swaps all change some block.
using BlockColours = std::array<Rgb, 12>;

/// Twelve grey levels for grey formats, in an order no flip or mirror keeps.
inline constexpr BlockColours kGreyBlocks{{{0, 0, 0},       {200, 200, 200}, {40, 40, 40},
                                           {160, 160, 160}, {80, 80, 80},    {255, 255, 255},
                                           {120, 120, 120}, {20, 20, 20},    {220, 220, 220},
                                           {60, 60, 60},    {180, 180, 180}, {100, 100, 100}}};

/// Black and white blocks for bilevel formats: no row or column reads the same reversed in
/// every row, and the top and bottom rows differ.
inline constexpr BlockColours kBilevelBlocks{{{0, 0, 0},       {255, 255, 255}, {255, 255, 255},
                                              {0, 0, 0},       {255, 255, 255}, {0, 0, 0},
                                              {0, 0, 0},       {0, 0, 0},       {255, 255, 255},
                                              {255, 255, 255}, {0, 0, 0},       {255, 255, 255}}};

inline Rgb blockColour(int32_t x, int32_t y, int32_t width, int32_t height,
                       const BlockColours& colours = kBlockColours) {
    const int64_t column = int64_t{x} * 4 / width;
    const int64_t row = int64_t{y} * 3 / height;
    return colours[static_cast<std::size_t>(row * 4 + column)];
}

inline Picture blockPattern(int32_t width, int32_t height,
                            const BlockColours& colours = kBlockColours) {
    Picture picture{width, height, {}};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const Rgb c = blockColour(x, y, width, height, colours);
            picture.rgb.insert(picture.rgb.end(), {c.r, c.g, c.b});
        }
    return picture;
}

/// The largest channel difference at the centre of every block between `picture` and the
/// block pattern of the same size (255 when the sizes differ).
inline int blockCentreError(const Picture& picture, const BlockColours& colours = kBlockColours) {
    if (picture.width < 4 || picture.height < 3) return 255;
    int worst = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const int32_t x = static_cast<int32_t>((2 * column + 1) * int64_t{picture.width} / 8);
            const int32_t y = static_cast<int32_t>((2 * row + 1) * int64_t{picture.height} / 6);
            const Rgb want = colours[static_cast<std::size_t>(row * 4 + column)];
            const Rgb got = picture.at(x, y);
            worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g),
                              std::abs(got.b - want.b)});
        }
    return worst;
}

/// The largest channel difference over all pixels (255 when the sizes differ).
inline int maxDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return 255;
    int worst = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        worst = std::max(worst, std::abs(int{a.rgb[i]} - int{b.rgb[i]}));
    return worst;
}

/// What reading a file through the C entry points gave.
struct ReadOutcome {
    int type = IFL_TYPE_UNKNOWN;
    bool ok = false;
    int error = IFL_OK;
    std::string message;
    Picture picture;
};

/// Open, guess the type, rewind, read, close: the road the program takes.
inline ReadOutcome readThroughLibrary(const fs::path& path) {
    ReadOutcome outcome;
    char message[512] = "";
    const std::string name = path.string();
    IflSource* source = IFL_OpenFileSource(name.c_str(), static_cast<int>(name.size() + 1));
    if (source == nullptr) {
        outcome.error = IFL_GetLastError(message, sizeof message);
        outcome.message = message;
        return outcome;
    }
    outcome.type = IFL_GuessFileType(source);
    int32_t width = -1;
    int32_t height = -1;
    uint8_t* pixels = nullptr;
    if (IFL_Seek(source, 0, SEEK_SET) == 0) pixels = IFL_ReadImage(source, &width, &height, 0, 0);
    outcome.error = IFL_GetLastError(message, sizeof message);
    outcome.message = message;
    IFL_CloseSource(source);
    if (pixels == nullptr) {
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        return outcome;
    }
    outcome.ok = true;
    outcome.picture.width = width;
    outcome.picture.height = height;
    outcome.picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
    std::free(pixels);
    return outcome;
}

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvantix-read-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path operator/(const std::string& name) const { return m_path / name; }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

inline std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Writes a binary PPM (P6) of the picture.
inline void writePpm(const fs::path& path, const Picture& picture) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()),
              static_cast<std::streamsize>(picture.rgb.size()));
}

/// Runs a shell command (external converters); true when it exited with 0.
inline bool run(const std::string& command) {
    return std::system(("(" + command + ") 2>/dev/null").c_str()) == 0;
}

/// ImageMagick's own convert (not a wrapper that may come first in PATH).
inline std::string imageMagick() { return "/usr/bin/convert"; }

inline std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

/// Little-endian byte writer for metafiles built by hand.
class Bytes {
public:
    Bytes& u8(uint32_t v) { m_data.push_back(static_cast<uint8_t>(v)); return *this; }
    Bytes& u16(uint32_t v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& append(const std::vector<uint8_t>& more) {
        m_data.insert(m_data.end(), more.begin(), more.end());
        return *this;
    }
    std::size_t size() const { return m_data.size(); }
    const std::vector<uint8_t>& data() const { return m_data; }
    void patch32(std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) m_data[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    std::vector<uint8_t> m_data;
};

/// A JPEG with an APP1 Exif segment whose first IFD holds the orientation tag (after another
/// entry), inserted right after the start-of-image marker.
inline std::vector<uint8_t> withExifOrientation(std::vector<uint8_t> jpeg, int orientation,
                                         bool bigEndian) {
    const int before = 1;
    std::vector<uint8_t> tiff;
    auto put16 = [&](uint32_t v) {
        if (bigEndian) tiff.insert(tiff.end(), {uint8_t(v >> 8), uint8_t(v)});
        else tiff.insert(tiff.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto put32 = [&](uint32_t v) {
        if (bigEndian) { put16(v >> 16); put16(v & 0xFFFF); }
        else { put16(v & 0xFFFF); put16(v >> 16); }
    };
    tiff.insert(tiff.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'}
                                      : std::initializer_list<uint8_t>{'I', 'I'});
    put16(42);
    put32(8);
    put16(static_cast<uint32_t>(before + 1));
    for (int i = 0; i < before; ++i) {  // ImageDescription-like entries that are not it
        put16(0x010E); put16(2); put32(4); put32(0);
    }
    put16(0x0112); put16(3); put32(1); put16(static_cast<uint32_t>(orientation)); put16(0);
    put32(0);
    std::vector<uint8_t> segment{0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    const std::size_t length = segment.size() - 2;
    segment[2] = static_cast<uint8_t>(length >> 8);
    segment[3] = static_cast<uint8_t>(length);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

/// A BITMAPINFOHEADER and bottom-up 24-bit rows (4-byte aligned) of the picture.
inline std::vector<uint8_t> dib24Header(const Picture& p) {
    Bytes h;
    h.u32(40).u32(static_cast<uint32_t>(p.width)).u32(static_cast<uint32_t>(p.height)).u16(1).u16(24);
    h.u32(0).u32(0).u32(2835).u32(2835).u32(0).u32(0);
    return h.data();
}

inline std::vector<uint8_t> dib24Rows(const Picture& p) {
    const std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> rows(stride * p.height, 0);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const Rgb c = p.at(x, y);
            uint8_t* out = rows.data() + stride * (p.height - 1 - y) + 3 * x;
            out[0] = c.b;
            out[1] = c.g;
            out[2] = c.r;
        }
    return rows;
}

/// An EMF as bitmap-to-metafile writers make it: header with inclusive pixel bounds, one
/// EMR_STRETCHDIBITS of a 24-bit DIB drawn over the whole bounds, EMR_EOF.
inline std::vector<uint8_t> emfWithOneBitmap(const Picture& p) {
    const auto header = dib24Header(p);
    const auto rows = dib24Rows(p);
    Bytes f;
    f.u32(1).u32(88).u32(0).u32(0).u32(p.width - 1).u32(p.height - 1);  // type, size, bounds
    f.u32(0).u32(0).u32(p.width * 26).u32(p.height * 26);                // frame (0.01 mm)
    f.u32(0x464D4520).u32(0x10000).u32(0).u32(3).u16(1).u16(0);          // signature .. handles
    f.u32(0).u32(0).u32(0).u32(p.width).u32(p.height).u32(p.width / 4 + 1).u32(p.height / 4 + 1);
    const uint32_t fixed = 80;
    f.u32(81).u32(fixed + static_cast<uint32_t>(header.size() + rows.size()));
    f.u32(0).u32(0).u32(p.width - 1).u32(p.height - 1);  // bounds
    f.u32(0).u32(0).u32(0).u32(0).u32(p.width).u32(p.height);  // xDest yDest xSrc ySrc cxSrc cySrc
    f.u32(fixed).u32(static_cast<uint32_t>(header.size()));
    f.u32(fixed + static_cast<uint32_t>(header.size())).u32(static_cast<uint32_t>(rows.size()));
    f.u32(0).u32(0x00CC0020).u32(p.width).u32(p.height);
    f.append(header).append(rows);
    f.u32(14).u32(20).u32(0).u32(16).u32(20);
    f.patch32(48, static_cast<uint32_t>(f.size()));
    return f.data();
}

/// A placeable WMF with the frame set by SETWINDOWORG/EXT and one META_STRETCHDIB of a 24-bit
/// DIB covering it, as bitmap-to-metafile writers make it.
inline std::vector<uint8_t> wmfWithOneBitmap(const Picture& p) {
    const auto header = dib24Header(p);
    const auto rows = dib24Rows(p);
    Bytes f;
    f.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(p.width).u16(p.height).u16(96).u32(0).u16(0);
    const uint32_t dibWords = static_cast<uint32_t>((header.size() + rows.size()) / 2);
    const uint32_t stretchWords = 14 + dibWords;
    f.u16(1).u16(9).u16(0x300).u32(9 + 5 + 5 + stretchWords + 3).u16(0).u32(stretchWords).u16(0);
    f.u32(5).u16(0x020B).u16(0).u16(0);
    f.u32(5).u16(0x020C).u16(p.height).u16(p.width);
    f.u32(stretchWords).u16(0x0F43).u32(0x00CC0020).u16(0);
    f.u16(p.height).u16(p.width).u16(0).u16(0).u16(p.height).u16(p.width).u16(0).u16(0);
    f.append(header).append(rows);
    f.u32(3).u16(0);
    return f.data();
}

}  // namespace orvantix::imagelib::readtest
