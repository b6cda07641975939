// PBM, PGM and PPM: raw 8-bit files by our own copy (read/netpbm_raw.h), every other variant
// (plain, 1 to 16 bits) through libnetpbm's row interface over the file's bytes in memory.
// libnetpbm reports a damaged file through pm_error, which jumps back here (it would exit the
// process otherwise), and its messages go to handlers that keep the text for our error and
// never print. That state is process-wide, so one file is decoded at a time.
#include "core/error.h"
#include "read/format_readers.h"
#include "read/netpbm_raw.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <pnm.h>

namespace orvantix::imagelib {
namespace {

std::mutex g_netpbmMutex;
bool g_netpbmStarted = false;
std::array<char, 256> g_netpbmError{};  // the last pm_error text, under g_netpbmMutex

void keepErrorText(const char* text) {
    std::snprintf(g_netpbmError.data(), g_netpbmError.size(), "%s", text);
}

void dropMessage(const char*) {}

void startNetpbm() {
    if (g_netpbmStarted) return;
    pm_init("orvantix", 0);
    pm_setusererrormsgfn(keepErrorText);
    pm_setusermessagefn(dropMessage);
    g_netpbmStarted = true;
}

// What one decode owns, kept outside the frame pm_error jumps back to.
struct NetpbmDecode {
    FILE* file = nullptr;
    xel* row = nullptr;
    // Sample value to byte: round(v * 255 / maxval), halves up, exactly as netpbm scales.
    std::array<uint8_t, PNM_OVERALLMAXVAL + 1> toByte{};
};

enum class Outcome { decoded, refused, damaged };

// Only trivially destructible locals live here: pm_error may longjmp out of any libnetpbm call.
Outcome decodeRows(NetpbmDecode& decode, RgbImage& image) {
    std::jmp_buf onError;
    if (setjmp(onError) != 0) return Outcome::damaged;
    pm_setjmpbuf(&onError);

    int columns = 0;
    int rows = 0;
    xelval maxval = 0;
    int format = 0;
    pnm_readpnminit(decode.file, &columns, &rows, &maxval, &format);
    if (!checkDimensions(columns, rows) || !allocateRgbImage(image, columns, rows))
        return Outcome::refused;
    for (unsigned value = 0; value <= maxval; ++value)
        decode.toByte[value] = static_cast<uint8_t>((value * 255u + maxval / 2) / maxval);

    decode.row = pnm_allocrow(static_cast<unsigned>(columns));
    const bool colour = PNM_FORMAT_TYPE(format) == PPM_TYPE;
    for (int32_t y = 0; y < rows; ++y) {
        pnm_readpnmrow(decode.file, decode.row, columns, maxval, format);
        uint8_t* out = image.row(y);
        const xel* in = decode.row;
        if (colour) {
            for (int x = 0; x < columns; ++x, out += 3) {
                out[0] = decode.toByte[PPM_GETR(in[x])];
                out[1] = decode.toByte[PPM_GETG(in[x])];
                out[2] = decode.toByte[PPM_GETB(in[x])];
            }
        } else {
            // Grey and bilevel samples (black is 0 in a bilevel row) go to all three channels.
            for (int x = 0; x < columns; ++x, out += 3)
                out[0] = out[1] = out[2] = decode.toByte[PNM_GET1(in[x])];
        }
    }
    return Outcome::decoded;
}

}  // namespace

bool readNetpbm(std::span<const uint8_t> content, const char* kind, RgbImage& image) {
    const RawNetpbm raw = readRawNetpbm(content, kind, image);
    if (raw != RawNetpbm::otherVariant) return raw == RawNetpbm::decoded;
    std::lock_guard lock(g_netpbmMutex);
    startNetpbm();
    NetpbmDecode decode;
    decode.file = fmemopen(const_cast<uint8_t*>(content.data()), content.size(), "rb");
    if (decode.file == nullptr)
        return fail(IFL_ERROR_MEMORY, "not enough memory to start the picture reader");
    g_netpbmError[0] = '\0';
    const Outcome outcome = decodeRows(decode, image);
    pm_setjmpbuf(nullptr);
    if (decode.row != nullptr) pnm_freerow(decode.row);
    std::fclose(decode.file);
    if (outcome == Outcome::decoded) return true;
    image = RgbImage{};
    if (outcome == Outcome::refused) return false;
    return fail(IFL_ERROR_CORRUPT, std::string("the ") + kind + " file is damaged: " +
                                       (g_netpbmError[0] != '\0' ? g_netpbmError.data()
                                                                 : "unreadable header or pixels"));
}

}  // namespace orvantix::imagelib
