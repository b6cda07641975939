#pragma once

#include "document/image.h"
#include "geometry/view_geometry.h"
#include "shell/platform.h"
#include "shell/view_paint.h"
#include "shell/window_events.h"
#include "ui/display_copy.h"

#include <QWidget>

#include <functional>
#include <optional>

class QToolBar;

namespace orvantix::ui {

class StatusBar;

/// The main window's client area: the toolbar across its top (its window is 30 pixels high, so
/// the band above the picture is 31), the status bar across its bottom, and the picture drawn
/// in between, with the overlay over it. Mouse positions are reported in its pixels, the client
/// coordinates the view formulas use.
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
    void setDrawingSource(std::function<shell::ViewDrawing()> source);
    /// Drawn over the picture from the next paint on.
    void setOverlay(const shell::Overlay& overlay);

    /// While set, every reported pointer position lies inside `area` (client pixels, right and
    /// bottom exclusive): the mouse is grabbed and the pointer put back inside when it leaves.
    void confinePointer(const QRect& area);
    void releasePointer();
    std::optional<QRect> pointerConfinement() const { return m_confinement; }

    /// The band between the toolbar and the status bar (the window's bottom while the status
    /// bar is hidden), where the picture is drawn.
    QRect pictureBand() const;

signals:
    void resized(QSize size);
    void mousePressed(shell::MouseButton button, QPoint position);
    void mouseMoved(QPoint position);
    void mouseReleased(shell::MouseButton button, QPoint position);
    /// The wheel turned by `lineSteps` line steps (negative: up or left).
    void wheelTurned(shell::Orientation orientation, int lineSteps);
    void filesDropped(QStringList paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void layoutBars();
    QPoint confined(QPoint position);
    void paintOverlay(QPainter& painter) const;

    QToolBar* m_toolbar = nullptr;
    StatusBar* m_statusBar = nullptr;
    DisplayCopy m_displayCopy;
    std::function<shell::ViewDrawing()> m_drawingSource;
    shell::Overlay m_overlay;
    std::optional<QRect> m_confinement;
    /// Wheel turns below a whole notch (high-resolution wheels and touchpads), kept until they
    /// add up to one.
    QPoint m_wheelRemainder;
};

}  // namespace orvantix::ui
