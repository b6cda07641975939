/*
 * A widget for the picture area, with a toolbar pinned to the top and a status bar to the bottom,
 * both placed by hand on each resize. Painting asks the drawing source what to show and draws the
 * picture, fitted or at original size, through a display copy. It then draws the overlay boxes and
 * lines, all clipped to the band between the bars. Mouse, wheel and drop events become signals in
 * shell terms. While a confinement is set, the mouse is grabbed and pointer positions are clamped
 * into the confinement.
 */
#include "ui/client_area.h"

#include "ui/qt_rect.h"
#include "ui/status_bar.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orvantix::ui {

namespace {

/// One notch of an ordinary mouse wheel, in eighths of a degree.
constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;


// Maps Qt's three main buttons; any other button gives nullopt, and its press or release emits
// nothing.
std::optional<shell::MouseButton> mouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return shell::MouseButton::Left;
        case Qt::RightButton: return shell::MouseButton::Right;
        case Qt::MiddleButton: return shell::MouseButton::Middle;
        default: break;
    }
    return std::nullopt;
}

QColor qtColour(const shell::Rgb& colour) { return QColor(colour.red, colour.green, colour.blue); }

}  // namespace

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    // paintEvent fills its whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves are delivered even with no button held, so mouseMoved also fires on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setIconSize(QSize(16, 15));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setFixedHeight(kToolbarWindowHeight);
    // The bars are opaque: a picture scrolled under them never shows through.
    m_toolbar->setAutoFillBackground(true);
    m_statusBar = new StatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setAutoFillBackground(true);
    layoutBars();
}

void ClientArea::setDrawingSource(std::function<shell::ViewDrawing()> source) {
    m_drawingSource = std::move(source);
}

void ClientArea::setOverlay(const shell::Overlay& overlay) { m_overlay = overlay; }

void ClientArea::confinePointer(const QRect& area) {
    m_confinement = area;
    // grabMouse keeps mouse events coming here even when the pointer leaves the widget;
    // releasePointer undoes it only while a confinement is set.
    grabMouse();
}

void ClientArea::releasePointer() {
    if (m_confinement) {
        m_confinement.reset();
        releaseMouse();
    }
}

QPoint ClientArea::confined(QPoint position) {
    // An empty area confines nothing.
    if (!m_confinement || m_confinement->isEmpty()) {
        return position;
    }
    const QRect& area = *m_confinement;
    // QRect's right() and bottom() are the last pixels inside, so a 10 by 10 area at 0,0 clamps to
    // 0..9.
    const QPoint inside(std::clamp(position.x(), area.left(), area.right()),
                        std::clamp(position.y(), area.top(), area.bottom()));
    if (inside != position) {
        // The system cursor is moved back as well, so the pointer visibly stays inside.
        QCursor::setPos(mapToGlobal(inside));
    }
    return inside;
}

void ClientArea::layoutBars() {
    m_toolbar->setGeometry(0, 0, width(), kToolbarWindowHeight);
    const int statusHeight = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void ClientArea::resizeEvent(QResizeEvent*) {
    layoutBars();
    emit resized(size());
}

QRect ClientArea::pictureBand() const {
    // A hidden status bar gives its space to the band. With a 500-pixel height and the status bar
    // hidden, the band runs from the toolbar's bottom to 500.
    const int bottom = m_statusBar->isVisibleTo(this) ? m_statusBar->y() : height();
    return QRect(0, kToolbarWindowHeight, width(), bottom - kToolbarWindowHeight);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    // A repaint behind the toolbar or status bar alone (the progress bar's at-once repaint,
    // which comes in the middle of a command) is no paint of the view.
    const QRect band = pictureBand();
    if (!event->region().intersects(band)) {
        return;
    }
    const shell::ViewDrawing drawing = m_drawingSource ? m_drawingSource() : shell::ViewDrawing{};
    // Nothing of the picture or its overlay lands on the bars, however far it is scrolled.
    painter.setClipRect(band);
    if (drawing.drawPicture() && !drawing.picture->empty()) {
        const Image& picture = *drawing.picture;
        m_displayCopy.setColourProfile(drawing.colourProfile);
        if (drawing.mode == geometry::ViewMode::FitToWindow) {
            const QRect target = qtRect(drawing.drawn);
            if (target.width() > 0 && target.height() > 0) {
                // The image is scaled in device pixels so high-DPI screens get full detail: a 400
                // by 300 target at ratio 1.5 asks for 600 by 450.
                const qreal ratio = devicePixelRatioF();
                const QSize deviceSize(static_cast<int>(std::lround(target.width() * ratio)),
                                       static_cast<int>(std::lround(target.height() * ratio)));
                painter.drawImage(target.topLeft(),
                                  m_displayCopy.scaled(picture, drawing.revision, deviceSize, ratio));
            }
        } else if (drawing.mode == geometry::ViewMode::OriginalSize) {
            // Only the exposed part is converted and drawn, however large the picture.
            const QRect placed = qtRect(drawing.drawn);
            const QPoint origin = placed.topLeft();
            // Only the part lying in the placed picture, the repainted rect and the band is drawn.
            // translated(-origin) turns it into picture coordinates: with the picture at 100,50,
            // an exposed part starting at 120,60 reads from 20,10.
            const QRect exposed = placed.intersected(event->rect()).intersected(band);
            if (!exposed.isEmpty()) {
                m_displayCopy.drawAtOriginalSize(painter, exposed.topLeft(), picture,
                                                 exposed.translated(-origin));
            }
        }
    }
    paintOverlay(painter);
}

void ClientArea::paintOverlay(QPainter& painter) const {
    for (const shell::OverlayBox& box : m_overlay.boxes) {
        // Box areas treat right and bottom as exclusive, while QRect's corner points are
        // inclusive, hence the minus one.
        painter.fillRect(QRect(QPoint(box.area.left, box.area.top),
                               QPoint(box.area.right - 1, box.area.bottom - 1)),
                         qtColour(box.colour));
    }
    for (const shell::OverlayLine& line : m_overlay.lines) {
        painter.setPen(qtColour(line.colour));
        const int dx = line.to.x - line.from.x;
        const int dy = line.to.y - line.from.y;
        if (line.style == shell::OverlayLine::Style::Solid) {
            painter.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
            continue;
        }
        // Dotted: every other pixel from the first, along the longer axis.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        // A line from 0,0 to 6,3 has 6 steps and draws at i = 0, 2, 4, 6: (0,0), (2,1), (4,2),
        // (6,3). A zero-length line draws its single point.
        for (int i = 0; i <= steps; i += 2) {
            const int x = steps == 0 ? line.from.x : line.from.x + dx * i / steps;
            const int y = steps == 0 ? line.from.y : line.from.y + dy * i / steps;
            painter.drawPoint(x, y);
        }
    }
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(confined(event->position().toPoint()));
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (const auto button = mouseButton(event->button())) {
        emit mousePressed(*button, confined(event->position().toPoint()));
    }
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto button = mouseButton(event->button())) {
        emit mouseReleased(*button, confined(event->position().toPoint()));
    }
}

void ClientArea::wheelEvent(QWheelEvent* event) {
    // A notch scrolls as many lines as the desktop says (three unless set otherwise). Shift
    // turns the vertical wheel into a horizontal one, as elsewhere on the desktop.
    QPoint delta = event->angleDelta();
    // Shift remaps only when the event has no horizontal part of its own.
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0) {
        delta = QPoint(delta.y(), 0);
    }
    // Partial deltas from fine-grained wheels or touchpads add up until a full notch of 120: three
    // events of 40 make one notch. Integer division keeps the signed leftover for the next event.
    m_wheelRemainder += delta;
    const int notchesX = m_wheelRemainder.x() / kNotch;
    const int notchesY = m_wheelRemainder.y() / kNotch;
    m_wheelRemainder -= QPoint(notchesX * kNotch, notchesY * kNotch);
    const int lines = QApplication::wheelScrollLines();
    // A positive delta turns the wheel away from the user: up, or left.
    if (notchesY != 0) {
        // Negated, so one notch up with 3 lines per notch emits -3.
        emit wheelTurned(shell::Orientation::Vertical, -notchesY * lines);
    }
    if (notchesX != 0) {
        emit wheelTurned(shell::Orientation::Horizontal, -notchesX * lines);
    }
    event->accept();
}

void ClientArea::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // Only the first URL is checked here, and the drop is offered when it is a local file.
    if (data != nullptr && data->hasUrls() && !data->urls().isEmpty() &&
        data->urls().constFirst().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void ClientArea::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Non-local URLs are skipped; if none is local, the drop is left unaccepted and no signal
    // fires.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(paths);
    }
}

}  // namespace orvantix::ui
