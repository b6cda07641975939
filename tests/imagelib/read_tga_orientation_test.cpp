// A Targa file says in its descriptor byte where its first stored pixel sits: bit 5 clear means
// the bottom row comes first (what GIMP, GraphicsMagick and netpbm write), bit 4 set means each
// row runs right to left. Every origin must read upright whatever the depth, colour kind and
// packing. The files are built here byte by byte, so no encoder's habits hide a fault.
#include "read_support.h"

#include <cstdio>

namespace orvantix::imagelib::readtest {
namespace {

constexpr int32_t kWidth = 4;
constexpr int32_t kHeight = 3;

// Row y holds entries 3y, 3y, 3y + 1, 3y + 2: three values of its own with a repeat for a run
// packet, and no row reads the same reversed, so a flip or a mirror always shows.
int entryAt(int32_t x, int32_t y) { return 3 * y + (x == 0 ? 0 : x - 1); }

// Channels of 0, 132 and 255 only, which five-bit samples (0, 16, 31) widen to exactly.
constexpr std::array<Rgb, 9> kColours{{{255, 0, 0},   {0, 255, 0},     {0, 0, 255},
                                       {255, 255, 0}, {0, 255, 255},   {255, 0, 255},
                                       {132, 0, 0},   {0, 132, 255},   {255, 255, 255}}};
constexpr std::array<uint8_t, 9> kGreys{10, 40, 70, 100, 130, 160, 190, 220, 250};

enum class Kind { TrueColour24, TrueColour32, TrueColour16, TrueColour15, Grey, Palette };

struct Layout {
    const char* name;
    Kind kind;
    uint8_t depth;      // bits per stored pixel
    uint8_t alphaBits;  // the descriptor's low nibble
};

constexpr Layout kLayouts[] = {
    {"24-bit", Kind::TrueColour24, 24, 0}, {"32-bit", Kind::TrueColour32, 32, 8},
    {"16-bit", Kind::TrueColour16, 16, 1}, {"15-bit", Kind::TrueColour15, 15, 0},
    {"grey", Kind::Grey, 8, 0},            {"palette", Kind::Palette, 8, 0},
};

struct Origin {
    const char* name;
    bool bottomFirst;  // descriptor bit 5 clear
    bool rightFirst;   // descriptor bit 4 set
};

constexpr Origin kOrigins[] = {
    {"bottom-left", true, false},
    {"top-left", false, false},
    {"bottom-right", true, true},
    {"top-right", false, true},
};

uint16_t fiveBitPixel(Rgb c, bool attribute) {
    return static_cast<uint16_t>((attribute ? 0x8000 : 0) | (c.r >> 3) << 10 | (c.g >> 3) << 5 |
                                 c.b >> 3);
}

// The stored bytes of one pixel.
std::vector<uint8_t> pixelBytes(const Layout& layout, int entry) {
    const Rgb c = kColours[static_cast<std::size_t>(entry)];
    switch (layout.kind) {
    case Kind::TrueColour24: return {c.b, c.g, c.r};
    case Kind::TrueColour32: return {c.b, c.g, c.r, 255};
    case Kind::TrueColour16:
    case Kind::TrueColour15: {
        const uint16_t v = fiveBitPixel(c, layout.kind == Kind::TrueColour16);
        return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
    }
    case Kind::Grey: return {kGreys[static_cast<std::size_t>(entry)]};
    case Kind::Palette: return {static_cast<uint8_t>(entry)};
    }
    return {};
}

// Run packets for repeats, raw packets between them, each row packed on its own.
void appendRunLengthRow(Bytes& file, const std::vector<std::vector<uint8_t>>& row) {
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i]) ++run;
        if (run > 1) {
            file.u8(0x80 | static_cast<uint32_t>(run - 1)).append(row[i]);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        while (i + raw < row.size() && !(i + raw + 1 < row.size() && row[i + raw + 1] == row[i + raw]))
            ++raw;
        file.u8(static_cast<uint32_t>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k) file.append(row[i + k]);
        i += raw;
    }
}

std::vector<uint8_t> targaFile(const Layout& layout, const Origin& origin, bool runLength) {
    const bool palette = layout.kind == Kind::Palette;
    const uint8_t baseType = palette ? 1 : layout.kind == Kind::Grey ? 3 : 2;
    Bytes file;
    file.u8(0).u8(palette ? 1 : 0).u8(baseType + (runLength ? 8 : 0));
    file.u16(0).u16(palette ? kColours.size() : 0).u8(palette ? 24 : 0);  // colour map
    file.u16(0).u16(0).u16(kWidth).u16(kHeight).u8(layout.depth);
    file.u8(layout.alphaBits | (origin.rightFirst ? 0x10 : 0) | (origin.bottomFirst ? 0 : 0x20));
    if (palette)
        for (const Rgb& c : kColours) file.u8(c.b).u8(c.g).u8(c.r);
    for (int32_t stored = 0; stored < kHeight; ++stored) {
        const int32_t y = origin.bottomFirst ? kHeight - 1 - stored : stored;
        std::vector<std::vector<uint8_t>> row;
        for (int32_t column = 0; column < kWidth; ++column)
            row.push_back(pixelBytes(layout, entryAt(origin.rightFirst ? kWidth - 1 - column : column, y)));
        if (runLength) {
            appendRunLengthRow(file, row);
        } else {
            for (const auto& pixel : row) file.append(pixel);
        }
    }
    return file.data();
}

Picture uprightPicture(const Layout& layout) {
    Picture picture{kWidth, kHeight, {}};
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const auto entry = static_cast<std::size_t>(entryAt(x, y));
            const Rgb c = layout.kind == Kind::Grey
                              ? Rgb{kGreys[entry], kGreys[entry], kGreys[entry]}
                              : kColours[entry];
            picture.rgb.insert(picture.rgb.end(), {c.r, c.g, c.b});
        }
    return picture;
}

// "rrggbb ..." per row, rows split by " / ", so a failure shows which way the picture turned.
std::string rowsText(const std::vector<uint8_t>& rgb) {
    std::string text;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (i > 0) text += i % (3 * kWidth) == 0 ? " / " : " ";
        char pixel[8];
        std::snprintf(pixel, sizeof pixel, "%02x%02x%02x", rgb[i], rgb[i + 1], rgb[i + 2]);
        text += pixel;
    }
    return text;
}

TEST(ReadTgaOrientation, EveryOriginReadsUprightInEveryLayoutWithAndWithoutRunLengths) {
    TempFolder folder;
    for (const Layout& layout : kLayouts)
        for (const Origin& origin : kOrigins)
            for (const bool runLength : {false, true}) {
                SCOPED_TRACE(std::string(layout.name) + ", " + origin.name +
                             (runLength ? ", RLE" : ", raw"));
                const fs::path file = folder / "picture.tga";
                writeBytes(file, targaFile(layout, origin, runLength));
                const Picture expected = uprightPicture(layout);

                const ReadOutcome read = readThroughLibrary(file);
                EXPECT_EQ(read.type, IFL_TYPE_TGA);
                ASSERT_TRUE(read.ok) << read.message;
                EXPECT_EQ(rowsText(read.picture.rgb), rowsText(expected.rgb));

                // netpbm does not know right-to-left rows; for the rest it confirms the file
                // holds the picture this test means.
                if (origin.rightFirst) continue;
                const fs::path decoded = folder / "netpbm.ppm";
                ASSERT_TRUE(run("tgatoppm " + quoted(file) + " | pamdepth 255 > " + quoted(decoded)));
                EXPECT_EQ(rowsText(readThroughLibrary(decoded).picture.rgb), rowsText(expected.rgb));
            }
}

// What this library writes, another decoder and this reader both show upright.
TEST(ReadTgaOrientation, WrittenFilesReadUprightHereAndInGraphicsMagick) {
    TempFolder folder;
    const Picture picture = uprightPicture(kLayouts[0]);
    const fs::path file = folder / "written.tga";
    IflDest* dest = IFL_OpenFileDest(file.c_str(), 1000, nullptr);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(IFL_WriteTGA(dest, picture.rgb.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 0, 0), 0);
    ASSERT_EQ(IFL_CloseDest(dest), 0);

    EXPECT_EQ(rowsText(readThroughLibrary(file).picture.rgb), rowsText(picture.rgb));
    const fs::path decoded = folder / "graphicsmagick.ppm";
    ASSERT_TRUE(run("gm convert " + quoted(file) + " -depth 8 ppm:" + quoted(decoded)));
    EXPECT_EQ(rowsText(readThroughLibrary(decoded).picture.rgb), rowsText(picture.rgb));
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
