// Small files that ask for unbounded work: a progressive JPEG of thousands of tiny scans, an
// EMF whose records each stretch a bitmap over a huge canvas, a WMF of many rectangles filling
// a large drawing. Each is refused with a reason, quickly, while files just within the bounds
// still read.
#include "read_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <jpeglib.h>

namespace orvantix::imagelib::readtest {
namespace {

using Clock = std::chrono::steady_clock;

// Reads through the library and says how long it took, in seconds.
ReadOutcome timedRead(const std::vector<uint8_t>& bytes, double& seconds) {
    TempFolder folder;
    writeBytes(folder / "picture", bytes);
    const auto start = Clock::now();
    ReadOutcome read = readThroughLibrary(folder / "picture");
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return read;
}

// A progressive JPEG (libjpeg's standard script) of one flat colour: its refinement scans
// are a few bytes each, yet decoding one still visits every block of the picture.
std::vector<uint8_t> flatProgressiveJpeg(int32_t width, int32_t height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int32_t x = 0; x < width; ++x) {
        row[3 * x] = 128;
        row[3 * x + 1] = 100;
        row[3 * x + 2] = 60;
    }
    for (int32_t y = 0; y < height; ++y) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// Start-of-scan markers: 0xFF 0xDA never occurs inside entropy-coded data (0xFF is stuffed).
std::vector<std::size_t> scanStarts(const std::vector<uint8_t>& jpeg) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) starts.push_back(i);
    return starts;
}

// The JPEG with its last scan (a refinement of the luminance's fine detail) repeated until
// it holds `scans` scans. Decoders only warn about a repeated refinement and decode on.
std::vector<uint8_t> withScans(const std::vector<uint8_t>& jpeg, std::size_t scans) {
    const std::vector<std::size_t> starts = scanStarts(jpeg);
    const std::vector<uint8_t> lastScan(jpeg.begin() + static_cast<std::ptrdiff_t>(starts.back()),
                                        jpeg.end() - 2);
    std::vector<uint8_t> result(jpeg.begin(), jpeg.end() - 2);
    for (std::size_t n = starts.size(); n < scans; ++n)
        result.insert(result.end(), lastScan.begin(), lastScan.end());
    result.insert(result.end(), {0xFF, 0xD9});
    return result;
}

TEST(ReadBoundedTime, ProgressiveJpegOfTooManyScansIsRefused) {
    const std::vector<uint8_t> jpeg = flatProgressiveJpeg(512, 512);
    ASSERT_LT(scanStarts(jpeg).size(), 100u);
    const struct {
        std::size_t scans;
        bool reads;
    } cases[] = {{100, true}, {101, false}, {20000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scans) + " scans");
        const std::vector<uint8_t> file = withScans(jpeg, c.scans);
        ASSERT_EQ(scanStarts(file).size(), c.scans);
        double seconds = 0;
        const ReadOutcome read = timedRead(file, seconds);
        EXPECT_EQ(read.type, IFL_TYPE_JPEG);
        EXPECT_EQ(read.ok, c.reads) << read.message;
        if (c.reads) {
            EXPECT_NEAR(read.picture.at(300, 300).r, 128, 2);
        } else {
            EXPECT_EQ(read.error, IFL_ERROR_UNSUPPORTED);
            EXPECT_NE(read.message.find("the JPEG file has more than 100 scans"), std::string::npos)
                << read.message;
        }
        // 100 passes over 4096 blocks; without the limit the 20000 scans (240 KB) took 15 s.
        EXPECT_LT(seconds, 2.0);
    }
}

struct Box {
    int32_t x, y, width, height;
};

// An EMF of `bounds` holding `records` and the end record.
std::vector<uint8_t> emf(Box bounds, const std::vector<std::vector<uint8_t>>& records) {
    Bytes f;
    f.u32(1).u32(88).u32(bounds.x).u32(bounds.y).u32(bounds.x + bounds.width - 1).u32(bounds.y + bounds.height - 1);
    f.u32(0).u32(0).u32(1000).u32(1000).u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(1).u16(0);
    f.u32(0).u32(0).u32(0).u32(1024).u32(768).u32(320).u32(240);
    for (const auto& r : records) f.append(r);
    f.u32(14).u32(20).u32(0).u32(16).u32(20);
    f.patch32(48, static_cast<uint32_t>(f.size()));
    return f.data();
}

// An EMR_STRETCHDIBITS record stretching a 2 x 2 24-bit bitmap over `dest`.
std::vector<uint8_t> stretchDibits(Box dest) {
    const Picture tiny = blockPattern(2, 2);
    const auto info = dib24Header(tiny);
    const auto bits = dib24Rows(tiny);
    const uint32_t fixed = 80;
    Bytes r;
    r.u32(81).u32(fixed + static_cast<uint32_t>(info.size() + bits.size()));
    r.u32(0).u32(0).u32(0).u32(0);
    r.u32(dest.x).u32(dest.y).u32(0).u32(0).u32(2).u32(2);
    r.u32(fixed).u32(static_cast<uint32_t>(info.size()));
    r.u32(fixed + static_cast<uint32_t>(info.size())).u32(static_cast<uint32_t>(bits.size()));
    r.u32(0).u32(0x00CC0020).u32(dest.width).u32(dest.height);
    return r.append(info).append(bits).data();
}

std::vector<uint8_t> emfOfCoveringRecords(int32_t side, int records) {
    const Box canvas{0, 0, side, side};
    return emf(canvas, std::vector<std::vector<uint8_t>>(static_cast<std::size_t>(records),
                                                         stretchDibits(canvas)));
}

TEST(ReadBoundedTime, EmfDrawingTooMuchOrDeclaringAHugeCanvasIsRefused) {
    // Only the part of a record inside the canvas counts: each of these draws the top right
    // pixel of its bitmap (blue) over a quarter of the canvas, and 30 of them stay within
    // bounds that 30 times their whole area would exceed.
    const std::vector<uint8_t> overhanging =
        emf({0, 0, 512, 512}, std::vector<std::vector<uint8_t>>(30, stretchDibits({-512, 0, 768, 768})));
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        int error;
        const char* reason;
        Rgb at100;  // the pixel at (100, 100) of a picture read
    } cases[] = {
        {"16 records covering the canvas", emfOfCoveringRecords(512, 16), IFL_OK, "", red},
        {"30 records each covering half of it", overhanging, IFL_OK, "", blue},
        {"17 records covering the canvas", emfOfCoveringRecords(512, 17), IFL_ERROR_UNSUPPORTED,
         "the EMF file's bitmap records cover its picture more than 16 times over", {}},
        {"100 records covering 4096 x 4096", emfOfCoveringRecords(4096, 100), IFL_ERROR_UNSUPPORTED,
         "the EMF file's bitmap records cover its picture more than 16 times over", {}},
        {"a 20000 x 20000 canvas in a few hundred bytes", emfOfCoveringRecords(20000, 1),
         IFL_ERROR_TOO_LARGE, "the EMF file is too small for the 20000 x 20000 picture it declares",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double seconds = 0;
        const ReadOutcome read = timedRead(c.file, seconds);
        EXPECT_EQ(read.type, IFL_TYPE_EMF);
        EXPECT_EQ(read.error, c.error) << read.message;
        EXPECT_NE(read.message.find(c.reason), std::string::npos) << read.message;
        if (read.ok) {
            const Rgb got = read.picture.at(100, 100);
            EXPECT_EQ(got.r, c.at100.r);
            EXPECT_EQ(got.g, c.at100.g);
            EXPECT_EQ(got.b, c.at100.b);
        }
        // Without the bounds every one of the 100 records stretched its bitmap over all 16.8
        // million pixels, and the 20000 x 20000 canvas took 1.2 GB.
        EXPECT_LT(seconds, 1.0);
    }
}

// A placeable WMF of width x height units at `unitsPerInch` (96: one unit, one pixel) with a
// red brush selected and `shapes` rectangles filling the frame (or, with `lines`, as many
// lines across it).
std::vector<uint8_t> wmfOfRectangles(int16_t width, int16_t height, uint16_t unitsPerInch,
                                     int shapes, bool lines = false) {
    Bytes body;
    const auto record = [&](uint16_t function, std::initializer_list<uint16_t> words) {
        body.u32(static_cast<uint32_t>(3 + words.size())).u16(function);
        for (uint16_t w : words) body.u16(w);
    };
    const auto w = static_cast<uint16_t>(width);
    const auto h = static_cast<uint16_t>(height);
    record(0x020C, {h, w});
    record(0x02FC, {0, 0x00FF, 0x0000, 0});
    record(0x012D, {0});
    for (int i = 0; i < shapes; ++i) {
        if (lines) record(0x0213, {h, w});
        else record(0x041B, {h, w, 0, 0});
    }
    record(0x0000, {});
    Bytes f;
    f.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(static_cast<uint16_t>(width));
    f.u16(static_cast<uint16_t>(height)).u16(unitsPerInch).u32(0).u16(0);
    f.u16(1).u16(9).u16(0x300).u32(static_cast<uint32_t>(9 + body.size() / 2)).u16(1).u32(7).u16(0);
    return f.append(body.data()).data();
}

TEST(ReadBoundedTime, WmfDrawingTooMuchIsRefusedBeforeRendering) {
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        int error;
        const char* reason;
    } cases[] = {
        {"10 rectangles over 200 x 200", wmfOfRectangles(200, 200, 96, 10), IFL_OK, ""},
        {"420 rectangles over 200 x 200 (16.8 million pixels of drawing)",
         wmfOfRectangles(200, 200, 96, 420), IFL_ERROR_UNSUPPORTED,
         "the WMF file's shapes fill its 200 x 200 picture 420 times over: more than 16777216 "
         "pixels of drawing"},
        {"200 rectangles over 4000 x 4000 (1000 units at 24 an inch)",
         wmfOfRectangles(1000, 1000, 24, 200), IFL_ERROR_UNSUPPORTED,
         "the WMF file's shapes fill its 4000 x 4000 picture 200 times over"},
        {"a drawing of 96000 x 96000 pixels", wmfOfRectangles(1000, 1000, 1, 1),
         IFL_ERROR_TOO_LARGE, "the WMF drawing is too large to render: 96000 x 96000 pixels"},
        {"100001 lines", wmfOfRectangles(200, 200, 96, 100001, true), IFL_ERROR_UNSUPPORTED,
         "the WMF file has more than 100000 drawing records"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double seconds = 0;
        const ReadOutcome read = timedRead(c.file, seconds);
        EXPECT_EQ(read.type, IFL_TYPE_WMF);
        EXPECT_EQ(read.error, c.error) << read.message;
        EXPECT_NE(read.message.find(c.reason), std::string::npos) << read.message;
        if (c.error == IFL_OK) {
            ASSERT_EQ(read.picture.width, 200);
            EXPECT_EQ(read.picture.at(100, 100).r, 255);
            EXPECT_EQ(read.picture.at(100, 100).g, 0);
        }
        // Without the bound, 10 rectangles over 4000 x 4000 took 25 s to render.
        EXPECT_LT(seconds, 1.0);
    }
}

}  // namespace
}  // namespace orvantix::imagelib::readtest

namespace orvantix::imagelib::readtest {
namespace {

// A good progressive JPEG read with too little memory left for its coefficients is reported
// as a shortage of memory, not as a damaged file.
TEST(ReadShortOfMemory, GoodJpegSaysNotEnoughMemory) {
    const std::vector<uint8_t> jpeg = flatProgressiveJpeg(3000, 3000);
    TempFolder folder;
    writeBytes(folder / "picture.jpg", jpeg);
    const auto readShortOfMemory = [&]() -> int {
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        // Room for the 27 MB of pixels, not for the 27 MB of coefficients besides.
        const rlim_t bound =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (40 << 20);
        const rlimit limit{bound, bound};
        if (setrlimit(RLIMIT_AS, &limit) != 0) return 100;
        const ReadOutcome read = readThroughLibrary(folder / "picture.jpg");
        if (read.ok) return 1;
        if (read.error != IFL_ERROR_MEMORY) return 2;
        return read.message.find("damaged") == std::string::npos ? 0 : 3;
    };
    EXPECT_EXIT(std::_Exit(readShortOfMemory()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
