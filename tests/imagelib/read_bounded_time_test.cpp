// Small files that ask for unbounded work: a progressive JPEG of thousands of tiny scans.
// Each is refused with a reason, quickly, while files just within the bounds still read.
#include "read_support.h"

#include <chrono>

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
    ASSERT_LT(scanStarts(jpeg).size(), 500u);
    const struct {
        std::size_t scans;
        bool reads;
    } cases[] = {{500, true}, {501, false}, {20000, false}};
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
            EXPECT_NE(read.message.find("the JPEG file has more than 500 scans"), std::string::npos)
                << read.message;
        }
        // 500 passes over 4096 blocks; without the limit the 20000 scans (240 KB) took 15 s.
        EXPECT_LT(seconds, 2.0);
    }
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
