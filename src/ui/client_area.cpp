#include "ui/client_area.h"

#include "ui/status_bar.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolBar>

#include <cmath>

namespace orvantix::ui {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setIconSize(QSize(16, 15));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setFixedHeight(kToolbarWindowHeight);
    m_statusBar = new StatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    layoutBars();
}

void ClientArea::setDrawingSource(std::function<PictureDrawing()> source) {
    m_drawingSource = std::move(source);
}

void ClientArea::setMouseHandlers(std::function<void(QPoint)> moved,
                                  std::function<void(QPoint)> pressed,
                                  std::function<void(QPoint)> released) {
    m_moved = std::move(moved);
    m_pressed = std::move(pressed);
    m_released = std::move(released);
}

void ClientArea::setResizeHandler(std::function<void(QSize)> resized) {
    m_resized = std::move(resized);
}

void ClientArea::setOverlayPainter(std::function<void(QPainter&)> overlay) {
    m_overlay = std::move(overlay);
}

void ClientArea::invalidatePicture() {
    m_displayCopy.invalidate();
    update();
}

void ClientArea::layoutBars() {
    m_toolbar->setGeometry(0, 0, width(), kToolbarWindowHeight);
    const int statusHeight = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void ClientArea::resizeEvent(QResizeEvent*) {
    layoutBars();
    if (m_resized) {
        m_resized(size());
    }
}

namespace {

QRect roundedRect(const geometry::DrawTarget& target) {
    const int left = static_cast<int>(std::lround(target.left));
    const int top = static_cast<int>(std::lround(target.top));
    const int right = static_cast<int>(std::lround(target.right));
    const int bottom = static_cast<int>(std::lround(target.bottom));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

QRect ClientArea::pictureBand() const {
    const int bottom = m_statusBar->isVisibleTo(this) ? m_statusBar->y() : height();
    return QRect(0, kToolbarWindowHeight, width(), bottom - kToolbarWindowHeight);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    // A repaint behind the toolbar or status bar alone (the progress bar's at-once repaint,
    // which comes in the middle of a command) is no paint of the view.
    if (!event->region().intersects(pictureBand())) {
        return;
    }
    const PictureDrawing drawing = m_drawingSource ? m_drawingSource() : PictureDrawing{};
    if (drawing.picture != nullptr && !drawing.picture->empty()) {
        const Image& picture = *drawing.picture;
        if (drawing.mode == geometry::ViewMode::FitToWindow) {
            const QRect target = roundedRect(drawing.fitted);
            if (target.width() > 0 && target.height() > 0) {
                const qreal ratio = devicePixelRatioF();
                const QSize deviceSize(static_cast<int>(std::lround(target.width() * ratio)),
                                       static_cast<int>(std::lround(target.height() * ratio)));
                QImage scaled = m_displayCopy.scaled(picture, deviceSize);
                scaled.setDevicePixelRatio(ratio);
                painter.drawImage(target.topLeft(), scaled);
            }
        } else if (drawing.mode == geometry::ViewMode::OriginalSize) {
            // Only the exposed part is converted and drawn, however large the picture.
            const QPoint origin(drawing.origin.x, drawing.origin.y);
            const QRect placed(origin, QSize(picture.width(), picture.height()));
            const QRect exposed = placed.intersected(event->rect());
            if (!exposed.isEmpty()) {
                painter.drawImage(exposed.topLeft(), wrapPicture(picture),
                                  exposed.translated(-origin));
            }
        }
    }
    if (m_overlay) {
        m_overlay(painter);
    }
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    if (m_moved) {
        m_moved(event->position().toPoint());
    }
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed(event->position().toPoint());
    }
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_released) {
        m_released(event->position().toPoint());
    }
}

}  // namespace orvantix::ui
