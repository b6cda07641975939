// Printing to a PDF file through QPrinter, read back with poppler's tools: one image of the
// picture's size, one picture pixel per printer dot, at the printable area's top-left, under
// the document name; and the print dialog of the main window, which keeps its choices.
#include "support/pdf_printing.h"
#include "ui/main_window.h"
#include "ui/picture_print.h"

#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace orvantix::ui {
namespace {

/// Dark stripes on a mid-grey ground, with a colour in each quarter: easy to find on a white
/// page, and a channel swap would show.
Image stripedPicture(int width, int height) {
    Image picture = Image::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            const bool stripe = (x / 40) % 2 == 0;
            p[0] = static_cast<std::uint8_t>(x < width / 2 ? 180 : 40);
            p[1] = static_cast<std::uint8_t>(y < height / 2 ? 160 : 30);
            p[2] = static_cast<std::uint8_t>(stripe ? 20 : 120);
        }
    }
    return picture;
}

TEST(PrintToPdf, OneImageOfThePicturesSizeAtThePrintersResolutionAtThePrintableTopLeft) {
    if (!popplerInstalled()) {
        GTEST_SKIP() << "poppler-utils (pdfimages, pdfinfo, pdftoppm) are not installed";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Image picture = stripedPicture(1200, 1800);
    for (const int dotsPerInch : {300, 600}) {
        SCOPED_TRACE(dotsPerInch);
        const QString pdf = folder.filePath(QStringLiteral("print%1.pdf").arg(dotsPerInch));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(dotsPerInch);
        const shell::PrintResult result =
            printPicture(printer, picture, QStringLiteral("holiday.photo.jpg"));
        ASSERT_EQ(result.outcome, shell::PrintResult::Outcome::Printed);

        const std::vector<QStringList> images = listedImages(pdf);
        ASSERT_EQ(images.size(), 1u);
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        const QStringList& image = images[0];
        ASSERT_GE(image.size(), 14);
        EXPECT_EQ(image[0], "1");
        EXPECT_EQ(image[3].toInt(), 1200);
        EXPECT_EQ(image[4].toInt(), 1800);
        EXPECT_EQ(image[5], "rgb");
        EXPECT_EQ(image[12].toInt(), dotsPerInch);
        EXPECT_EQ(image[13].toInt(), dotsPerInch);

        const QString info = runTool("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+holiday\\.photo\\.jpg\\n")))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();

        // 1200 x 1800 dots are 4 x 6 inches at 300 dpi, 2 x 3 at 600: 72 points an inch.
        const QRect box = inkBox(pdf, folder.filePath(QStringLiteral("page%1").arg(dotsPerInch)));
        const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
        EXPECT_NEAR(box.left(), printable.left(), 1.0);
        EXPECT_NEAR(box.top(), printable.top(), 1.0);
        EXPECT_NEAR(box.width(), 1200 * 72.0 / dotsPerInch, 1.0);
        EXPECT_NEAR(box.height(), 1800 * 72.0 / dotsPerInch, 1.0);

        // The embedded pixels are the picture's, channels in order.
        runTool("pdfimages", {"-png", pdf, folder.filePath(QStringLiteral("img%1").arg(dotsPerInch))});
        const QImage embedded(folder.filePath(QStringLiteral("img%1-000.png").arg(dotsPerInch)));
        ASSERT_EQ(embedded.size(), QSize(1200, 1800));
        long long difference = 0;
        for (int y = 0; y < 1800; y += 7) {
            for (int x = 0; x < 1200; x += 7) {
                const std::uint8_t* p = picture.pixel(x, y);
                const QRgb e = embedded.pixel(x, y);
                difference += std::abs(qRed(e) - p[0]) + std::abs(qGreen(e) - p[1]) +
                              std::abs(qBlue(e) - p[2]);
            }
        }
        const double samples = (1800 / 7 + 1) * (1200 / 7 + 1) * 3.0;
        EXPECT_LT(difference / samples, 3.0);
    }
}

TEST(PrintDialog, CancelPrintsNothingAndTheDialogReopensWithTheLastChoices) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("chosen.pdf"));
    const Image picture = stripedPicture(120, 90);
    MainWindow window;

    onPrintDialog([](QPrintDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(window.print({&picture, "a.jpg"}).outcome, shell::PrintResult::Outcome::Cancelled);
    EXPECT_FALSE(QFile::exists(pdf));

    // The user picks printing to a PDF file and names it.
    onPrintDialog([pdf](QPrintDialog& dialog) {
        choosePdfFile(dialog, pdf);
        dialog.accept();
    });
    EXPECT_EQ(window.print({&picture, "a.jpg"}).outcome, shell::PrintResult::Outcome::Printed);
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(QFile::remove(pdf));

    // The next time it opens with that printer and file; cancelling writes nothing.
    QString shownFile;
    onPrintDialog([&shownFile](QPrintDialog& dialog) {
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(fileName, nullptr);
        shownFile = fileName->text();
        EXPECT_EQ(dialog.printer()->outputFormat(), QPrinter::PdfFormat);
        dialog.reject();
    });
    EXPECT_EQ(window.print({&picture, "a.jpg"}).outcome, shell::PrintResult::Outcome::Cancelled);
    EXPECT_EQ(shownFile, pdf);
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace orvantix::ui
