// Printing to a PDF file pictures of every shape, and large ones short of memory, read back with
// poppler's pdfimages: the picture is embedded whole and losslessly (in bands when large); a print
// that cannot carry the picture says so and leaves no file.
#include "shell/application.h"
#include "shell/commands.h"
#include "support/application_fixture.h"
#include "support/pdf_printing.h"
#include "support/ppm_file.h"
#include "support/scripted_main_window.h"
#include "support/wait_until.h"
#include "ui/client_area.h"
#include "ui/picture_print.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace orvantix::ui {
namespace {

/// Every pixel tells where it is; every channel stays below 200, so each row shows as ink on
/// white paper.
Image positionPicture(int width, int height) {
    Image picture = Image::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>((x * 7 + y * 3) % 200);
            p[1] = static_cast<std::uint8_t>((x * 5 + y * 11) % 200);
            p[2] = static_cast<std::uint8_t>((x / 256 * 37 + y / 256 * 53 + x + y) % 200);
        }
    }
    return picture;
}

/// A printer that writes `pdf` at `dotsPerInch`.
std::unique_ptr<QPrinter> pdfPrinter(const QString& pdf, int dotsPerInch) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setResolution(dotsPerInch);
    return printer;
}

/// How the images of `pdf`, one under the other, differ from `picture` (empty when they are the
/// picture, stored losslessly); `count` is set to the number of images. Extracted pixels are
/// written next to `pdf` under the name `stem`.
std::string differenceFromPicture(const QString& pdf, const Image& picture, const QString& stem, std::size_t& count) {
    const std::vector<QStringList> images = listedImages(pdf);
    count = images.size();
    int rows = 0;
    for (const QStringList& image : images) {
        if (image.size() < 9) return "a short line of pdfimages -list";
        if (image[3].toInt() != picture.width()) return "an image " + image[3].toStdString() + " wide";
        if (image[5] != "rgb" || image[8] != "image") return "an image stored as " + image[8].toStdString();
        rows += image[4].toInt();
    }
    if (rows != picture.height()) return std::to_string(rows) + " rows in all";

    runTool("pdfimages", {pdf, stem});
    int top = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Read without Qt, whose PPM reader takes no side longer than 32767.
        const std::string name = QStringLiteral("%1-%2.ppm").arg(stem).arg(i, 3, 10, QLatin1Char('0')).toStdString();
        Image band;
        try {
            band = test::readPpm(name);
        } catch (const std::exception&) {
            return "image " + std::to_string(i) + " not extracted";
        }
        if (band.width() != picture.width() || top + band.height() > picture.height())
            return "an image of another size";
        if (!std::equal(band.data(), band.data() + band.byteCount(), picture.row(top)))
            return "image " + std::to_string(i) + " differs from rows " + std::to_string(top) + " onwards";
        top += band.height();
    }
    return {};
}

TEST(PrintLargePictures, EveryShapeIsEmbeddedWholeAndLosslesslyInBandsWhenLarge) {
    if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case {
        const char* name;
        int width, height, dotsPerInch;
        std::size_t images;
    };
    // Bands hold at most 4 Mi pixels: 2100 x 4000 goes as 1997 + 1997 + 6 rows. A side longer
    // than 65500 is what the engine's lossy path cannot store.
    const Case cases[] = {
        {"a strip of 1 x 100000", 1, 100000, 300, 1},
        {"a strip of 100000 x 1", 100000, 1, 300, 1},
        {"2100 x 4000 in three bands", 2100, 4000, 600, 3},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image picture = positionPicture(c.width, c.height);
        const QString pdf = folder.filePath(QStringLiteral("%1x%2.pdf").arg(c.width).arg(c.height));
        ASSERT_EQ(printPicture(*pdfPrinter(pdf, c.dotsPerInch), picture, QStringLiteral("large.ppm")).outcome,
                  shell::PrintResult::Outcome::Printed);
        std::size_t images = 0;
        EXPECT_EQ(differenceFromPicture(pdf, picture, folder.filePath(QStringLiteral("band")), images), "");
        EXPECT_EQ(images, c.images);
    }
    // The bands lie one under the other at the printable area's top-left, as one picture does.
    const QString banded = folder.filePath(QStringLiteral("2100x4000.pdf"));
    const QRect box = inkBox(banded, folder.filePath(QStringLiteral("page")));
    EXPECT_NEAR(box.width(), 2100 * 72.0 / 600, 1.0);
    EXPECT_NEAR(box.height(), 4000 * 72.0 / 600, 1.0);
}

TEST(PrintLargePictures, APictureWhoseWholeCopyWouldNotFitIsPrintedInBands) {
    if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils are not installed";
    // The child runs this test alone from its start, and every block of a megabyte or more gets
    // address space of its own and gives it back when freed.
    const shell::testing::ShortOfMemoryRun run;
    const auto printShortOfMemory = [] {
        QTemporaryDir folder;
        const Image picture = positionPicture(4000, 4000);
        const QString pdf = folder.filePath(QStringLiteral("large.pdf"));
        const std::unique_ptr<QPrinter> printer = pdfPrinter(pdf, 300);
        // What every print loads once (fonts, the engine's resources) is loaded before the limit.
        printPicture(*printer, positionPicture(1, 1), QStringLiteral("small.ppm"));
        // 48 MB of picture: a 32-bit copy of it (64 MB) does not fit in 56 MB; a band (16 MB)
        // and the engine's work on it do.
        if (!folder.isValid() || !shell::testing::limitAddressSpaceGrowth(rlim_t{56} << 20)) return 100;
        const shell::PrintResult result = printPicture(*printer, picture, QStringLiteral("large.ppm"));
        if (result.outcome != shell::PrintResult::Outcome::Printed) {
            std::fprintf(stderr, "outcome %d\n", static_cast<int>(result.outcome));
            return 1;
        }
        std::size_t images = 0;
        const std::string difference =
            differenceFromPicture(pdf, picture, folder.filePath(QStringLiteral("band")), images);
        std::fprintf(stderr, "%zu images %s\n", images, difference.c_str());
        // _Exit skips the destructor.
        folder.remove();
        return difference.empty() && images == 4 ? 0 : 2;
    };
    EXPECT_EXIT(std::_Exit(printShortOfMemory()), ::testing::ExitedWithCode(0), "");
}

TEST(PrintLargePictures, APrintThatCannotCarryThePictureSaysSoAndLeavesNoFile) {
    const shell::testing::ShortOfMemoryRun run;
    const auto printShortOfMemory = [] {
        QTemporaryDir folder;
        if (!folder.isValid()) return 100;
        // 2000 x 1500 goes as one band of 12 MB, more than the 6 MB left once the dialog closes.
        const std::string path = folder.filePath(QStringLiteral("holiday.ppm")).toStdString();
        shell::testing::writePpm(path, positionPicture(2000, 1500));
        ScriptedMainWindow window;
        shell::ApplicationSetup setup;
        setup.dataFolder = folder.path().toStdString();
        setup.libraryFolder = ORVANTIX_BIN_DIR;
        shell::Application application(window, setup);
        window.setEvents(&application);
        application.start();
        window.openPath = path;
        application.command(shell::command::kOpen);
        if (application.picture().width() != 2000) return 101;
        // The view's scaled copy is made now, before the limit: the paints while the dialog
        // closes reuse it (Qt's smooth scaling waits forever for threads it cannot start).
        if (!waitUntil([&] { return window.isVisible() && application.viewWidth() == window.clientArea()->width(); },
                       "the window is laid out"))
            return 102;
        window.clientArea()->grab();

        const QString pdf = folder.filePath(QStringLiteral("holiday.pdf"));
        bool limited = false;
        onPrintDialog([&](QPrintDialog& dialog) {
            choosePdfFile(dialog, pdf);
            limited = shell::testing::limitAddressSpaceGrowth(rlim_t{6} << 20);
            dialog.accept();
        });
        application.command(shell::command::kPrint);
        window.setEvents(nullptr);
        if (!limited) return 103;
        int failed = 0;
        if (window.messages != std::vector<std::string>{"Cannot print bitmap"})
            failed = 1;
        else if (QFile::exists(pdf))
            failed = 2;
        folder.remove();
        return failed;
    };
    EXPECT_EXIT(std::_Exit(printShortOfMemory()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvantix::ui
