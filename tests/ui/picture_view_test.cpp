/*
 * Drives a bare ClientArea, a DisplayCopy, a ProgressIndicator and the file-dialog filter helpers
 * directly, without an application behind them, and checks what each puts on screen or returns.
 * The PictureViewTest fixture stands in for the view state: it sizes the area, works out the view
 * band's height and installs a drawing source that places the picture fitted or at original size.
 * The picture tests then grab the area and read back colours at known rows and columns. The
 * DisplayCopy tests check when its scaled copy is reused or remade, and that big reductions
 * average pixels the way a plain 2 x 2 box mean followed by smooth scaling does.
 */
#include "ui/client_area.h"
#include "ui/display_copy.h"
#include "ui/file_dialogs.h"
#include "ui/progress_indicator.h"
#include "ui/status_bar.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvantix::ui {
namespace {

// Channels are written in the order red, green, blue, the same order the other tests read back
// with qRgb(p[0], p[1], p[2]).
Image solidPicture(int width, int height, QRgb colour) {
    Image picture = Image::allocate(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(qRed(colour));
            p[1] = static_cast<std::uint8_t>(qGreen(colour));
            p[2] = static_cast<std::uint8_t>(qBlue(colour));
        }
    }
    return picture;
}

// A tolerance of 2 per channel absorbs the rounding that scaling and blending add to a solid
// colour, so a red pixel still reads as red after being drawn.
bool isColour(const QImage& shot, int x, int y, QRgb colour) {
    const QRgb p = shot.pixel(x, y);
    return std::abs(qRed(p) - qRed(colour)) <= 2 && std::abs(qGreen(p) - qGreen(colour)) <= 2 &&
           std::abs(qBlue(p) - qBlue(colour)) <= 2;
}

/// A client area showing one picture the way the application's view state would.
class PictureViewTest : public testing::Test {
protected:
    static constexpr QRgb kRed = qRgb(200, 30, 20);

    // The area is always 240 x 180, and the status bar is visible only when fitted, so the view
    // height differs between the two modes. The drawing source holds `picture` by reference and
    // works out the drawn rectangle again on every paint from the stored right edge and view
    // height. Scroll offsets only move the original-size origin.
    QImage paint(const Image& picture, geometry::ViewMode mode, int sx = 0, int sy = 0) {
        m_area.resize(240, 180);
        m_area.statusBar()->setVisible(mode == geometry::ViewMode::FitToWindow);
        const int band = geometry::kToolbarBand;
        m_clientRight = m_area.width();
        m_viewHeight = geometry::viewHeight(m_area.height(), m_area.statusBar()->sizeHint().height(),
                                            mode == geometry::ViewMode::OriginalSize, band);
        m_area.setDrawingSource([&, mode, sx, sy] {
            shell::ViewDrawing drawing;
            drawing.picture = &picture;
            drawing.mode = mode;
            if (mode == geometry::ViewMode::FitToWindow) {
                drawing.drawn = geometry::fittedPictureRect(m_clientRight, m_viewHeight, picture.width(),
                                                            picture.height(), band);
            } else {
                const geometry::Point origin = geometry::originalSizeDrawingOrigin(
                    m_clientRight, m_viewHeight, picture.width(), picture.height(), sx, sy, band);
                // The drawn rectangle's right and bottom are one past the last drawn pixel: origin
                // plus the picture's width and height.
                drawing.drawn = {origin.x, origin.y, origin.x + picture.width(), origin.y + picture.height()};
            }
            return drawing;
        });
        m_area.update();
        return m_area.grab().toImage();
    }

    ClientArea m_area;
    int m_clientRight = 0;
    int m_viewHeight = 0;
};

TEST_F(PictureViewTest, WidePictureFillsTheWidthCentredBelowTheToolbar) {
    const Image picture = solidPicture(40, 20, kRed);
    const QImage shot = paint(picture, geometry::ViewMode::FitToWindow);
    // The tests take row 30 as the band's top, so this is the row halfway down the view band.
    const int middle = 30 + m_viewHeight / 2;
    EXPECT_TRUE(isColour(shot, 0, middle, kRed));
    EXPECT_TRUE(isColour(shot, 239, middle, kRed));
    // 240 wide at 2:1 makes 120 rows, centred in the view band below the toolbar.
    int top = middle;
    while (top > 0 && isColour(shot, 120, top - 1, kRed)) --top;
    int bottom = middle;
    while (bottom < shot.height() - 1 && isColour(shot, 120, bottom + 1, kRed)) ++bottom;
    // A 40 x 20 picture fitted to 240 columns is scaled 6 times, giving 20 x 6 = 120 rows. The
    // bounds are found by walking outwards from the middle while the colour stays red, with one
    // row of slack for edge blending.
    EXPECT_NEAR(bottom - top + 1, 120, 1);
    const int spaceAbove = top - 30;
    const int spaceBelow = (30 + m_viewHeight) - (bottom + 1);
    // Equal space above and below, within 2 rows, shows the picture is centred in the band rather
    // than in the whole area.
    EXPECT_NEAR(spaceAbove, spaceBelow, 2);
    EXPECT_GT(spaceAbove, 0);
}

TEST_F(PictureViewTest, TallPictureStartsBelowTheToolbarCentredAcross) {
    const Image picture = solidPicture(20, 40, kRed);
    const QImage shot = paint(picture, geometry::ViewMode::FitToWindow);
    // Row 31, just under the band's top, is already red, so the fitted tall picture starts at the
    // top of the band.
    EXPECT_TRUE(isColour(shot, 120, 31, kRed));
    int left = 120;
    while (left > 0 && isColour(shot, left - 1, 60, kRed)) --left;
    int right = 120;
    while (right < 239 && isColour(shot, right + 1, 60, kRed)) ++right;
    // The left margin equals the distance from the last red column to column 239, within 2, so the
    // picture is centred across.
    EXPECT_NEAR(left, 239 - right, 2);
    EXPECT_GT(left, 0);
    EXPECT_FALSE(isColour(shot, 0, 60, kRed));
}

TEST_F(PictureViewTest, OriginalSizeDrawsEveryPixelOneToOneAtTheOrigin) {
    Image picture = Image::allocate(300, 250);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // Each pixel stores its own x, y and x ^ y in the low byte of each channel, so a
            // picture shifted by any offset under 256 shows a different colour at almost every
            // checked point.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    const int sx = 17;
    const int sy = 9;
    const QImage shot = paint(picture, geometry::ViewMode::OriginalSize, sx, sy);
    // Larger than the view: the origin is the band's corner moved back by the scroll offsets.
    const int originX = -sx;
    // For any screen point, the picture pixel read is the point minus this origin, so point (100,
    // 100) should show picture pixel (117, 100 - originY).
    const int originY = geometry::kToolbarBand - 1 - sy;
    for (const QPoint point : {QPoint(0, 40), QPoint(239, 179), QPoint(100, 100)}) {
        SCOPED_TRACE(point.x());
        const std::uint8_t* p = picture.pixel(point.x() - originX, point.y() - originY);
        EXPECT_EQ(shot.pixel(point), qRgb(p[0], p[1], p[2]));
    }
}

TEST_F(PictureViewTest, ScrolledPictureNeverShowsOverTheToolbar) {
    // Scrolled down by 9 rows, the picture's top rows would reach into the toolbar.
    const Image picture = solidPicture(400, 300, kRed);
    const QImage shot = paint(picture, geometry::ViewMode::OriginalSize, 0, 9);
    // With a 9-row scroll, the band's first row still shows the picture, so the picture is only
    // cut off at the band and not moved away from it.
    EXPECT_TRUE(isColour(shot, 120, geometry::kToolbarBand - 1, kRed));
    // Every third row of the toolbar window is checked, and none of them may show the picture's
    // red.
    for (int y = 0; y < ClientArea::kToolbarWindowHeight; y += 3) {
        SCOPED_TRACE(y);
        EXPECT_FALSE(isColour(shot, 200, y, kRed));
    }
}

// The drawing source counts how often it is asked for a drawing. A grab that covers only the
// status bar or only the toolbar window must not ask at all. A grab that reaches a single row of
// the picture band must ask once.
TEST(ClientAreaTest, RepaintsBehindTheBarsAloneAreNoPaintOfTheView) {
    ClientArea area;
    area.resize(240, 180);
    area.show();
    int asked = 0;
    area.setDrawingSource([&] {
        ++asked;
        return shell::ViewDrawing{};
    });
    const int statusTop = area.statusBar()->y();
    area.grab(QRect(0, statusTop, 240, 180 - statusTop));  // the progress bar's repaint
    area.grab(QRect(0, 0, 240, ClientArea::kToolbarWindowHeight));
    EXPECT_EQ(asked, 0);
    area.grab(QRect(0, statusTop - 1, 240, 2));  // one row of the picture band
    EXPECT_EQ(asked, 1);
    area.statusBar()->hide();  // original size: the band reaches the bottom
    // With the status bar hidden, the same rectangle now lies inside the picture band, so the
    // source is asked a second time.
    area.grab(QRect(0, statusTop, 240, 180 - statusTop));
    EXPECT_EQ(asked, 2);
}

// The second argument of scaled acts as the picture's change count. The cache key of the returned
// QImage shows whether the cached copy was reused or rebuilt.
TEST(DisplayCopyTest, KeepsTheScaledCopyUntilThePictureOrSizeChanges) {
    Image picture = solidPicture(400, 300, qRgb(10, 120, 240));
    DisplayCopy copy;
    const qint64 first = copy.scaled(picture, 1, QSize(80, 60)).cacheKey();
    // Repaints of an unchanged picture keep the copy.
    EXPECT_EQ(copy.scaled(picture, 1, QSize(80, 60)).cacheKey(), first);
    // A new view size scales again.
    const qint64 resized = copy.scaled(picture, 1, QSize(40, 30)).cacheKey();
    EXPECT_NE(resized, first);
    // A correction that rewrote the buffer in place raised the change count.
    for (int y = 0; y < 300; ++y) picture.pixel(200, y)[0] = 0;
    // The pixels were edited in place, so only the raised count of 2 can tell the copy it is
    // stale. An old copy would still read a red value of 10, while the new one picks up the zeroed
    // column.
    const QImage& corrected = copy.scaled(picture, 2, QSize(40, 30));
    EXPECT_NE(corrected.cacheKey(), resized);
    EXPECT_LT(qRed(corrected.pixel(20, 15)), 10);
    // A different picture of the same size is never mistaken for the old one.
    const Image other = solidPicture(400, 300, qRgb(0, 0, 0));
    // The other picture has the same size and the same count of 2, so only its own identity can
    // make the copy scale it again.
    EXPECT_EQ(qRed(copy.scaled(other, 2, QSize(40, 30)).pixel(20, 15)), 0);
}

TEST(DisplayCopyTest, LargeReductionsAverageInsteadOfSampling) {
    // Fine vertical stripes of black and white average to mid grey; sampling would give a
    // picture of one of the two.
    Image picture = Image::allocate(1600, 1200);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = p[1] = p[2] = (x % 2 == 0) ? 0 : 255;
        }
    }
    DisplayCopy copy;
    // This reduces the picture 16 times each way, from 1600 x 1200 to 100 x 75.
    const QImage& scaled = copy.scaled(picture, 1, QSize(100, 75));
    ASSERT_EQ(scaled.size(), QSize(100, 75));
    for (const QPoint point : {QPoint(0, 0), QPoint(50, 37), QPoint(99, 74)}) {
        // The mean of 0 and 255 is about 128. A copy made by sampling would read near 0 or near
        // 255 at these points instead.
        EXPECT_NEAR(qGray(scaled.pixel(point)), 128, 3);
    }
}

/// The rounded 2 x 2 box mean of every channel, written the plain way.
QImage referenceHalved(const QImage& source) {
    QImage result(source.width() / 2, source.height() / 2, QImage::Format_RGB888);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const QRgb a = source.pixel(2 * x, 2 * y);
            const QRgb b = source.pixel(2 * x + 1, 2 * y);
            const QRgb c = source.pixel(2 * x, 2 * y + 1);
            const QRgb d = source.pixel(2 * x + 1, 2 * y + 1);
            // Adding 2 before dividing by 4 rounds to the nearest value. For example, 1 + 1 + 1 +
            // 2 = 5 gives 7 / 4 = 1, and 1 + 2 + 2 + 2 = 7 gives 9 / 4 = 2.
            const auto mean = [](int p, int q, int r, int s) { return (p + q + r + s + 2) / 4; };
            result.setPixel(x, y, qRgb(mean(qRed(a), qRed(b), qRed(c), qRed(d)),
                                       mean(qGreen(a), qGreen(b), qGreen(c), qGreen(d)),
                                       mean(qBlue(a), qBlue(b), qBlue(c), qBlue(d))));
        }
    }
    return result;
}

TEST(DisplayCopyTest, HalvingThenSmoothScalingMatchesThePlainBoxMeanInEveryPixel) {
    // Odd sizes; 1203 x 805 to 150 x 100 is halved twice, to 300 x 100 once, to 400 x 300 never.
    Image picture = Image::allocate(1203, 805);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < picture.byteCount(); ++i) {
        state = state * 1664525u + 1013904223u;
        // A fixed seed makes the same noise on every run. The top byte of each step is taken as
        // the next picture byte.
        picture.data()[i] = static_cast<std::uint8_t>(state >> 24);
    }
    for (const QSize size : {QSize(150, 100), QSize(300, 100), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        QImage expected = wrapPicture(picture);
        // The picture is halved while both sides are at least four times the target. Going to 150
        // x 100, it steps 1203 x 805 to 601 x 402, then to 300 x 201, and stops because 300 < 600.
        while (expected.width() >= 4 * size.width() && expected.height() >= 4 * size.height()) {
            expected = referenceHalved(expected);
        }
        expected = expected.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
        DisplayCopy copy;
        // The comparison is of the whole image, so any pixel that differs from the reference fails
        // the case.
        EXPECT_TRUE(copy.scaled(picture, 1, size) == expected);
    }
}

TEST(ProgressIndicatorTest, SitsInStatusPartTwoOrCentredOverThePicture) {
    ClientArea area;
    area.resize(400, 300);
    area.show();
    // One indicator serves both placements, and each open places a bar under the parent that
    // placement needs.
    ProgressIndicator progress(area, *area.statusBar());

    progress.open(shell::ProgressPlacement::StatusBar);
    ASSERT_NE(progress.bar(), nullptr);
    EXPECT_EQ(progress.bar()->parentWidget(), area.statusBar());
    // In the status bar, the bar's rectangle is derived from the 400-pixel width of the area.
    EXPECT_EQ(progress.bar()->geometry(), QRect(3 * (400 / 4) + 4, 4, 400 - 304 - 20, 15));
    progress.setPosition(130);
    // A position past the end of the range reads back as 100.
    EXPECT_EQ(progress.bar()->value(), 100);

    // Opening again while a bar is already shown moves it out of the status bar and onto the area
    // itself.
    progress.open(shell::ProgressPlacement::Centred);
    ASSERT_NE(progress.bar(), nullptr);
    EXPECT_EQ(progress.bar()->parentWidget(), &area);
    EXPECT_EQ(progress.bar()->geometry(), QRect(50, (300 - 15) / 2, 300, 15));
    EXPECT_EQ(area.findChildren<QProgressBar*>().size(), 2);  // the bar and its frame

    progress.close();
    EXPECT_EQ(progress.bar(), nullptr);
    // Closing removes both the bar and its frame, so none of the area's children are progress bars
    // any more.
    EXPECT_TRUE(area.findChildren<QProgressBar*>().isEmpty());
}

// Each glob in the pattern list shows up in its written case and in lower case. The semicolons and
// spaces after the globs leave nothing in the result, and `*.*` gets no second case.
TEST(FileDialogFilterTest, DescriptionsKeepTheirTextAndMatchBothLetterCases) {
    const struct {
        shell::FileFilter filter;
        const char* expected;
    } cases[] = {
        {{"PNG Files (*.PNG)", "*.PNG;"}, "PNG Files (*.PNG) (*.PNG *.png)"},
        {{"Bitmap Image (*.BMP)", "*.BMP; "}, "Bitmap Image (*.BMP) (*.BMP *.bmp)"},
        {{"TIFF Files (*.TIF)", "*.TIF;*.TIFF;"}, "TIFF Files (*.TIF) (*.TIF *.tif *.TIFF *.tiff)"},
        {{"All available formats (*.*)", "*.*;"}, "All available formats (*.*) (*.*)"},
        {{"JPEG Image (*.JPG)", "*.JPG;*.JPEG; "},
         "JPEG Image (*.JPG) (*.JPG *.jpg *.JPEG *.jpeg)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(nameFilter(row.filter), QString::fromUtf8(row.expected));
    }
}

// The index returned is 1-based, and 0 means no filter matched. A filter matches by its full text,
// by its description alone, or by that description with its spaces simplified. A bare name without
// its globs and an empty string match nothing.
TEST(FileDialogFilterTest, TheChosenEntryIsFoundByItsFilterOrByTheTextTheListShows) {
    const std::vector<shell::FileFilter> filters = {
        {"Wireless Bitmaps (*.WBMP)", "*.WBMP;"},
        {"Windows Metafiles (*.WMF)", "*.WMF;"},
        {"TIFF Files (*.TIF)", "*.TIF;*.TIFF;"},
    };
    const struct {
        const char* selected;
        int index;
    } cases[] = {
        {"Windows Metafiles (*.WMF) (*.WMF *.wmf)", 2},  // the full filter
        {"Windows Metafiles (*.WMF)", 2},                // the list's text with globs hidden
        {"Wireless Bitmaps (*.WBMP)", 1},
        {"TIFF Files (*.TIF) (*.TIF *.tif *.TIFF *.tiff)", 3},
        {"TIFF  Files (*.TIF) ", 3},  // the list shows the description simplified
        {"Windows Metafiles", 0},
        {"", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.selected);
        EXPECT_EQ(filterIndexOf(QString::fromUtf8(row.selected), filters), row.index);
    }
}

}  // namespace
}  // namespace orvantix::ui
