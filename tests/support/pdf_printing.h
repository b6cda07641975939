// Printing to a PDF file in the Qt tests: the print dialog answered from inside its event loop,
// and the PDF read back with poppler's tools.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvantix::ui {

/// True when poppler's tools (pdfimages, pdfinfo, pdftoppm) can be run.
inline bool popplerInstalled() { return QProcess::execute("pdfimages", {"-v"}) >= 0; }

/// The standard output of `program`; a test failure when it cannot run or fails.
inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The image lines of `pdfimages -list` (after the two header lines), split into fields:
/// page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio.
inline std::vector<QStringList> listedImages(const QString& pdf) {
    std::vector<QStringList> images;
    const QStringList lines = runTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        images.push_back(lines[i].split(' ', Qt::SkipEmptyParts));
    }
    return images;
}

/// The bounding box of the page's non-white pixels when rendered at 72 dpi (one point each);
/// the page is written to `stem`.png.
inline QRect inkBox(const QString& pdf, const QString& stem) {
    runTool("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, stem});
    const QImage page(stem + ".png");
    EXPECT_FALSE(page.isNull());
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 230) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

/// Runs `act` on the print dialog once it is up.
inline void onPrintDialog(std::function<void(QPrintDialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

/// Picks printing to a PDF file named `pdf` in the print dialog, as the user would.
inline void choosePdfFile(QPrintDialog& dialog, const QString& pdf) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(printers, nullptr);
    ASSERT_NE(fileName, nullptr);
    const int toFile = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
    ASSERT_GE(toFile, 0);
    printers->setCurrentIndex(toFile);
    fileName->setText(pdf);
}

}  // namespace orvantix::ui
