/*
 * Wraps a picture's rows as a one-picture metafile. writeMetafile works out the raster size in 64
 * bits and passes it to writeEmf or writeWmf. Each of these checks the total size, builds its
 * fixed records as LittleEndianRecords, and writes them in file order, with writeDibRows streaming
 * the rows between the stretch record and the end record. The size fields come from the same
 * constants that fix each record's layout, so a change to a record's fields must change its
 * constant too. The first failed write ends the && chain and returns false.
 */
#include "write/metafile_writer.h"

#include "convert/dib.h"
#include "convert/little_endian.h"
#include "core/error.h"
#include "write/bmp_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvantix::imagelib {
namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kDibRgbColours = 0;
constexpr double kPixelsPerInch = 96.0;

// ---- EMF ----------------------------------------------------------------------------------
constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrStretchDibits = 81;
// Each constant must equal the bytes its builder appends, or the record sizes and fileBytes
// written into the file disagree with the data.
constexpr uint32_t kEmfHeaderBytes = 108;
constexpr uint32_t kStretchDibitsFixedBytes = 80;
constexpr uint32_t kEofBytes = 20;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

// Rounds to the nearest unit. For 96 pixels, 2540 units per inch gives 2540 hundredths of a
// millimetre, and 25.4 units per inch gives 25.4, which rounds to 25 millimetres.
int32_t lengthAt96(int32_t pixels, double unitsPerInch) {
    return static_cast<int32_t>(std::lround(pixels * unitsPerInch / kPixelsPerInch));
}

// The fields add up to kEmfHeaderBytes: type and size (8), bounds and frame (32), signature,
// version, file size and record count (16), handles and a reserved word (4), description length
// and offset (8), palette entries (4), device size in pixels and millimetres (16), pixel-format
// size, offset and OpenGL flag (12), and size in micrometres (8).
LittleEndianRecord emfHeader(int32_t width, int32_t height, uint32_t fileBytes) {
    LittleEndianRecord header;
    header.u32(kEmrHeader);
    header.u32(kEmfHeaderBytes);
    for (int32_t value : {0, 0, width - 1, height - 1})  // bounds, inclusive, in pixels
        header.i32(value);
    // frame, inclusive, in 0.01 mm
    for (int32_t value : {0, 0, lengthAt96(width, 2540.0) - 1, lengthAt96(height, 2540.0) - 1})
        header.i32(value);
    header.u32(kEmfSignature);
    header.u32(0x00010000);  // version
    header.u32(fileBytes);
    header.u32(3);  // records
    header.u16(1);  // handles: index 0 is reserved, so never less than 1
    header.u16(0);
    header.u32(0);  // description: none
    header.u32(0);
    header.u32(0);  // palette entries
    header.i32(width);  // reference device: the picture itself at 96 pixels per inch
    header.i32(height);
    // The clamp to 1 matters for a 1-pixel side: 1 × 25.4 / 96 is about 0.26, which would round to
    // a 0-millimetre device.
    header.i32(std::max(1, lengthAt96(width, 25.4)));
    header.i32(std::max(1, lengthAt96(height, 25.4)));
    header.u32(0);  // no pixel format
    header.u32(0);
    header.u32(0);  // not OpenGL
    header.i32(lengthAt96(width, 25400.0));
    header.i32(lengthAt96(height, 25400.0));
    return header;
}

// The DIB header is appended straight after the 80 fixed bytes, which matches the offsets stated
// below. The record size also counts bitsBytes, because writeEmf streams the rows right after this
// record.
LittleEndianRecord emfStretchDibits(int32_t width, int32_t height, uint32_t bitsBytes) {
    LittleEndianRecord record;
    record.u32(kEmrStretchDibits);
    record.u32(kStretchDibitsFixedBytes + static_cast<uint32_t>(kDibHeaderBytes) + bitsBytes);
    for (int32_t value : {0, 0, width - 1, height - 1})
        record.i32(value);
    for (int32_t value : {0, 0, 0, 0, width, height})  // destination x, y; source x, y, cx, cy
        record.i32(value);
    record.u32(kStretchDibitsFixedBytes);
    record.u32(static_cast<uint32_t>(kDibHeaderBytes));
    record.u32(kStretchDibitsFixedBytes + static_cast<uint32_t>(kDibHeaderBytes));
    record.u32(bitsBytes);
    record.u32(kDibRgbColours);
    record.u32(kSrcCopy);
    record.i32(width);
    record.i32(height);
    uint8_t dibHeader[kDibHeaderBytes];
    fillDibHeader(dibHeader, width, height);
    record.bytes(dibHeader, kDibHeaderBytes);
    return record;
}

// There is no palette, so the palette offset of 16 points just past the four fields before it, and
// the closing field repeats the record's 20 bytes.
LittleEndianRecord emfEof() {
    LittleEndianRecord record;
    record.u32(kEmrEof);
    record.u32(kEofBytes);
    record.u32(0);   // palette entries
    record.u32(16);  // where they would start
    record.u32(kEofBytes);
    return record;
}

// ---- WMF ----------------------------------------------------------------------------------
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kMetaSetWindowOrg = 0x020B;
constexpr uint32_t kMetaSetWindowExt = 0x020C;
constexpr uint32_t kMetaStretchDib = 0x0F43;
constexpr uint32_t kMetaEof = 0x0000;
constexpr uint32_t kWmfHeaderWords = 9;
constexpr uint32_t kStretchDibFixedBytes = 28;
constexpr int32_t kMaxWmfSide = std::numeric_limits<int16_t>::max();

// The checksum is the XOR of the ten 16-bit little-endian words appended before it, so it must be
// computed after every other field and appended last, giving 22 bytes.
LittleEndianRecord placeableHeader(int32_t width, int32_t height) {
    LittleEndianRecord header;
    header.u32(kPlaceableKey);
    header.u16(0);  // handle
    for (int32_t value : {0, 0, width, height})  // bounding box in logical units
        header.i16(value);
    header.u16(static_cast<uint32_t>(kPixelsPerInch));  // logical units per inch
    header.u32(0);
    uint32_t checksum = 0;
    for (std::size_t i = 0; i + 1 < header.size(); i += 2)
        checksum ^= header.data()[i] | (header.data()[i + 1] << 8);
    header.u16(checksum);
    return header;
}

LittleEndianRecord wmfHeader(uint32_t metafileWords, uint32_t largestRecordWords) {
    LittleEndianRecord header;
    header.u16(1);  // memory metafile: the type every WMF file carries
    header.u16(kWmfHeaderWords);
    header.u16(0x0300);
    header.u32(metafileWords);
    header.u16(0);  // objects
    header.u32(largestRecordWords);
    header.u16(0);
    return header;
}

// Each such record is 5 words: a 2-word size, a 1-word function and two 16-bit arguments, which
// callers pass y (or height) first.
void wmfTwoArgumentRecord(LittleEndianRecord& records, uint32_t function, int32_t y, int32_t x) {
    records.u32(5);
    records.u16(function);
    records.i16(y);
    records.i16(x);
}

LittleEndianRecord wmfStretchDib(int32_t width, int32_t height, uint32_t recordWords) {
    LittleEndianRecord record;
    record.u32(recordWords);
    record.u16(kMetaStretchDib);
    record.u32(kSrcCopy);
    record.u16(kDibRgbColours);
    // source height, width, y, x; destination height, width, y, x
    for (int32_t value : {height, width, 0, 0, height, width, 0, 0})
        record.i16(value);
    uint8_t dibHeader[kDibHeaderBytes];
    fillDibHeader(dibHeader, width, height);
    record.bytes(dibHeader, kDibHeaderBytes);
    return record;
}

// All parts are summed in 64 bits so an oversized raster is refused before anything is written.
// For example, 1000 rows of 3000 bytes give 108 + 80 + 40 + 3,000,000 + 20 bytes.
bool writeEmf(IflDest& dest, const ImageView& rgb, uint64_t bitsBytes) {
    const uint64_t fileBytes =
        kEmfHeaderBytes + kStretchDibitsFixedBytes + kDibHeaderBytes + bitsBytes + kEofBytes;
    if (fileBytes > std::numeric_limits<uint32_t>::max())
        return fail(IFL_ERROR_TOO_LARGE, "the picture is too large for an EMF");
    const auto bits = static_cast<uint32_t>(bitsBytes);
    const LittleEndianRecord header =
        emfHeader(rgb.width, rgb.height, static_cast<uint32_t>(fileBytes));
    const LittleEndianRecord stretch = emfStretchDibits(rgb.width, rgb.height, bits);
    const LittleEndianRecord eof = emfEof();
    return writeBytes(dest, header.data().data(), header.size()) &&
           writeBytes(dest, stretch.data().data(), stretch.size()) && writeDibRows(dest, rgb) &&
           writeBytes(dest, eof.data().data(), eof.size());
}

bool writeWmf(IflDest& dest, const ImageView& rgb, uint64_t bitsBytes) {
    if (rgb.width > kMaxWmfSide || rgb.height > kMaxWmfSide)
        return fail(IFL_ERROR_UNSUPPORTED, "a WMF holds at most 32767 pixels a side");
    const uint64_t stretchWords = (kStretchDibFixedBytes + kDibHeaderBytes + bitsBytes) / 2;
    // The sum counts the 9 header words, the two 5-word window records, the stretch record and the
    // 3-word end record, but not the 22-byte placeable header. The stretch record is passed as the
    // largest record.
    const uint64_t metafileWords = kWmfHeaderWords + 5 + 5 + stretchWords + 3;
    if (metafileWords > std::numeric_limits<uint32_t>::max())
        return fail(IFL_ERROR_TOO_LARGE, "the picture is too large for a WMF");
    const LittleEndianRecord placeable = placeableHeader(rgb.width, rgb.height);
    const LittleEndianRecord header = wmfHeader(static_cast<uint32_t>(metafileWords),
                                                static_cast<uint32_t>(stretchWords));
    LittleEndianRecord window;
    wmfTwoArgumentRecord(window, kMetaSetWindowOrg, 0, 0);
    wmfTwoArgumentRecord(window, kMetaSetWindowExt, rgb.height, rgb.width);
    const LittleEndianRecord stretch =
        wmfStretchDib(rgb.width, rgb.height, static_cast<uint32_t>(stretchWords));
    LittleEndianRecord eof;
    eof.u32(3);
    eof.u16(kMetaEof);
    return writeBytes(dest, placeable.data().data(), placeable.size()) &&
           writeBytes(dest, header.data().data(), header.size()) &&
           writeBytes(dest, window.data().data(), window.size()) &&
           writeBytes(dest, stretch.data().data(), stretch.size()) && writeDibRows(dest, rgb) &&
           writeBytes(dest, eof.data().data(), eof.size());
}

}  // namespace

// dibRowBytes times height can exceed 32 bits, so the product is formed in 64 bits and each writer
// checks it against its own 32-bit size field.
bool writeMetafile(IflDest& dest, const ImageView& rgb, bool enhanced) {
    const uint64_t bitsBytes =
        static_cast<uint64_t>(dibRowBytes(rgb.width)) * static_cast<uint64_t>(rgb.height);
    return enhanced ? writeEmf(dest, rgb, bitsBytes) : writeWmf(dest, rgb, bitsBytes);
}

}  // namespace orvantix::imagelib
