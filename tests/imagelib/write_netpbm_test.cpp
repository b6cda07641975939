// The PNM writer's own layout decisions, read back by netpbm's pnmtoplainpnm: rows taken from
// buffers whose rows are longer than the pixels (the padding must never reach the file), and
// bilevel packing where only 0 is black and widths leave a partial last byte.
#include <orvantix/ifl.h>

#include "support/command_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orvantix::test::runCommand;

struct Decoded {
    std::string magic;
    int width = 0;
    int height = 0;
    std::vector<int> samples;
};

// Plain netpbm text: P1 runs its digits together, P2 and P3 separate them and state a maxval.
Decoded decodePlain(const std::string& text) {
    std::istringstream in(text);
    Decoded decoded;
    in >> decoded.magic >> decoded.width >> decoded.height;
    if (decoded.magic == "P1") {
        char digit;
        while (in >> digit)
            decoded.samples.push_back(digit - '0');
        return decoded;
    }
    int maxValue = 0;
    in >> maxValue;
    int sample;
    while (in >> sample)
        decoded.samples.push_back(sample);
    return decoded;
}

std::string writtenFile(int bitsPerPixel, const std::vector<uint8_t>& buffer, int width,
                        int height, int rowBytes) {
    char name[] = "/tmp/orvantix-pnm-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    const std::string path = name;
    IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
    EXPECT_NE(dest, nullptr);
    EXPECT_EQ(IFL_WritePNM(dest, buffer.data(), width, height, bitsPerPixel, rowBytes, 255, 0), 0);
    EXPECT_EQ(IFL_CloseDest(dest), 0);
    const std::string text = runCommand("pnmtoplainpnm '" + path + "'");
    std::remove(path.c_str());
    return text;
}

struct LayoutCase {
    const char* name;
    int bitsPerPixel;
    int width;
    int height;
    const char* magic;
};

TEST(WriteNetpbm, PaddedRowsAndBilevelPackingDecodeExactly) {
    const LayoutCase cases[] = {
        {"PPM, rows padded", 24, 5, 3, "P3"},
        {"PGM, rows padded", 8, 7, 4, "P2"},
        {"PBM, one pixel", 1, 1, 2, "P1"},
        {"PBM, whole bytes", 1, 16, 3, "P1"},
        {"PBM, partial last byte", 1, 13, 3, "P1"},
    };
    for (const LayoutCase& row : cases) {
        SCOPED_TRACE(row.name);
        const int bytesPerPixel = row.bitsPerPixel == 24 ? 3 : 1;
        const int rowBytes = row.width * bytesPerPixel + 5;
        // The padding is 0, which would show as black in a PBM and as stray samples elsewhere.
        std::vector<uint8_t> buffer(static_cast<std::size_t>(rowBytes) * row.height, 0);
        std::vector<int> expected;
        for (int y = 0; y < row.height; ++y)
            for (int x = 0; x < row.width * bytesPerPixel; ++x) {
                uint8_t& value = buffer[static_cast<std::size_t>(y) * rowBytes + x];
                if (row.bitsPerPixel == 1) {
                    // Black is 0 only: 1 and 254 are white like 255.
                    const uint8_t whites[] = {1, 254, 255};
                    value = (x + y) % 3 == 0 ? 0 : whites[(x * 7 + y) % 3];
                    expected.push_back(value == 0 ? 1 : 0);
                } else {
                    value = static_cast<uint8_t>((x * 37 + y * 91 + 1) % 256);
                    expected.push_back(value);
                }
            }
        const Decoded decoded =
            decodePlain(writtenFile(row.bitsPerPixel, buffer, row.width, row.height, rowBytes));
        EXPECT_EQ(decoded.magic, row.magic);
        EXPECT_EQ(decoded.width, row.width);
        EXPECT_EQ(decoded.height, row.height);
        EXPECT_EQ(decoded.samples, expected);
    }
}

}  // namespace
