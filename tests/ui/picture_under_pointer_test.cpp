// Real presses on the editor's window land on the pixel drawn under the pointer, in both views,
// for pictures smaller and larger than the window, centred and scrolled: the selection reads
// back exactly those pixels, the far edges are reachable when fitted, and Crop cuts what the
// command-line tool cuts for the same rectangle.
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "support/cli_support.h"
#include "support/ppm_file.h"
#include "support/scripted_main_window.h"
#include "support/wait_until.h"

#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace orvantix::ui {
namespace {

using shell::command::kCrop;
using shell::command::kFitToWindow;
using shell::command::kLeaveMouseTool;
using shell::command::kOpen;
using shell::command::kOriginalSize;
using shell::command::kUndo;

/// The colour that tells where a pixel is: low bytes of x and y in red and green, their high
/// nibbles in blue.
QRgb colourOf(int x, int y) { return qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256); }

/// The picture pixel (1-based) whose colour is `colour`.
QPoint pixelOf(QRgb colour) {
    return {qRed(colour) + 256 * (qBlue(colour) / 16) + 1, qGreen(colour) + 256 * (qBlue(colour) % 16) + 1};
}

class PictureUnderPointerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        shell::ApplicationSetup setup;
        setup.dataFolder = m_folder.path().toStdString();
        setup.libraryFolder = ORVANTIX_BIN_DIR;
        m_application = std::make_unique<shell::Application>(m_window, setup);
        m_window.setEvents(m_application.get());
        m_application->start();
        ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is shown and laid out"));
    }
    void TearDown() override { m_window.setEvents(nullptr); }

    bool laidOut() const {
        const QWindow* handle = m_window.windowHandle();
        const QWidget* central = m_window.centralWidget();
        const QScrollBar* vertical = m_window.scrollBar(shell::Orientation::Vertical);
        const QScrollBar* horizontal = m_window.scrollBar(shell::Orientation::Horizontal);
        const int width = central->width() - (vertical->isVisible() ? vertical->width() : 0);
        const int height = central->height() - (horizontal->isVisible() ? horizontal->height() : 0);
        return handle != nullptr && handle->isExposed() && m_window.clientArea()->size() == QSize(width, height) &&
               m_application->viewWidth() == width;
    }

    /// Writes and opens a `width` x `height` picture whose every pixel tells where it is.
    void openPicture(int width, int height) {
        QImage picture(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) picture.setPixel(x, y, colourOf(x, y));
        m_path = m_folder.filePath(QStringLiteral("where.png")).toStdString();
        ASSERT_TRUE(picture.save(QString::fromStdString(m_path)));
        m_window.openPath = m_path;
        m_application->command(kOpen);
        ASSERT_EQ(m_application->picture().width(), width);
    }

    void show(int viewCommand) {
        m_application->command(viewCommand);
        ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    }

    /// A new rectangle: the last one taken away, then a press at `from`, moves to `to` and the
    /// release there, as real events.
    InclusiveRect drag(QPoint from, QPoint to) {
        m_application->command(kLeaveMouseTool);
        ClientArea* area = m_window.clientArea();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(area, (from + to) / 2);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
        return m_application->selection().committed();
    }

    /// Crop cuts the working picture to `rect` exactly as `orvantix-cli convert --crop` does;
    /// Undo then puts the picture back for the next case.
    void expectCropAsTheCommandLine(const InclusiveRect& rect) {
        m_application->command(kCrop);
        const Image& cropped = m_application->picture();
        ASSERT_EQ(cropped.width(), rect.x2 - rect.x1 + 1);
        ASSERT_EQ(cropped.height(), rect.y2 - rect.y1 + 1);
        const std::string out = m_folder.filePath(QStringLiteral("cut.ppm")).toStdString();
        const std::string crop = std::to_string(rect.x1) + "," + std::to_string(rect.y1) + "," +
                                 std::to_string(rect.x2) + "," + std::to_string(rect.y2);
        const test::CliRun run =
            test::runCli("convert " + test::shellQuote(m_path) + " " + test::shellQuote(out) + " --crop=" + crop);
        ASSERT_EQ(run.status, 0) << run.output;
        const Image expected = test::readPpm(out);
        ASSERT_EQ(expected.width(), cropped.width());
        ASSERT_EQ(expected.height(), cropped.height());
        EXPECT_EQ(std::memcmp(expected.data(), cropped.data(), expected.byteCount()), 0);
        m_application->command(kUndo);
    }

    QTemporaryDir m_folder;
    ScriptedMainWindow m_window;
    std::unique_ptr<shell::Application> m_application;
    std::string m_path;
};

TEST_F(PictureUnderPointerTest, AtOriginalSizeAPressNamesThePixelDrawnUnderIt) {
    struct Case {
        const char* name;
        int width, height;
        int scrollX, scrollY;
    };
    // Smaller than the window (centred), larger (at its top-left), and larger scrolled.
    const Case cases[] = {{"centred", 200, 150, 0, 0}, {"at the top-left", 1200, 900, 0, 0},
                          {"scrolled", 1200, 900, 137, 91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPicture(c.width, c.height);
        show(kOriginalSize);
        if (c.scrollX != 0) {
            m_application->scroll(shell::Orientation::Horizontal, geometry::ScrollRequest::ThumbReleased, c.scrollX);
            m_application->scroll(shell::Orientation::Vertical, geometry::ScrollRequest::ThumbReleased, c.scrollY);
        }
        const QImage shot = m_window.clientArea()->grab().toImage();
        const QRect band = m_window.clientArea()->pictureBand();
        // The picture as the screen shows it: its first and last pixels in view, and two inside.
        const geometry::Rect drawn = m_application->paint().drawn;
        const QRect shown = QRect(QPoint(drawn.left, drawn.top), QPoint(drawn.right - 1, drawn.bottom - 1)) & band;
        ASSERT_FALSE(shown.isEmpty());
        const QPoint quarter = shown.topLeft() + QPoint(shown.width() / 4, shown.height() / 3);
        const QPoint threeQuarters = shown.topLeft() + QPoint(shown.width() * 3 / 4, shown.height() * 2 / 3);
        const struct {
            QPoint from, to;
        } drags[] = {{quarter, threeQuarters}, {threeQuarters, quarter}, {shown.topLeft(), shown.bottomRight()}};
        for (const auto& d : drags) {
            const QPoint first = pixelOf(shot.pixel(d.from));
            const QPoint last = pixelOf(shot.pixel(d.to));
            const InclusiveRect expected{std::min(first.x(), last.x()), std::min(first.y(), last.y()),
                                         std::max(first.x(), last.x()), std::max(first.y(), last.y())};
            const InclusiveRect selected = drag(d.from, d.to);
            EXPECT_EQ(selected, expected) << "from pixel " << first.x() << "," << first.y() << " to "
                                          << last.x() << "," << last.y() << "; selected " << selected.x1
                                          << "," << selected.y1 << ":" << selected.x2 << "," << selected.y2;
            // The outline lies on the selected pixels' edge: its corners show the corner pixels.
            const shell::WindowCorners outline = m_application->selection().window();
            EXPECT_EQ(pixelOf(shot.pixel(outline.x1, outline.y1)), QPoint(expected.x1, expected.y1));
            EXPECT_EQ(pixelOf(shot.pixel(outline.x2, outline.y2)), QPoint(expected.x2, expected.y2));
        }
        expectCropAsTheCommandLine(m_application->selection().committed());
        // The centred picture shows whole: its last column and row were reached.
        if (c.width < band.width()) EXPECT_EQ(m_application->selection().committed(), (InclusiveRect{1, 1, 200, 150}));
        m_application->command(kLeaveMouseTool);
        show(kFitToWindow);
    }
}

TEST_F(PictureUnderPointerTest, FittedTheWholePictureIsReachedFromItsFirstToItsLastDrawnPixel) {
    struct Case {
        const char* name;
        int width, height;
    };
    // Enlarged to fill the height, reduced to fill the width, reduced a lot.
    const Case cases[] = {{"enlarged", 200, 150}, {"reduced", 1200, 900}, {"reduced a lot", 2560, 1600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPicture(c.width, c.height);
        const geometry::Rect drawn = m_application->paint().drawn;
        const QPoint first(drawn.left, drawn.top);
        const QPoint last(drawn.right - 1, drawn.bottom - 1);
        const double span = static_cast<double>(c.width) / (drawn.right - drawn.left);
        if (c.width < 256) {
            // Enlarged, the screen shows the picture's corner pixels there, and inside, a press
            // names the pixel drawn under the pointer (or its neighbour, where smoothing blends
            // the two).
            const QImage shot = m_window.clientArea()->grab().toImage();
            EXPECT_EQ(pixelOf(shot.pixel(first)), QPoint(1, 1));
            EXPECT_EQ(pixelOf(shot.pixel(last)), QPoint(c.width, c.height));
            const QPoint inside = first + QPoint(drawn.right - drawn.left, drawn.bottom - drawn.top) / 3;
            const InclusiveRect small = drag(inside, inside + QPoint(5, 5));
            const QPoint seen = pixelOf(shot.pixel(inside));
            EXPECT_NEAR(small.x1, seen.x(), 1);
            EXPECT_NEAR(small.y1, seen.y(), 1);
        }
        // Inside, one window pixel covers width / drawn width picture pixels.
        const QPoint middle = first + QPoint(drawn.right - drawn.left, drawn.bottom - drawn.top) / 2;
        EXPECT_NEAR(drag(middle, middle + QPoint(5, 5)).x1, (middle.x() - drawn.left) * span + 1, span + 1);

        EXPECT_EQ(drag(first, last), (InclusiveRect{1, 1, c.width, c.height}));
        // Beyond the picture's first pixel the pointer is held on it.
        EXPECT_EQ(drag(last, first - QPoint(40, 40)), (InclusiveRect{1, 1, c.width, c.height}));
        expectCropAsTheCommandLine(m_application->selection().committed());
        m_application->command(kLeaveMouseTool);
    }
}

}  // namespace
}  // namespace orvantix::ui
