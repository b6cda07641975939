// Metafiles: EMF bitmap records are drawn into the header's bounds; a WMF that is one
// bitmap record filling its frame reads pixel for pixel; other WMF drawings are rendered;
// drawing-only EMF files and broken records give clear errors.
#include "read_support.h"

namespace orvantix::imagelib::readtest {
namespace {

// A rectangle given by its origin and size; the width may be negative, and the mirrored case
// relies on that with {8, 0, -8, 6}.
struct Box {
    int32_t x, y, width, height;
};

// An EMR_STRETCHDIBITS record drawing `source` (all of it) into `dest`.
std::vector<uint8_t> stretchDibits(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits,
                                   Box dest, Box source, uint32_t usage = 0) {
    // Size of the record's fixed part: the type and size words, the 16-byte bounds, destination
    // origin, source rectangle, the two offset and size pairs, usage, raster operation and
    // destination size come to 80 bytes. The offsets below count from the start of the record, so
    // the bitmap header sits at 80 and the bits straight after it.
    const uint32_t fixed = 80;
    Bytes r;
    // The size word covers the fixed part, the bitmap header and the bits. A 56-byte palette
    // header with 8 bytes of rows gives 144.
    r.u32(81).u32(fixed + static_cast<uint32_t>(info.size() + bits.size()));
    // The record's own bounds rectangle stays zero.
    r.u32(0).u32(0).u32(0).u32(0);
    // `dest` is split. Its origin goes here, but its width and height go last in the record, after
    // usage and the raster operation.
    r.u32(dest.x).u32(dest.y).u32(source.x).u32(source.y).u32(source.width).u32(source.height);
    r.u32(fixed).u32(static_cast<uint32_t>(info.size()));
    // The bits follow the header with no gap. Offset 60 in the record is this size word, which the
    // bits-past-record case overwrites.
    r.u32(fixed + static_cast<uint32_t>(info.size())).u32(static_cast<uint32_t>(bits.size()));
    // A usage of 0 means the DIB holds colours; the palette-index case passes 1 and must be
    // refused.
    r.u32(usage).u32(0x00CC0020).u32(dest.width).u32(dest.height);
    return r.append(info).append(bits).data();
}

// A record of `type` whose size is 8 bytes of header plus 4 per value. For example, record(14, {0,
// 16, 20}) is 20 bytes long.
std::vector<uint8_t> record(uint32_t type, std::initializer_list<uint32_t> values) {
    Bytes r;
    r.u32(type).u32(static_cast<uint32_t>(8 + 4 * values.size()));
    for (uint32_t v : values) r.u32(v);
    return r.data();
}

// Builds an 88-byte header, appends the records and, unless `withEof` is false, an end record. The
// header's byte count is filled in only once everything has been appended.
std::vector<uint8_t> emf(Box bounds, const std::vector<std::vector<uint8_t>>& records, bool withEof = true) {
    Bytes f;
    // The bounds are stored inclusive, as right = x + width - 1. {100, 50, 20, 10} becomes 100,
    // 50, 119, 59, and a zero width gives a right edge left of the left edge, which the no-pixels
    // case needs.
    f.u32(1).u32(88).u32(bounds.x).u32(bounds.y).u32(bounds.x + bounds.width - 1).u32(bounds.y + bounds.height - 1);
    // The frame comes first, then the signature and version words. The byte count at offset 48 and
    // the record count are written as 0, followed by a handle count of 1 and a reserved half-word.
    f.u32(0).u32(0).u32(1000).u32(1000).u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(1).u16(0);
    // Description count and offset, palette entries, then device size in pixels and in
    // millimetres, bringing the header to 88 bytes.
    f.u32(0).u32(0).u32(0).u32(1024).u32(768).u32(320).u32(240);
    for (const auto& r : records) f.append(r);
    // Leaving this record out gives the no-end-record case, which must read as corrupt.
    if (withEof) f.append(record(14, {0, 16, 20}));
    // Patched last so that the count at offset 48 includes the end record.
    f.patch32(48, static_cast<uint32_t>(f.size()));
    return f.data();
}

// An 8-bit DIB with a four-colour table, top-down when `topDown`.
std::vector<uint8_t> paletteInfo(int32_t width, int32_t height, bool topDown) {
    Bytes h;
    // A negative height marks the rows as stored top-down. The 40-byte header has 1 plane and 8
    // bits per pixel.
    h.u32(40).u32(width).u32(topDown ? static_cast<uint32_t>(-height) : height).u16(1).u16(8);
    // The compression word lands at offset 16, which the run-length case overwrites. The colour
    // count of 4 matches the table below.
    h.u32(0).u32(0).u32(0).u32(0).u32(4).u32(0);
    // blue-green-red-reserved entries: red, green, blue, black
    h.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0);
    // 40 header bytes plus 16 bytes of colour table give 56 bytes.
    return h.data();
}

// The file is named without an extension, so the type each test checks has to come from the bytes.
ReadOutcome readBytes(const std::vector<uint8_t>& bytes) {
    TempFolder folder;
    writeBytes(folder / "picture", bytes);
    return readThroughLibrary(folder / "picture");
}

// Three bytes per pixel, all 255, so anything not drawn compares as white.
Picture whiteCanvas(int32_t width, int32_t height) {
    return Picture{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3, 255)};
}

// Fills `box` with no clipping, so the box must lie inside the picture.
void paint(Picture& p, Box box, Rgb c) {
    for (int32_t y = box.y; y < box.y + box.height; ++y)
        for (int32_t x = box.x; x < box.x + box.width; ++x) {
            // Rows run top to bottom at 3 bytes per pixel, so pixel (x, y) starts at (y * width +
            // x) * 3.
            uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
}

TEST(ReadEmf, BitmapRecordsAreDrawnWhereTheyBelong) {
    const Picture pattern = blockPattern(8, 6);
    const auto info = dib24Header(pattern);
    const auto rows = dib24Rows(pattern);
    // A 2 x 1 palette bitmap, rows: red green / (second row) blue black, stored either way.
    const std::vector<uint8_t> bottomUpRows{2, 3, 0, 0, 0, 1, 0, 0};  // bottom row first
    const std::vector<uint8_t> topDownRows{0, 1, 0, 0, 2, 3, 0, 0};

    // The bounds start at (100, 50) and the bitmap at (105, 52), so it lands at (5, 2) on a 20 x
    // 10 white canvas.
    Picture offset = whiteCanvas(20, 10);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) paint(offset, {5 + x, 2 + y, 1, 1}, pattern.at(x, y));
    // Every source pixel covers a 2 x 2 block, so output (x, y) takes pattern (x / 2, y / 2).
    Picture doubled = whiteCanvas(16, 12);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x) paint(doubled, {x, y, 1, 1}, pattern.at(x / 2, y / 2));
    // The 2 x 2 palette bitmap drawn into 4 x 4 makes each of its pixels a 2 x 2 quadrant,
    // whichever row order it was stored in.
    Picture quads = whiteCanvas(4, 4);
    paint(quads, {0, 0, 2, 2}, {255, 0, 0});
    paint(quads, {2, 0, 2, 2}, {0, 255, 0});
    paint(quads, {0, 2, 2, 2}, {0, 0, 255});
    paint(quads, {2, 2, 2, 2}, {0, 0, 0});
    // A destination starting at x = 8 with width -8 flips the picture left to right, so column x
    // shows source column 7 - x.
    Picture mirrored = whiteCanvas(8, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) paint(mirrored, {x, y, 1, 1}, pattern.at(7 - x, y));

    // The two "doubled" cases reach the same 16 x 12 result differently. One stretches the bitmap
    // directly; the other draws it at 8 x 6 and relies on the records before it to scale it.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        Picture expected;
    } cases[] = {
        {"offset inside larger bounds not starting at 0",
         emf({100, 50, 20, 10}, {stretchDibits(info, rows, {105, 52, 8, 6}, {0, 0, 8, 6})}), offset},
        {"stretched twice its size",
         emf({0, 0, 16, 12}, {stretchDibits(info, rows, {0, 0, 16, 12}, {0, 0, 8, 6})}), doubled},
        {"through an anisotropic page transform",
         emf({0, 0, 16, 12}, {record(17, {8}), record(9, {8, 6}), record(11, {16, 12}),
                              stretchDibits(info, rows, {0, 0, 8, 6}, {0, 0, 8, 6})}),
         doubled},
        {"mirrored by a negative width",
         emf({0, 0, 8, 6}, {stretchDibits(info, rows, {8, 0, -8, 6}, {0, 0, 8, 6})}), mirrored},
        {"bottom-up palette bitmap",
         emf({0, 0, 4, 4}, {stretchDibits(paletteInfo(2, 2, false), bottomUpRows, {0, 0, 4, 4}, {0, 0, 2, 2})}),
         quads},
        {"top-down palette bitmap",
         emf({0, 0, 4, 4}, {stretchDibits(paletteInfo(2, 2, true), topDownRows, {0, 0, 4, 4}, {0, 0, 2, 2})}),
         quads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = readBytes(c.file);
        // Checked before the success assertion so that a misdetected type is still reported when
        // reading fails.
        EXPECT_EQ(read.type, IFL_TYPE_EMF);
        ASSERT_TRUE(read.ok) << read.message;
        // A difference of 0 demands exact pixels, with no tolerance for filtering.
        EXPECT_EQ(maxDifference(read.picture, c.expected), 0);
    }
}

TEST(ReadEmf, WhatCannotBeReadSaysWhy) {
    const Picture pattern = blockPattern(8, 6);
    const auto info = dib24Header(pattern);
    const auto rows = dib24Rows(pattern);
    std::vector<uint8_t> rle = paletteInfo(2, 2, false);
    rle[16] = 1;  // BI_RLE8
    std::vector<uint8_t> recordPastEnd = emf({0, 0, 8, 6}, {stretchDibits(info, rows, {0, 0, 8, 6}, {0, 0, 8, 6})});
    // The record begins right after the 88-byte header and its size word is at record offset 4.
    // This overwrites the size's low byte.
    recordPastEnd[88 + 4] = 0xF0;  // the bitmap record claims more bytes than the file has
    std::vector<uint8_t> bitsPastRecord = emf({0, 0, 8, 6}, {stretchDibits(info, rows, {0, 0, 8, 6}, {0, 0, 8, 6})});
    // Offset 60 in the record is the bits-size word from stretchDibits; only its low byte changes.
    bitsPastRecord[88 + 60] = 0xFF;  // cbBitsSrc beyond the record
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        // Every case must fail with this code and a non-empty message, while still being detected
        // as EMF.
        int error;
    } cases[] = {
        {"drawing only: a rectangle", emf({0, 0, 8, 6}, {record(43, {1, 1, 5, 5})}), IFL_ERROR_UNSUPPORTED},
        {"empty: header and end only", emf({0, 0, 8, 6}, {}), IFL_ERROR_UNSUPPORTED},
        {"run-length bitmap",
         emf({0, 0, 4, 4}, {stretchDibits(rle, {0, 0, 0, 1}, {0, 0, 4, 4}, {0, 0, 2, 2})}), IFL_ERROR_UNSUPPORTED},
        {"palette-index colours",
         emf({0, 0, 8, 6}, {stretchDibits(info, rows, {0, 0, 8, 6}, {0, 0, 8, 6}, 1)}), IFL_ERROR_UNSUPPORTED},
        {"rotated world transform",
         emf({0, 0, 8, 6}, {record(35, {0, 0x3F800000, 0xBF800000, 0, 0, 0}),
                            stretchDibits(info, rows, {0, 0, 8, 6}, {0, 0, 8, 6})}),
         IFL_ERROR_UNSUPPORTED},
        {"no end record", emf({0, 0, 8, 6}, {stretchDibits(info, rows, {0, 0, 8, 6}, {0, 0, 8, 6})}, false),
         IFL_ERROR_CORRUPT},
        {"record past the end of the file", recordPastEnd, IFL_ERROR_CORRUPT},
        {"bitmap past the end of its record", bitsPastRecord, IFL_ERROR_CORRUPT},
        {"bounds of no pixels", emf({0, 0, 0, 6}, {stretchDibits(info, rows, {0, 0, 8, 6}, {0, 0, 8, 6})}),
         IFL_ERROR_TOO_LARGE},
        {"bounds of absurd size",
         emf({0, 0, 2000000000, 2000000000}, {stretchDibits(info, rows, {0, 0, 8, 6}, {0, 0, 8, 6})}),
         IFL_ERROR_TOO_LARGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = readBytes(c.file);
        EXPECT_EQ(read.type, IFL_TYPE_EMF);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, c.error) << read.message;
        EXPECT_FALSE(read.message.empty());
    }
}

// A placeable WMF of 40 x 30 units holding `records` after the header.
std::vector<uint8_t> wmf(const std::vector<std::vector<uint8_t>>& records) {
    // The first 22 bytes form the placeable header: key, handle, a bounding box of 0, 0, 40, 30,
    // 96 units per inch, a reserved word and a checksum left zero. An 18-byte standard header of 9
    // words follows.
    Bytes f;
    f.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(40).u16(30).u16(96).u32(0).u16(0);
    f.u16(1).u16(9).u16(0x300).u32(0).u16(1).u32(0).u16(0);
    // 3 is the size in words of the closing record, so the largest record is never reported
    // smaller than that.
    uint32_t largest = 3;
    for (const auto& r : records) {
        f.append(r);
        // Sizes are counted in 16-bit words, so a record's byte length is halved.
        largest = std::max<uint32_t>(largest, static_cast<uint32_t>(r.size() / 2));
    }
    // The closing record: a size of 3 words and function 0.
    f.u32(3).u16(0);
    // Counts every word from the standard header onward, including the closing record, but not the
    // 22-byte placeable header.
    f.patch32(22 + 6, static_cast<uint32_t>((f.size() - 22) / 2));  // metafile size in words
    f.patch32(22 + 12, largest);
    return f.data();
}

// The size word counts the 4-byte size and the 2-byte function as 3 words, plus one per parameter.
std::vector<uint8_t> wmfRecord(uint16_t function, std::initializer_list<uint16_t> words) {
    Bytes r;
    r.u32(static_cast<uint32_t>(3 + words.size())).u16(function);
    for (uint16_t w : words) r.u16(w);
    return r.data();
}

TEST(ReadWmf, OtherDrawingsAreRenderedAndBrokenFilesRefused) {
    // A solid red brush, selected, filling the right half of the frame.
    const auto drawing = wmf({wmfRecord(0x020C, {30, 40}), wmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0}),
                              wmfRecord(0x012D, {0}), wmfRecord(0x041B, {30, 40, 0, 20})});
    const ReadOutcome rendered = readBytes(drawing);
    EXPECT_EQ(rendered.type, IFL_TYPE_WMF);
    ASSERT_TRUE(rendered.ok) << rendered.message;
    // 96 units per inch: one unit to one pixel.
    ASSERT_EQ(rendered.picture.width, 40);
    ASSERT_EQ(rendered.picture.height, 30);
    // (30, 15) lies in the right half of the 40 x 30 frame. The loose bounds on red and green
    // allow for the renderer's own colour handling.
    const Rgb inside = rendered.picture.at(30, 15);
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.g, 60);

    // Sound records, impossible drawing: the renderer refuses it, and says so only to us.
    const auto badObject = wmf({wmfRecord(0x020C, {30, 40}), wmfRecord(0x012D, {7}),
                                wmfRecord(0x041B, {30, 40, 0, 20})});
    // Anything the renderer prints would land on stderr; the test requires it to stay empty, so
    // the refusal reaches the caller only through the outcome.
    testing::internal::CaptureStderr();
    const ReadOutcome refused = readBytes(badObject);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(refused.error, IFL_ERROR_CORRUPT) << refused.message;

    std::vector<uint8_t> truncated = wmfWithOneBitmap(blockPattern(8, 6));
    truncated.resize(truncated.size() - 20);
    std::vector<uint8_t> recordTooShort = wmfWithOneBitmap(blockPattern(8, 6));
    // The first record starts after the 22-byte placeable header and the 18-byte standard header;
    // this sets the low byte of its size word.
    recordTooShort[22 + 18] = 2;  // a record of two words cannot hold its own header
    for (const auto& [name, bytes] : {std::pair{"truncated", truncated}, std::pair{"record shorter than its header", recordTooShort}}) {
        SCOPED_TRACE(name);
        const ReadOutcome read = readBytes(bytes);
        EXPECT_EQ(read.type, IFL_TYPE_WMF);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, IFL_ERROR_CORRUPT) << read.message;
    }
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
