// orvantix-cli on pictures whose metadata is built to cost a reader time or memory (made by
// scripts/make_hostile_metadata.py at test time: XMP of many properties, namespaces, nesting
// or one huge value, or many packets, in PNG, TIFF, PSD and JPEG; colour profiles repeating a
// large CLUT or a matrix thousands of times, a 10 MB LUT, a description claiming 40 million
// records, or a PNG profile chunk inflating to 64 MB; EXIF whose directories loop or claim
// vast counts; IPTC over hundreds of segments). Each is read and converted within a second of processor time
// with its picture intact, the costly part left out and named; packets just within the
// bounds are kept, in as little time.
#include "support/cli_support.h"
#include "support/command_output.h"
#include "support/metadata_fixture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace orvantix::test {
namespace {

namespace fs = std::filesystem;

constexpr double kSecondsAllowed = 1.0;

// Processor time of the child processes waited for so far: unlike the clock on the wall, it
// does not grow when other work shares the machine.
double childSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct TimedRun {
    CliRun run;
    double seconds = 0;
};

TimedRun timedCli(const std::string& arguments, const fs::path& folder) {
    const double before = childSeconds();
    TimedRun timed{runCli(arguments, folder)};
    timed.seconds = childSeconds() - before;
    return timed;
}

class HostileMetadata : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = std::make_unique<ScratchFolder>("orvantix-hostile-metadata");
        const fs::path script = fs::path(ORVANTIX_TEST_DATA) / "../../scripts/make_hostile_metadata.py";
        runCommand("python3 " + shellQuote(script.string()) + " " + shellQuote(s_folder->path().string()));
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static std::unique_ptr<ScratchFolder> s_folder;
};

std::unique_ptr<ScratchFolder> HostileMetadata::s_folder;

struct Case {
    const char* file;
    const char* typeAndSize;  // the first line of `info`
    const char* leftOut;      // the start of the reason named, nullptr when nothing is left out
};

constexpr std::array kCases = {
    Case{"xmp-properties.png", "4 8x8", "XMP: "},
    Case{"xmp-properties-200k.png", "4 8x8", "XMP: "},
    Case{"xmp-properties-compressed.png", "4 8x8", "XMP: "},
    Case{"xmp-raw-profile.png", "4 8x8", "XMP: "},
    Case{"xmp-many-packets.png", "4 8x8", "XMP: "},
    Case{"icc-inflating.png", "4 8x8", "colour profile: "},
    Case{"xmp-namespaces.png", "4 8x8", "XMP: "},
    Case{"xmp-nesting.png", "4 8x8", "XMP: "},
    Case{"xmp-huge-value.png", "4 8x8", "XMP: "},
    Case{"xmp-properties.tif", "6 8x8", "XMP: "},
    Case{"xmp-properties.psd", "10 8x8", "XMP: "},
    Case{"xmp-namespaces.jpg", "3 320x200", "XMP: "},
    Case{"icc-repeated-clut.jpg", "3 320x200", "colour profile: "},
    Case{"icc-shared-matrices.jpg", "3 320x200", "colour profile: "},
    Case{"icc-large-lut.jpg", "3 320x200", "colour profile: "},
    Case{"icc-description-claims.jpg", "3 320x200", "colour profile: "},
    Case{"iptc-many-segments.jpg", "3 320x200", "IPTC: "},
    Case{"exif-loop.jpg", "3 320x200", "unreadable metadata: "},
    Case{"exif-vast-counts.jpg", "3 320x200", "unreadable metadata: "},
    Case{"exif-loop.tif", "6 8x8", "unreadable metadata: "},
    Case{"xmp-properties-within-bounds.png", "4 8x8", nullptr},
    Case{"xmp-namespaces-within-bounds.jpg", "3 320x200", nullptr},
};

std::string extension(const char* file) { return fs::path(file).extension().string(); }

TEST_F(HostileMetadata, EachIsReadAndConvertedWithinASecondWithThePictureIntactAndTheCostlyPartNamed) {
    const fs::path& folder = s_folder->path();
    for (const Case& testCase : kCases) {
        SCOPED_TRACE(testCase.file);
        ASSERT_TRUE(fs::exists(folder / testCase.file)) << "the generator did not make it";
        const std::string file = shellQuote(testCase.file);
        const std::string output = "out" + extension(testCase.file);
        const std::string plain = "plain" + extension(testCase.file);

        const TimedRun info = timedCli("info " + file, folder);
        EXPECT_EQ(info.run.status, 0) << info.run.output;
        EXPECT_LT(info.seconds, kSecondsAllowed);
        EXPECT_EQ(info.run.output.substr(0, info.run.output.find('\n')), testCase.typeAndSize) << info.run.output;

        const TimedRun convert = timedCli("convert " + file + " " + output, folder);
        EXPECT_EQ(convert.run.status, 0) << convert.run.output;
        EXPECT_LT(convert.seconds, kSecondsAllowed);

        for (const CliRun& run : {info.run, convert.run}) {
            if (testCase.leftOut == nullptr) {
                EXPECT_EQ(run.output.find("left out"), std::string::npos) << run.output;
            } else {
                EXPECT_NE(run.output.find(std::string(testCase.file) + ": left out " + testCase.leftOut),
                          std::string::npos)
                    << run.output;
            }
        }

        // The picture written with what metadata was kept is the picture written without any.
        ASSERT_EQ(runCli("convert " + file + " " + plain + " --strip", folder).status, 0);
        ASSERT_EQ(runCli("convert " + output + " out.ppm", folder).status, 0);
        ASSERT_EQ(runCli("convert " + plain + " plain.ppm", folder).status, 0);
        EXPECT_FALSE(readBytes(folder / "out.ppm").empty());
        EXPECT_EQ(readBytes(folder / "out.ppm"), readBytes(folder / "plain.ppm"));
    }
}

}  // namespace
}  // namespace orvantix::test
