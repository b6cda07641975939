// The print frame in the real main window: chosen at Original Size, dragged with real mouse
// events on the client widget, drawn, and cropped to.
#include "geometry/print_frame.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "shell/selection.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "ui/status_bar.h"
#include "support/wait_until.h"
#include "support/scripted_main_window.h"

#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orvantix::ui {
namespace {

using namespace shell::command;

// The grey picture is a single flat colour, so any pixel of kDots in a grab can only be part of
// the outline.
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kDots = qRgb(1, 1, 1);

class PrintFrameWindowTest : public testing::Test {
protected:
    // The grey picture is 1200 x 900, large enough that Original Size needs scroll bars. The
    // fixture waits for the open to finish, so every test starts with the picture loaded.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        QImage picture(1200, 900, QImage::Format_RGB888);
        picture.fill(kGrey);
        const QString path = m_folder.filePath("grey.png");
        ASSERT_TRUE(picture.save(path));
        m_window.openPath = path.toStdString();
        shell::ApplicationSetup setup;
        setup.dataFolder = m_folder.path().toStdString();
        setup.libraryFolder = ORVANTIX_BIN_DIR;
        m_application = std::make_unique<shell::Application>(m_window, setup);
        m_window.setEvents(m_application.get());
        m_application->start();
        m_application->command(kOpen);
        ASSERT_TRUE(waitUntil([this] { return m_application->picture().width() == 1200; },
                              "the picture is open"));
    }
    void TearDown() override { m_window.setEvents(nullptr); }

    // The selection text is read from part 2 of the status bar.
    QString status() const { return m_window.clientArea()->statusBar()->text(2); }

    /// Whether column x between rows top and bottom holds any dot of the outline.
    static bool dottedColumn(const QImage& shot, int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            if (shot.pixel(x, y) == kDots) return true;
        return false;
    }

    QTemporaryDir m_folder;
    ScriptedMainWindow m_window;
    std::unique_ptr<shell::Application> m_application;
};

TEST_F(PrintFrameWindowTest, FrameChosenAtOriginalSizeIsDraggedDrawnAndCropped) {
    // The test waits for the scroll bars, so the frame is chosen while the original-size layout is
    // really in place.
    m_application->command(kOriginalSize);
    ASSERT_TRUE(waitUntil([this] { return m_window.scrollBar(shell::Orientation::Vertical)->isVisible(); },
                          "the scroll bars are shown"));
    m_application->command(kPrint4x6);
    // The scroll bars going away lay the window out again; the frame must outlive that.
    ASSERT_TRUE(waitUntil(
        [this] {
            return !m_window.scrollBar(shell::Orientation::Vertical)->isVisible() &&
                   m_application->viewWidth() == m_window.clientArea()->width();
        },
        "the window is laid out without the scroll bars"));
    // The checks run only once the window has been laid out again without scroll bars, so the
    // frame checked here is the one that outlived that relayout.
    ASSERT_TRUE(m_application->flags().frameCropEnabled);
    EXPECT_EQ(status(), "Selection (1,51:1200,850)");

    // The model is built from the drawn rectangle reported after the relayout, and is placed the
    // same way as the application's frame. Replaying the same press, drag and release on it
    // predicts where the real frame should end up.
    const geometry::PictureMapping view(1200, 900, m_application->paint().drawn);
    geometry::PrintFrame model;
    model.place(view, geometry::frameUnits({6, 4}, 1200, 900, false));
    const geometry::Rect start = model.window();

    QWidget* area = m_window.clientArea();
    const QImage before = area->grab().toImage();
    EXPECT_TRUE(dottedColumn(before, start.left, start.top, start.bottom));

    // The left edge dragged 60 pixels inwards with real mouse events.
    const int middle = (start.top + start.bottom) / 2;
    const QPoint press(start.left + 1, middle);
    const QPoint to(start.left + 60, middle);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, press);
    // The press lands one pixel inside the left edge, within reach of that edge's handle, so the
    // drag moves the edge and not the whole frame.
    model.press({press.x(), press.y()}, shell::Selection::kHandleReach);
    QTest::mouseMove(area, to);
    model.dragTo(view, {to.x(), to.y()});
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
    model.release();

    const geometry::Rect shrunk = model.window();
    // Of the 60 pixels dragged, the test demands more than 40, which leaves room for the frame
    // keeping its proportions or snapping.
    ASSERT_GT(shrunk.left, start.left + 40);
    // The real frame's status text must match the text made from the model's picture rectangle, so
    // both followed the same drag.
    EXPECT_EQ(status().toStdString(), shell::selectionStatusText(model.image()));
    // Repaints arrive later than the release, so the test polls the grab until the new column
    // holds dots and the old column holds none.
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage shot = area->grab().toImage();
            return dottedColumn(shot, shrunk.left, shrunk.top, shrunk.bottom) &&
                   !dottedColumn(shot, start.left, start.top, start.bottom);
        },
        "the outline is drawn at its new place and gone from the old one"));

    m_application->command(kCrop);
    // Crop cuts the picture to the frame's own rectangle and not to an earlier selection.
    EXPECT_EQ(m_application->picture().width(), model.image().x2 - model.image().x1 + 1);
    EXPECT_EQ(m_application->picture().height(), model.image().y2 - model.image().y1 + 1);
    // After the crop the frame is gone, so cropping to the frame is switched off.
    EXPECT_FALSE(m_application->flags().frameCropEnabled);
}

}  // namespace
}  // namespace orvantix::ui
