// How long printing a picture to a PDF file takes, beside GraphicsMagick writing the same
// picture as a PDF, in one run.
//   bench_ui_print_timing <picture.jpg> <runs>
//       each run: the picture printed to a PDF at 300 dpi the way File / Print prints it
//       (already in memory, as in the editor), the same with the JPEG decoded first, and
//       `gm convert <picture.jpg> out.pdf`; prints the medians and the ratios to gm.
#include "document/image.h"
#include "ui/picture_print.h"
#include "timed_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using orvantix::bench_ui::median;

using orvantix::Image;

Image readPicture(const QString& path) {
    const QImage read = QImage(path).convertToFormat(QImage::Format_RGB888);
    Image picture = Image::allocate(read.width(), read.height());
    for (int y = 0; y < read.height(); ++y)
        std::memcpy(picture.pixel(0, y), read.constScanLine(y),
                    static_cast<std::size_t>(read.width()) * 3);
    return picture;
}

double printToPdf(const Image& picture, const QString& pdf) {
    QElapsedTimer timer;
    timer.start();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(300);
    if (orvantix::ui::printPicture(printer, picture, QStringLiteral("bench")).outcome !=
        orvantix::shell::PrintResult::Outcome::Printed) {
        std::fprintf(stderr, "the print failed\n");
        std::exit(1);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <picture.jpg> <runs>\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const int runs = std::max(1, std::atoi(argv[2]));
    QTemporaryDir folder;
    const Image picture = readPicture(source);
    std::printf("%d x %d picture\n", picture.width(), picture.height());

    std::vector<double> ours;
    std::vector<double> oursWithRead;
    std::vector<double> gm;
    for (int run = 0; run < runs; ++run) {
        ours.push_back(printToPdf(picture, folder.filePath("ours.pdf")));

        QElapsedTimer timer;
        timer.start();
        const Image decoded = readPicture(source);
        const double readTime = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        oursWithRead.push_back(readTime + printToPdf(decoded, folder.filePath("ours2.pdf")));

        timer.restart();
        if (QProcess::execute("gm", {"convert", source, folder.filePath("gm.pdf")}) != 0) {
            std::fprintf(stderr, "gm convert failed\n");
            return 1;
        }
        gm.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        std::printf("run %d: print %.0f ms, decode + print %.0f ms, gm convert %.0f ms\n", run + 1,
                    ours.back(), oursWithRead.back(), gm.back());
    }
    std::printf("medians over %d runs: print %.0f ms, decode + print %.0f ms, gm convert %.0f ms\n",
                runs, median(ours), median(oursWithRead), median(gm));
    std::printf("print / gm = %.2f, decode + print / gm = %.2f\n", median(ours) / median(gm),
                median(oursWithRead) / median(gm));
    return 0;
}
