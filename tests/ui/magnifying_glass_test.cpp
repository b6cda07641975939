// The magnifying glass in the real main window, offscreen: what it shows at full size and at
// the view's scale (its pixels read back and compared with the picture), how it follows a
// move, the white beside the picture near the edges, and the toolbar and menu around it.
#include "shell/application.h"
#include "shell/magnifying_glass.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "support/wait_until.h"
#include "support/scripted_main_window.h"

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace orvantix::ui {
namespace {

constexpr int kGlass = shell::command::kMagnifyingGlass;

/// The picture point a pixel of the coded picture shows: red and green carry the low bytes of
/// x and y, blue their high nibbles.
QPoint decoded(QRgb pixel) {
    return {((qBlue(pixel) & 15) << 8) | qRed(pixel), ((qBlue(pixel) >> 4) << 8) | qGreen(pixel)};
}

class MagnifyingGlassWindowTest : public testing::Test {
protected:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1200;

    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        QImage coded(kWidth, kHeight, QImage::Format_RGB888);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                coded.setPixel(x, y, qRgb(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)));
            }
        }
        const QString path = m_folder.filePath(QStringLiteral("coded.png"));
        ASSERT_TRUE(coded.save(path));
        shell::ApplicationSetup setup;
        setup.dataFolder = m_folder.path().toStdString();
        setup.libraryFolder = ORVANTIX_BIN_DIR;
        m_application = std::make_unique<shell::Application>(m_window, setup);
        m_window.setEvents(m_application.get());
        m_application->start();
        ASSERT_TRUE(waitUntil([this] { return laidOut(); }, "the window is shown and laid out"));
        m_window.openPath = path.toStdString();
        m_application->command(shell::command::kOpen);
        ASSERT_EQ(m_application->picture().width(), kWidth);
    }
    void TearDown() override { m_window.setEvents(nullptr); }

    /// The view geometry the glass is placed by is the opened picture's in the window as it is,
    /// whether or not anything has been painted, and the glass is offered.
    void expectGlassOffered() {
        const geometry::FitScale scale =
            geometry::fitScale(m_application->viewWidth(), m_application->viewHeight(), kWidth, kHeight);
        ASSERT_EQ(m_application->paintState().magnifierRectangle,
                  geometry::fitDisplayRectangle(m_window.windowFrame(), m_application->viewWidth(),
                                                m_application->viewHeight(), kWidth, kHeight, scale,
                                                m_application->toolbarBottom()));
        ASSERT_NE(glassButton(), nullptr);
        ASSERT_TRUE(glassButton()->isEnabled());
    }

    /// True once the window is on screen, its layout has given the client area the room the
    /// visible scroll bars leave, and the application has been told that size.
    bool laidOut() const {
        const QWindow* handle = m_window.windowHandle();
        const QWidget* central = m_window.centralWidget();
        const QScrollBar* vertical = m_window.scrollBar(shell::Orientation::Vertical);
        const QScrollBar* horizontal = m_window.scrollBar(shell::Orientation::Horizontal);
        const int width = central->width() - (vertical->isVisible() ? vertical->width() : 0);
        const int height = central->height() - (horizontal->isVisible() ? horizontal->height() : 0);
        return handle != nullptr && handle->isExposed() &&
               m_window.clientArea()->size() == QSize(width, height) &&
               m_application->viewWidth() == width;
    }

    QAction* glassButton() const {
        for (QAction* action : m_window.toolbarActions()) {
            if (action != nullptr && action->data().toInt() == kGlass) return action;
        }
        return nullptr;
    }
    ToolWindow* openGlass() {
        expectGlassOffered();
        m_application->command(kGlass);
        ToolWindow* glass = m_window.toolWindow();
        EXPECT_NE(glass, nullptr);
        if (glass != nullptr) QCoreApplication::processEvents();
        return glass;
    }
    shell::MagnifierFit fit() const {
        const auto fit = shell::magnifierFit(kWidth, kHeight,
                                             m_application->paintState().magnifierRectangle);
        EXPECT_TRUE(fit.has_value());
        return fit.value_or(shell::MagnifierFit{});
    }
    /// The screen distance from the displayed picture's corner to the glass's centre.
    QPoint centreOverPicture(const ToolWindow& glass) const {
        const geometry::Rect& p = m_application->paintState().magnifierRectangle;
        const QPoint topLeft = glass.mapToGlobal(QPoint(0, 0));
        const shell::MagnifierFit f = fit();
        return {topLeft.x() + glass.width() / 2 - (p.left + f.offsetX),
                topLeft.y() + glass.height() / 2 - (p.top + f.offsetY)};
    }
    /// Moves the glass so its centre is `centre` screen pixels from the picture's corner.
    void centreAt(ToolWindow& glass, QPoint centre) {
        glass.move(glass.pos() + centre - centreOverPicture(glass));
        QCoreApplication::processEvents();
    }
    /// The glass's picture area as painted.
    QImage pictureArea(ToolWindow& glass) const {
        return glass.grab(glass.pictureArea()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    void setSlider(ToolWindow& glass, int position) {
        auto* slider = glass.findChild<QSlider*>(QStringLiteral("toolWindowSlider"));
        ASSERT_NE(slider, nullptr);
        slider->setValue(position);
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_folder;
    ScriptedMainWindow m_window;
    std::unique_ptr<shell::Application> m_application;
};

TEST_F(MagnifyingGlassWindowTest, RightAfterOpenItOpensOverThePicture) {
    // No paint is waited for: the glass places itself by the geometry Open left.
    m_application->command(kGlass);
    ToolWindow* glass = m_window.toolWindow();
    ASSERT_NE(glass, nullptr);
    const geometry::Rect& p = m_application->paintState().magnifierRectangle;
    const QRect picture(m_window.clientArea()->mapFromGlobal(QPoint(p.left, p.top)),
                        QSize(p.width(), p.height()));
    EXPECT_TRUE(m_window.clientArea()->rect().contains(glass->geometry()))
        << glass->geometry().x() << ", " << glass->geometry().y();
    EXPECT_TRUE(picture.contains(glass->geometry().center()));
}

TEST_F(MagnifyingGlassWindowTest, AtFullSizeEveryPixelIsThePicturesUnderTheCentre) {
    ToolWindow* glass = openGlass();
    ASSERT_NE(glass, nullptr);
    const float zmax = fit().fullSizeZoom;
    for (const QPoint centre : {QPoint(90, 70), QPoint(130, 95)}) {
        centreAt(*glass, centre);
        ASSERT_EQ(centreOverPicture(*glass), centre);
        const QImage shot = pictureArea(*glass);
        const QRect area = glass->pictureArea();
        // Pixel (x, y) of the glass shows picture pixel (x - 75 + ANINT(cx zmax), ...): the
        // width is stretched to exactly W pixels, the height to ANINT(dh zmax), which may be a
        // pixel more or less than H.
        const int shiftX = 75 - static_cast<int>(std::lround(centre.x() * double(zmax)));
        const int shiftY = 75 - static_cast<int>(std::lround(centre.y() * double(zmax)));
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QPoint shown = decoded(shot.pixel(x, y));
                ASSERT_EQ(shown.x(), x - shiftX) << "glass pixel " << x << ", " << y;
                ASSERT_NEAR(shown.y(), y + area.top() - shiftY, 1) << "glass pixel " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(glass->findChild<QLabel*>(QStringLiteral("toolWindowCaption"))->text(),
              QString::fromStdString(shell::magnifierCaption(zmax, false)));
}

TEST_F(MagnifyingGlassWindowTest, AtSliderZeroItShowsThePictureAtTheViewsScale) {
    ToolWindow* glass = openGlass();
    ASSERT_NE(glass, nullptr);
    setSlider(*glass, 0);
    const shell::MagnifierFit f = fit();
    const QPoint centre(f.displayedWidth / 2, f.displayedHeight / 2);
    centreAt(*glass, centre);
    const QImage shot = pictureArea(*glass);
    const QRect area = glass->pictureArea();
    const double step = double(kWidth) / f.displayedWidth;
    const int left = 75 - centre.x();
    const int top = 75 - centre.y();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint shown = decoded(shot.pixel(x, y));
            // Nearest sampling: within a step of where the pixel's span starts.
            const double wantX = (x - left) * step;
            const double wantY = (y + area.top() - top) * step;
            ASSERT_NEAR(shown.x(), wantX, step + 1) << "glass pixel " << x << ", " << y;
            ASSERT_NEAR(shown.y(), wantY, step + 1) << "glass pixel " << x << ", " << y;
        }
    }
    EXPECT_EQ(glass->findChild<QLabel*>(QStringLiteral("toolWindowCaption"))->text(),
              QStringLiteral("Magnification x1.00"));
}

TEST_F(MagnifyingGlassWindowTest, NearTheLeftEdgeTheAreaBesideThePictureIsWhite) {
    ToolWindow* glass = openGlass();
    ASSERT_NE(glass, nullptr);
    const float zmax = fit().fullSizeZoom;
    centreAt(*glass, QPoint(5, 60));
    const QImage shot = pictureArea(*glass);
    const int pictureLeft = 75 - static_cast<int>(std::lround(5 * double(zmax)));
    ASSERT_GT(pictureLeft, 2);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < pictureLeft; ++x) {
            ASSERT_EQ(shot.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
        }
        EXPECT_EQ(decoded(shot.pixel(pictureLeft, y)).x(), 0);
    }
}

// A resize changes the view's scale: the glass goes on showing the same picture point at the
// zoom the slider asks for at the new scale, and its caption says that zoom; a window too small
// to show the picture reduced closes it.
TEST_F(MagnifyingGlassWindowTest, AResizeKeepsTheSamePictureUnderTheGlassAtTheNewScale) {
    ToolWindow* glass = openGlass();
    ASSERT_NE(glass, nullptr);
    setSlider(*glass, 50);
    const float zmax = fit().fullSizeZoom;
    const QPoint centre(fit().displayedWidth / 2 - 20, fit().displayedHeight / 2 + 10);
    centreAt(*glass, centre);
    const QPoint point(static_cast<int>(std::lround(centre.x() * double(zmax))),
                       static_cast<int>(std::lround(centre.y() * double(zmax))));
    const QPoint middle(glass->width() / 2, glass->height() / 2 - ToolWindow::kCaptionHeight);
    ASSERT_LE((decoded(pictureArea(*glass).pixel(middle)) - point).manhattanLength(), 6);

    for (const QSize size : {QSize(1100, 800), QSize(620, 470)}) {
        SCOPED_TRACE(size.width());
        m_window.resize(size);
        ASSERT_TRUE(waitUntil([&] { return m_window.size() == size && laidOut(); }, "the window is laid out"));
        glass = m_window.toolWindow();
        ASSERT_NE(glass, nullptr);
        const shell::MagnifierFit now = fit();
        ASSERT_NE(now.fullSizeZoom, zmax);
        const float zoom = shell::magnifierZoom(50, now.fullSizeZoom);
        EXPECT_EQ(glass->findChild<QLabel*>(QStringLiteral("toolWindowCaption"))->text(),
                  QString::fromStdString(shell::magnifierCaption(zoom, true)));
        // The same picture point under the centre, give or take what a screen pixel holds.
        const QPoint shown = decoded(pictureArea(*glass).pixel(middle));
        EXPECT_LE((shown - point).manhattanLength(), 2 * static_cast<int>(std::ceil(now.fullSizeZoom)) + 2)
            << shown.x() << ", " << shown.y();
    }

    // However small the window, a glass left open lies over the picture it enlarges.
    const QSize tiny(300, 230);
    m_window.resize(tiny);
    ASSERT_TRUE(waitUntil([&] { return m_window.size() == tiny && laidOut(); }, "the window is laid out"));
    if (ToolWindow* left = m_window.toolWindow()) {
        const QPoint over = centreOverPicture(*left);
        EXPECT_TRUE(QRect(0, 0, fit().displayedWidth, fit().displayedHeight).contains(over))
            << over.x() << ", " << over.y();
    }
}

// The caption ends before the close button, whole: a large zoom has more digits to show.
TEST(ToolWindowCaption, FitsBesideTheCloseButton) {
    class Model : public shell::ToolWindowModel {
    public:
        std::string caption() const override { return "Magnification: x125.38"; }
        int sliderPosition() const override { return 100; }
        void sliderMoved(int) override {}
        void frameChanged(const geometry::Rect&) override {}
        shell::ToolWindowDrawing drawing() override { return {}; }
        void closedByUser() override {}
    } model;
    QWidget parent;
    parent.resize(600, 400);
    ToolWindow glass(model, &parent);
    glass.setGeometry(10, 10, shell::MagnifyingGlass::kSize, shell::MagnifyingGlass::kSize);
    parent.show();
    glass.refresh();
    auto* caption = glass.findChild<QLabel*>(QStringLiteral("toolWindowCaption"));
    auto* close = glass.findChild<QToolButton*>(QStringLiteral("toolWindowClose"));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_LE(caption->geometry().right(), close->geometry().left() - 1);
    EXPECT_EQ(caption->text(), QStringLiteral("Magnification: x125.38"));
    EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()), caption->contentsRect().width());
}

TEST_F(MagnifyingGlassWindowTest, ToolbarAndMenuFollowTheGlass) {
    QAction* item = m_window.commandAction(kGlass);
    ASSERT_NE(item, nullptr);
    ToolWindow* glass = openGlass();
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(glassButton(), nullptr);
    EXPECT_TRUE(glassButton()->isChecked());
    EXPECT_TRUE(glassButton()->isEnabled());

    // The close button of its caption.
    auto* close = glass->findChild<QToolButton*>(QStringLiteral("toolWindowClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    ASSERT_TRUE(waitUntil([this] { return m_window.toolWindow() == nullptr; }, "the glass goes"));
    EXPECT_FALSE(glassButton()->isChecked());
    EXPECT_TRUE(glassButton()->isEnabled());

    // From the toolbar, then Original Size closes it and greys the command.
    glassButton()->trigger();
    ASSERT_NE(m_window.toolWindow(), nullptr);
    EXPECT_TRUE(glassButton()->isChecked());
    m_application->command(shell::command::kOriginalSize);
    EXPECT_EQ(m_window.toolWindow(), nullptr);
    EXPECT_FALSE(glassButton()->isChecked());
    EXPECT_FALSE(glassButton()->isEnabled());
    m_application->menuAboutToOpen();
    EXPECT_FALSE(item->isEnabled());
}

}  // namespace
}  // namespace orvantix::ui
