/*
 * Drives the real application offscreen through ScriptedMainWindow. Each test gets a fresh
 * temporary data folder and an Application wired to the window as its event sink, and it waits
 * until start has shown and laid out the window. Tests open generated pictures through the
 * scripted Open dialog and call commands directly on the application. They also send synthetic Qt
 * mouse, wheel, help and drop events, then compare client-area grabs, scroll positions, status
 * texts and the stored configuration with the geometry helpers. Layout happens in the event loop,
 * so every step that changes the window's size waits on laidOut before checking pixels.
 */
#include "shell/application.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "ui/status_bar.h"
#include "support/wait_until.h"
#include "support/scripted_main_window.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace orvantix::ui {
namespace {

class ApplicationWindowTest : public testing::Test {
protected:
    // Detaches the window from the application. m_application is declared after m_window, so it is
    // destroyed first, and the window must not call into it after that.
    void TearDown() override { m_window.setEvents(nullptr); }
    void SetUp() override {
        ASSERT_TRUE(m_dataFolder.isValid());
        shell::ApplicationSetup setup;
        setup.dataFolder = m_dataFolder.path().toStdString();
        // The library folder is the build's binary directory, given at compile time.
        setup.libraryFolder = ORVANTIX_BIN_DIR;
        m_application = std::make_unique<shell::Application>(m_window, setup);
        m_window.setEvents(m_application.get());
        // Showing and laying out finish in the event loop, so the fixture waits rather than
        // checking right after start.
        m_application->start();
        ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is shown and laid out"));
    }

    /// True once the window is on screen, its layout has given the client area the room the
    /// visible scroll bars leave, and the application has been told that size.
    bool laidOut() const {
        const QWindow* handle = m_window.windowHandle();
        const QWidget* central = m_window.centralWidget();
        const QScrollBar* vertical = m_window.scrollBar(shell::Orientation::Vertical);
        const QScrollBar* horizontal = m_window.scrollBar(shell::Orientation::Horizontal);
        // The client area should be the central widget less whichever scroll bars are visible,
        // because hidden bars take no room.
        const int width = central->width() - (vertical->isVisible() ? vertical->width() : 0);
        const int height = central->height() - (horizontal->isVisible() ? horizontal->height() : 0);
        // All three conditions must hold together: the window is exposed on screen, the client
        // area has exactly the remaining room, and the application has been told the same width.
        return handle != nullptr && handle->isExposed() &&
               m_window.clientArea()->size() == QSize(width, height) &&
               m_application->viewWidth() == width;
    }

    /// A 64 x 48 picture: red left half, blue right half.
    std::string writePicture(const char* name) {
        // Each half is one pure colour, so tests can find the line between the halves even when
        // the picture is scaled.
        QImage picture(64, 48, QImage::Format_RGB888);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                picture.setPixel(x, y, x < 32 ? qRgb(220, 0, 0) : qRgb(0, 0, 220));
            }
        }
        const QString path = m_dataFolder.filePath(QString::fromUtf8(name));
        // QImage picks the file format from the name's suffix, so a name ending in .ppm writes a
        // PPM.
        picture.save(path);
        return path.toStdString();
    }

    /// A 1200 x 900 picture whose every pixel tells where it is.
    QImage writeGradient(const char* name) {
        QImage gradient(1200, 900, QImage::Format_RGB888);
        for (int y = 0; y < gradient.height(); ++y) {
            for (int x = 0; x < gradient.width(); ++x) {
                // Red and green repeat every 256 pixels, and blue says which 256-pixel block the
                // pixel is in. So a colour gives back its position: for example, (300, 10) is
                // qRgb(44, 10, 40).
                gradient.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 40 + (y / 256) * 10));
            }
        }
        const QString path = m_dataFolder.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(gradient.save(path));
        // This also arms the scripted Open dialog, so the next kOpen loads this gradient.
        m_window.openPath = path.toStdString();
        return gradient;
    }

    /// Checks that the picture area shows `gradient` at the application's scroll offsets.
    void expectDrawnAtTheScrollOffsets(const QImage& gradient) {
        const QImage shot = m_window.clientArea()->grab().toImage();
        // The origin is where the picture's top-left corner lands in the client area at the
        // current offsets. Each checked client pixel maps back to picture coordinates by
        // subtracting it.
        const geometry::Point origin = geometry::originalSizeDrawingOrigin(
            m_application->viewWidth(), m_application->viewHeight(), 1200, 900,
            m_application->horizontalScroll(), m_application->verticalScroll());
        const QRect band = m_window.clientArea()->pictureBand();
        // The last column and row can be blank at the far end when the window is odd-sized.
        for (const QPoint point : {band.topLeft(), band.center(), band.bottomRight() - QPoint(1, 1)}) {
            SCOPED_TRACE(point.x());
            EXPECT_EQ(shot.pixel(point),
                      gradient.pixel(point.x() - origin.x, point.y() - origin.y));
        }
    }

    QTemporaryDir m_dataFolder;
    ScriptedMainWindow m_window;
    // Created in SetUp because it needs both the window and the data folder; it is destroyed
    // before m_window.
    std::unique_ptr<shell::Application> m_application;
};

TEST_F(ApplicationWindowTest, StartUpCreatesTheDataFilesAndShowsTheWindowWhereTheyPlaceIt) {
    // Start-up writes both data files into the fresh, empty folder.
    EXPECT_TRUE(std::filesystem::exists(m_dataFolder.filePath("Conf.Vlx").toStdString()));
    EXPECT_TRUE(std::filesystem::exists(m_dataFolder.filePath("Rmv.Vlx").toStdString()));
    // gtest evaluates the streamed message only on failure, that is, only when messages is not
    // empty, so front is then valid.
    EXPECT_TRUE(m_window.messages.empty()) << m_window.messages.front();
    EXPECT_TRUE(m_window.isVisible());
    // The position and size come from the data files that start-up has just created.
    EXPECT_EQ(m_window.frameGeometry().topLeft(), QPoint(72, 77));
    EXPECT_EQ(m_window.frameGeometry().size(), QSize(736, 413));
}

TEST_F(ApplicationWindowTest, EmptyWindowToolbarHasFortySlotsWithTipsAndOnlyOpenEnabled) {
    const QList<QAction*> actions = m_window.toolbarActions();
    ASSERT_EQ(actions.size(), 40);
    // The twelve separators come in pairs between the button groups.
    const std::vector<int> separators = {3, 4, 11, 12, 17, 18, 20, 21, 32, 33, 35, 36};
    const std::map<int, QString> tips = {
        {1, "Previous image"}, {2, "Next image"}, {5, "Open ..."}, {6, "Save As ..."},
        {7, "Print ..."}, {8, "Revert"}, {9, "Undo Last Command"}, {10, "Redo Last Command"},
        {13, "Fit To Window"}, {14, "Original Size"}, {15, "View Original Image"},
        {16, "View Modified Image"}, {19, "Magnifying Glass"}, {22, "Rotate Left"},
        {23, "Rotate Right"}, {24, "Auto Balance"}, {25, "Manual Balance ..."},
        {26, "Auto Noise Reduction"}, {27, "Manual Noise Reduction ."},
        {28, "BlackAndWhite/Sepia"}, {29, "Resize..."}, {30, "Red Eye Correction"},
        {31, "Crop"}, {34, "Select"}, {37, "Print_3x5"}, {38, "Print_4x6"},
        {39, "Print Custom Size"}, {40, "Rotate Selection"},
    };
    for (int slot = 1; slot <= 40; ++slot) {
        SCOPED_TRACE(slot);
        QAction* action = actions[slot - 1];
        const bool separator =
            std::find(separators.begin(), separators.end(), slot) != separators.end();
        EXPECT_EQ(action->isSeparator(), separator);
        if (!separator) {
            EXPECT_EQ(action->toolTip(), tips.at(slot));
            // With no picture open, only slot 5, Open, is enabled.
            EXPECT_EQ(action->isEnabled(), slot == 5);
            EXPECT_FALSE(action->icon().isNull());
        }
    }
}

TEST_F(ApplicationWindowTest, OpenedPictureIsDrawnFittedWithItsCaptionAndStatusText) {
    m_window.openPath = writePicture("split.png");
    // The command goes straight to the application; the scripted dialog answers with openPath.
    m_application->command(shell::command::kOpen);
    ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    EXPECT_EQ(m_window.windowTitle(), " Orvantix:   split.png ");
    EXPECT_EQ(m_window.clientArea()->statusBar()->text(1),
              "Original File: split.png       Picture size: 64x48 pixels. ");

    const QImage shot = m_window.clientArea()->grab().toImage();
    const int middle = 30 + m_application->viewHeight() / 2;
    const int width = m_window.clientArea()->width();
    // A 4:3 picture in a wider view fills the height: red on the left of the centre line,
    // blue on its right, background at both edges.
    EXPECT_EQ(qRed(shot.pixel(width / 2 - 5, middle)), 220);
    EXPECT_EQ(qBlue(shot.pixel(width / 2 + 5, middle)), 220);
    // Both edges show the same background, which is not the picture's red.
    EXPECT_EQ(shot.pixel(1, middle), shot.pixel(width - 2, middle));
    EXPECT_NE(qRed(shot.pixel(1, middle)), 220);

    // The toolbar follows the flags: with a picture the picture buttons work.
    EXPECT_TRUE(m_window.toolbarActions()[0]->isEnabled());
}

TEST_F(ApplicationWindowTest, ViewGeometryFollowsOpenAndTheModesAndPaintsChangeNothing) {
    m_window.openPath = writePicture("split.png");
    m_application->command(shell::command::kOpen);
    // Nothing has been painted since Open: the geometry is already the opened picture's.
    const geometry::FitScale scale =
        geometry::fitScale(m_application->viewWidth(), m_application->viewHeight(), 64, 48);
    EXPECT_EQ(m_application->paintState().scale, scale);
    EXPECT_EQ(m_application->paintState().displayRectangle,
              geometry::fitDisplayRectangle(m_window.windowFrame(), m_application->viewWidth(),
                                            m_application->viewHeight(), 64, 48, scale));
    // The small picture is shown enlarged: no magnifying glass.
    EXPECT_FALSE(m_window.toolbarActions()[18]->isEnabled());
    const shell::ViewPaintState fitted = m_application->paintState();
    // Grabbing paints the client area. The paint state must come out unchanged, so painting only
    // reads the geometry and never recomputes it.
    m_window.clientArea()->grab();
    EXPECT_EQ(m_application->paintState(), fitted);

    m_application->command(shell::command::kOriginalSize);
    ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    // At original size, the 64-pixel-wide picture is drawn one to one.
    EXPECT_EQ(m_application->paintState().mapping.drawn().width(), 64);
    EXPECT_EQ(m_application->paintState().displayRectangle.width(), 64);
    EXPECT_EQ(m_application->paintState().displayRectangle.height(), 48);
    const shell::ViewPaintState original = m_application->paintState();
    m_window.clientArea()->grab();
    EXPECT_EQ(m_application->paintState(), original);
}

TEST_F(ApplicationWindowTest, APressOnADrawnPixelNamesThePixelDrawnThere) {
    m_window.openPath = writePicture("split.png");
    m_application->command(shell::command::kOpen);
    ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    ClientArea* area = m_window.clientArea();
    const QImage shot = area->grab().toImage();
    const int middle = 30 + m_application->viewHeight() / 2;
    // The outermost red and blue pixels of the middle row, and the two either side of the
    // line between the halves: pure colours only, so smoothing at the edges cannot blur them.
    const QRgb red = qRgb(220, 0, 0);
    const QRgb blue = qRgb(0, 0, 220);
    int firstRed = -1;
    int lastRed = -1;
    int firstBlue = -1;
    int lastBlue = -1;
    for (int x = 0; x < shot.width(); ++x) {
        // Forces the alpha to opaque, because the qRgb values compared against are opaque.
        const QRgb pixel = shot.pixel(x, middle) | 0xff000000;
        if (pixel == red) {
            if (firstRed < 0) firstRed = x;
            lastRed = x;
        } else if (pixel == blue) {
            if (firstBlue < 0) firstBlue = x;
            lastBlue = x;
        }
    }
    ASSERT_GE(firstRed, 0);
    // The blue run must start after the red run ends, so the two halves do not interleave.
    ASSERT_GT(firstBlue, lastRed);

    // Column 1 to 32 is red, 33 to 64 blue.
    const auto columnAt = [&](int x) {
        const QPoint at(x, middle);
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(area, at + QPoint(0, 8));
        const int column = m_application->selection().image().x1;
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, 8));
        m_application->command(shell::command::kLeaveMouseTool);
        return column;
    };
    EXPECT_EQ(columnAt(firstRed), 1);
    // The pixels on either side of the split only need to fall within their own half.
    EXPECT_LE(columnAt(lastRed), 32);
    EXPECT_GE(columnAt(firstBlue), 33);
    EXPECT_EQ(columnAt(lastBlue), 64);
}

TEST_F(ApplicationWindowTest, OriginalSizeHidesTheStatusBarAndShowsScrollBars) {
    m_window.openPath = writePicture("split.png");
    m_application->command(shell::command::kOpen);
    // Both commands run before the single wait for layout.
    m_application->command(shell::command::kOriginalSize);
    ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    EXPECT_FALSE(m_window.clientArea()->statusBar()->isVisible());
    EXPECT_TRUE(m_window.scrollBar(shell::Orientation::Horizontal)->isVisible());
    EXPECT_TRUE(m_window.scrollBar(shell::Orientation::Vertical)->isVisible());
    m_application->command(shell::command::kFitToWindow);
    ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    EXPECT_TRUE(m_window.clientArea()->statusBar()->isVisible());
    EXPECT_FALSE(m_window.scrollBar(shell::Orientation::Horizontal)->isVisible());
}

TEST_F(ApplicationWindowTest, ScrolledPictureIsRedrawnAtItsNewOffsets) {
    const QImage gradient = writeGradient("gradient.png");
    m_application->command(shell::command::kOpen);
    m_application->command(shell::command::kOriginalSize);
    ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    // Painting before scrolling means the scroll must redraw the area, not just paint it for the
    // first time.
    m_window.clientArea()->grab();  // painted once before scrolling, as on screen

    m_application->scroll(shell::Orientation::Vertical, geometry::ScrollRequest::PageForward, 0);
    m_application->scroll(shell::Orientation::Horizontal, geometry::ScrollRequest::LineForward, 0);
    // From offset 0, one page forward moves the vertical offset to 50 and one line forward moves
    // the horizontal offset to 5 in this view.
    ASSERT_EQ(m_application->verticalScroll(), 50);
    ASSERT_EQ(m_application->horizontalScroll(), 5);
    const QImage shot = m_window.clientArea()->grab().toImage();
    const geometry::Point origin = geometry::originalSizeDrawingOrigin(
        m_application->viewWidth(), m_application->viewHeight(), 1200, 900, 5, 50);
    for (const QPoint point : {QPoint(0, 31), QPoint(300, 200), QPoint(600, 350)}) {
        SCOPED_TRACE(point.x());
        EXPECT_EQ(shot.pixel(point), gradient.pixel(point.x() - origin.x, point.y() - origin.y));
    }
}

TEST_F(ApplicationWindowTest, WheelAndResizeKeepThePictureAndTheBarsInStep) {
    const QImage gradient = writeGradient("gradient.png");
    m_application->command(shell::command::kOpen);
    m_application->command(shell::command::kOriginalSize);
    ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    QScrollBar* horizontal = m_window.scrollBar(shell::Orientation::Horizontal);
    QScrollBar* vertical = m_window.scrollBar(shell::Orientation::Vertical);

    // One notch of the wheel: the desktop's lines, each a line step of the bar.
    ClientArea* area = m_window.clientArea();
    // An angle delta of -120 is one wheel notch turned toward the user, which scrolls down.
    QWheelEvent notch(QPointF(100, 100), area->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &notch);
    // Each of the desktop's wheel lines is one line step of 5 pixels, so one notch moves 5 times
    // wheelScrollLines.
    EXPECT_EQ(m_application->verticalScroll(), 5 * QApplication::wheelScrollLines());
    EXPECT_EQ(vertical->value(), m_application->verticalScroll());
    expectDrawnAtTheScrollOffsets(gradient);

    // At the far end, a wider window cuts the position to where the thumb now stops.
    horizontal->setSliderPosition(horizontal->maximum());
    emit horizontal->sliderReleased();
    ASSERT_GT(m_application->horizontalScroll(), 0);
    // Widening the window shrinks the horizontal range. After layout, the bar, the application's
    // offset and the drawn pixels must all agree on the clipped position.
    m_window.resize(m_window.width() + 200, m_window.height());
    ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is laid out again"));
    EXPECT_EQ(horizontal->value(), m_application->horizontalScroll());
    EXPECT_EQ(horizontal->value(), horizontal->maximum());
    expectDrawnAtTheScrollOffsets(gradient);
}

// The status bar shows the whole name and size when they fit; when they do not, it elides them
// with an ellipsis, keeps the size in sight, and its tooltip gives the whole text. It never cuts
// by a count of characters ("holiday.pho" for holiday.photo.ppm).
TEST_F(ApplicationWindowTest, StatusBarShowsWholeNamesOrElidesThemWithATooltip) {
    m_window.openPath = writePicture("my.holiday.photo.ppm");
    m_application->command(shell::command::kOpen);
    StatusBar* bar = m_window.clientArea()->statusBar();
    const QString whole = "Original File: my.holiday.photo.ppm       Picture size: 64x48 pixels. ";
    EXPECT_EQ(bar->text(1), whole);

    struct Case {
        int width;
        bool fits;
    };
    // At 1400 pixels the whole text fits; at 420 it must be elided.
    for (const Case c : {Case{1400, true}, Case{420, false}}) {
        SCOPED_TRACE(c.width);
        m_window.resize(c.width, 400);
        // Waiting for the requested width as well keeps laidOut from passing on the old size.
        ASSERT_TRUE(waitUntil([&] { return m_window.width() == c.width && laidOut(); }, "the window is laid out"));
        const QString shown = bar->shownText(1);
        if (c.fits) {
            EXPECT_EQ(shown, whole);
        } else {
            // U+2026 is the horizontal ellipsis character.
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(shown.trimmed().endsWith("64x48 pixels.")) << shown.toStdString();
            EXPECT_TRUE(shown.startsWith("Original File: m")) << shown.toStdString();
        }
        // The help event is aimed at the middle of the bar, inside part 1.
        const QPoint inPart1(m_application->viewWidth() / 2, bar->height() / 2);
        QHelpEvent help(QEvent::ToolTip, inPart1, bar->mapToGlobal(inPart1));
        QApplication::sendEvent(bar, &help);
        // There is no tooltip when the text fits. When it is elided, the tooltip is the whole text
        // without its trailing space.
        EXPECT_EQ(QToolTip::text(), c.fits ? QString() : whole.trimmed());
        QToolTip::hideText();
    }
}

TEST_F(ApplicationWindowTest, DroppedPictureIsOpened) {
    writePicture("dropped.png");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_dataFolder.filePath("dropped.png"))});
    ClientArea* area = m_window.clientArea();
    // The drag enter comes first, as it would in a real drag, and the drop follows at the same
    // point.
    QDragEnterEvent enter(QPoint(50, 80), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(QPointF(50, 80), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    // The dropped file is opened by way of the event loop, so the caption is awaited rather than
    // checked at once.
    EXPECT_TRUE(waitUntil([this] { return m_window.windowTitle() == " Orvantix:   dropped.png "; },
                          "the dropped picture is open"));
    EXPECT_EQ(m_application->picture().width(), 64);
}

TEST_F(ApplicationWindowTest, ClosingStoresTheWindowPlacement) {
    m_window.move(100, 120);
    m_window.resize(500, 400);
    // Moving and resizing settle in the event loop, so the test waits for both before reading the
    // frame.
    ASSERT_TRUE(waitUntil([this] { return m_window.pos() == QPoint(100, 120) && laidOut(); },
                          "the window has moved and is laid out again"));
    // The record keeps the outer frame, borders included.
    const QRect frame = m_window.frameGeometry();
    m_window.close();
    EXPECT_FALSE(m_window.isVisible());
    // The placement is the second line of Conf.Vlx; the first line is read and skipped.
    std::ifstream file(m_dataFolder.filePath("Conf.Vlx").toStdString());
    std::string record;
    std::string placement;
    std::getline(file, record);
    std::getline(file, placement);
    // The record ends with the frame's left, top, right and bottom: 100, 120, then 100 plus the
    // frame width and 120 plus the frame height.
    EXPECT_EQ(placement, "1 44 0 -1 -1 -1 -1 100 120 " + std::to_string(100 + frame.width()) +
                             " " + std::to_string(120 + frame.height()));
    // The frame includes the borders, so it is at least the 500 pixels asked for the window.
    EXPECT_GE(frame.width(), 500);
}

}  // namespace
}  // namespace orvantix::ui
