// Real mouse events on the client area of the editor's window: the drag reaches the application,
// the pointer stays on the picture while the button is down, and the contour and handles show.
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "support/wait_until.h"
#include "support/scripted_main_window.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orvantix::ui {
namespace {

class SelectionMouseTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dataFolder.isValid());
        shell::ApplicationSetup setup;
        setup.dataFolder = m_dataFolder.path().toStdString();
        setup.libraryFolder = ORVANTIX_BIN_DIR;
        m_application = std::make_unique<shell::Application>(m_window, setup);
        m_window.setEvents(m_application.get());
        m_application->start();
        ASSERT_TRUE(waitUntil([this] { return m_application->viewWidth() > 0; }, "the layout"));
        // A flat grey picture, so every contour and handle pixel stands out.
        QImage grey(400, 300, QImage::Format_RGB888);
        grey.fill(QColor(128, 128, 128));
        const QString path = m_dataFolder.filePath(QStringLiteral("grey.png"));
        ASSERT_TRUE(grey.save(path));
        m_window.openPath = path.toStdString();
        m_application->command(shell::command::kOpen);
        // The fitted picture's geometry, with nothing painted yet.
        ASSERT_NE(m_application->paintState().scale.s, 1.0f);
    }
    void TearDown() override { m_window.setEvents(nullptr); }

    QColor pixelAt(const QImage& shot, int x, int y) const {
        const qreal ratio = shot.devicePixelRatio();
        return QColor(shot.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
    }

    QTemporaryDir m_dataFolder;
    ScriptedMainWindow m_window;
    std::unique_ptr<shell::Application> m_application;
};

TEST_F(SelectionMouseTest, DragDrawsTheTwoToneContourAndStripedHandles) {
    ClientArea* area = m_window.clientArea();
    const QRect band = area->pictureBand();
    const QPoint from = band.center() - QPoint(80, 60);
    const QPoint to = band.center() + QPoint(90, 70);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(QWidget::mouseGrabber(), area);
    ASSERT_TRUE(area->pointerConfinement().has_value());
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(area, from + (to - from) * step / 10);
    // Far outside the window the pointer is held on the picture.
    QTest::mouseMove(area, QPoint(-500, -500));
    const QRect confinement = *area->pointerConfinement();
    QTest::mouseMove(area, to);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(area->pointerConfinement().has_value());
    EXPECT_TRUE(confinement.contains(band.center()));
    EXPECT_GE(confinement.top(), band.top());

    const shell::Selection& selection = m_application->selection();
    ASSERT_TRUE(m_application->flags().selectionExists);
    ASSERT_TRUE(m_application->flags().selectionCropEnabled);
    const shell::WindowCorners corners = selection.window();
    EXPECT_LT(corners.x1, corners.x2);
    EXPECT_LT(corners.y1, corners.y2);

    const QImage shot = area->grab().toImage();
    const QColor dark(1, 1, 1);
    const QColor light(250, 250, 250);
    const QColor grey(128, 128, 128);
    // The top side, away from the handles: dark and light pixels in turn from the first corner,
    // so the outline shows on any picture.
    const int x = corners.x1 + 12;
    const int y = corners.y1;
    EXPECT_EQ(pixelAt(shot, x, y), dark);
    EXPECT_EQ(pixelAt(shot, x + 1, y), light);
    EXPECT_EQ(pixelAt(shot, x + 2, y), dark);
    // Inside the rectangle the picture shows unchanged.
    EXPECT_EQ(pixelAt(shot, (corners.x1 + corners.x2) / 2 + 7, (corners.y1 + corners.y2) / 2 + 9),
              grey);
    // Handle 8 at the bottom-right corner: dark and light stripes, six pixels wide.
    const geometry::Rect handle = selection.handleSquares()[7];
    EXPECT_EQ(pixelAt(shot, handle.left, handle.top), dark);
    EXPECT_EQ(pixelAt(shot, handle.left + 1, handle.top + 1), light);
    EXPECT_EQ(pixelAt(shot, handle.left + 5, handle.top + 2), dark);
    EXPECT_EQ(pixelAt(shot, handle.left + 5, handle.top + 5), light);
    EXPECT_EQ(pixelAt(shot, handle.left + 6, handle.top + 1), grey);

    // Crop cuts the picture to what was drawn and takes the contour away.
    const InclusiveRect rect = selection.committed();
    m_application->command(shell::command::kCrop);
    EXPECT_EQ(m_application->picture().width(), rect.x2 - rect.x1 + 1);
    EXPECT_EQ(m_application->picture().height(), rect.y2 - rect.y1 + 1);
    area->repaint();
    const QImage after = area->grab().toImage();
    EXPECT_NE(pixelAt(after, handle.left, handle.top), dark);
}

}  // namespace
}  // namespace orvantix::ui
