#pragma once

#include "document/image.h"
#include "geometry/view_geometry.h"
#include "ui/display_copy.h"

#include <QWidget>

#include <functional>

class QToolBar;

namespace orvantix::ui {

class StatusBar;

/// What the picture area shows at a paint, as the application's view state decides it.
struct PictureDrawing {
    /// Null or empty: nothing is drawn.
    const Image* picture = nullptr;
    geometry::ViewMode mode = geometry::ViewMode::FitToWindow;
    /// Fit mode: where the picture is stretched to, in client pixels.
    geometry::DrawTarget fitted;
    /// Original size: client pixel of the picture's top-left pixel.
    geometry::Point origin;
};

/// The main window's client area: the toolbar across its top (its window is 30 pixels high, so
/// the band above the picture is 31), the status bar across its bottom, and the picture drawn
/// in between. Mouse positions are reported in its pixels, the client coordinates the view
/// formulas use.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    /// The toolbar window's fixed height.
    static constexpr int kToolbarWindowHeight = geometry::kToolbarBand - 1;

    explicit ClientArea(QWidget* parent = nullptr);

    QToolBar* toolbar() const { return m_toolbar; }
    StatusBar* statusBar() const { return m_statusBar; }

    /// Asked at every paint that reaches the picture band for what to draw; until set, nothing
    /// is drawn.
    void setDrawingSource(std::function<PictureDrawing()> source);
    /// Mouse move, left press and left release in client pixels.
    void setMouseHandlers(std::function<void(QPoint)> moved, std::function<void(QPoint)> pressed,
                          std::function<void(QPoint)> released);
    /// Called after the area's size changed, with its new width and height.
    void setResizeHandler(std::function<void(QSize)> resized);
    /// Called after the picture has been drawn, to draw overlays (selection, print frame).
    void setOverlayPainter(std::function<void(QPainter&)> overlay);

    /// Forgets the fitted display copy and schedules a repaint with erasing: the picture's pixels
    /// may have changed.
    void invalidatePicture();

    /// The client rectangle's right edge and the status bar's height, as the view formulas read
    /// them.
    int clientRight() const { return width(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutBars();
    /// The band between the toolbar and the status bar (the window's bottom while the status
    /// bar is hidden), where the picture is drawn.
    QRect pictureBand() const;

    QToolBar* m_toolbar = nullptr;
    StatusBar* m_statusBar = nullptr;
    DisplayCopy m_displayCopy;
    std::function<PictureDrawing()> m_drawingSource;
    std::function<void(QPoint)> m_moved;
    std::function<void(QPoint)> m_pressed;
    std::function<void(QPoint)> m_released;
    std::function<void(QSize)> m_resized;
    std::function<void(QPainter&)> m_overlay;
};

}  // namespace orvantix::ui
