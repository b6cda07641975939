/*
 * Shows a captioned child window whose state all lives in a ToolWindowModel. The caption, the
 * slider position and the picture to draw come from the model, and every move, resize, slider step
 * and close is sent back to it. Geometry changes reach the model through reportFrame, which sends
 * the window's screen rectangle and then repaints; showModel reads the caption and slider back.
 * The caption label is filtered by this window so dragging it moves the window, with
 * moveInsideParent keeping it within the parent. paintEvent scales only the visible slice of the
 * model's picture into the area between the caption strip and the slider.
 */
#include "ui/tool_window.h"

#include "ui/display_copy.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace orvantix::ui {

ToolWindow::ToolWindow(shell::ToolWindowModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("toolWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("toolWindowCaption"));
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Highlight);
    m_caption->setForegroundRole(QPalette::HighlightedText);
    m_caption->setContentsMargins(4, 0, 0, 0);
    m_caption->installEventFilter(this);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("toolWindowClose"));
    m_close->setText(QStringLiteral("\u00d7"));
    m_close->setAutoRaise(true);
    // The model hears of the close first. deleteLater defers deletion to the event loop, after
    // this handler has returned.
    connect(m_close, &QToolButton::clicked, this, [this] {
        m_model.closedByUser();
        deleteLater();
    });
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("toolWindowSlider"));
    m_slider->setRange(0, 100);
    m_slider->setPageStep(5);
    m_slider->setSingleStep(1);
    m_slider->setTickInterval(5);
    m_slider->setTickPosition(QSlider::TicksBelow);
    // Each step goes to the model before anything is read back, so the caption and position shown
    // are whatever the model holds after the step.
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_model.sliderMoved(position);
        showModel();
    });
    // The caption strip has no size yet; resizeEvent fits the caption again once it does.
    showModel();
}

void ToolWindow::refresh() {
    // The model gets the frame before caption and slider are read, so they reflect what it
    // recomputed.
    reportFrame();
    showModel();
}

void ToolWindow::placeAt(const QPoint& screenTopLeft) {
    if (parentWidget() != nullptr) {
        // Without a parent the window is not moved, but its frame is still reported.
        moveInsideParent(parentWidget()->mapFromGlobal(screenTopLeft));
    }
    reportFrame();
}

void ToolWindow::moveInsideParent(const QPoint& topLeft) {
    // Room is the furthest the top-left may go. For a 500 x 400 parent and a 200 x 150 window, x
    // is clamped to 0..300 and y to 0..250. A window larger than its parent gets 0 and sits at the
    // parent's top-left.
    const QSize room = parentWidget()->size() - size();
    move(std::clamp(topLeft.x(), 0, std::max(0, room.width())), std::clamp(topLeft.y(), 0, std::max(0, room.height())));
}

void ToolWindow::fitCaption() {
    const QRect strip = m_caption->contentsRect();
    const QString text = QString::fromStdString(m_model.caption());
    QFont font = this->font();
    // Down to a size still readable; below that the end gives way to an ellipsis.
    constexpr qreal kSmallestPointSize = 6.0;
    // The font shrinks by 0.5 points per pass until the text fits or it reaches 6 points. A font
    // sized in pixels reports a point size of -1, so it is never shrunk.
    while (QFontMetrics(font).horizontalAdvance(text) > strip.width() && font.pointSizeF() > kSmallestPointSize) {
        font.setPointSizeF(std::max(kSmallestPointSize, font.pointSizeF() - 0.5));
    }
    m_caption->setFont(font);
    // Text still too wide at the final size is cut with an ellipsis.
    m_caption->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, strip.width()));
}

void ToolWindow::showModel() {
    fitCaption();
    // valueChanged is blocked so showing the model's position is not sent back to the model as a
    // user step, which would re-enter showModel.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(m_model.sliderPosition());
    update();
}

QRect ToolWindow::pictureArea() const {
    // With the 22-pixel caption and 13-pixel slider, a window under 35 pixels tall gets an area of
    // height 0.
    return QRect(0, kCaptionHeight, width(), std::max(0, height() - kCaptionHeight - kSliderHeight));
}

void ToolWindow::resizeEvent(QResizeEvent*) {
    // The caption ends where the close button starts.
    m_caption->setGeometry(0, 0, std::max(0, width() - kCaptionHeight), kCaptionHeight);
    m_close->setGeometry(width() - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
    // The strip's width changed, so the caption is fitted again.
    fitCaption();
    m_slider->setGeometry(0, height() - kSliderHeight, width(), kSliderHeight);
    reportFrame();
}

// Every move, dragged or placed, reaches the model.
void ToolWindow::moveEvent(QMoveEvent*) { reportFrame(); }

void ToolWindow::reportFrame() {
    // Right and bottom are top-left plus size. A window at 100,50 sized 200 x 150 reports 100, 50,
    // 300, 200.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    m_model.frameChanged({topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height()});
    update();
}

void ToolWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = pictureArea();
    // Clipping keeps the fill and the picture off the caption strip and the slider.
    painter.setClipRect(area);
    const shell::ToolWindowDrawing drawing = m_model.drawing();
    // The area beside the picture is erased (to white near the picture's edges), so nothing
    // from an earlier position stays there.
    painter.fillRect(area, drawing.clearToWhite ? QBrush(Qt::white) : palette().window());
    // Without a picture or with an empty target, only the erase is done.
    if (drawing.picture == nullptr || drawing.picture->empty() || drawing.target.width() <= 0 ||
        drawing.target.height() <= 0) {
        return;
    }
    // Only the part of the picture that lands in the area is scaled, however large the zoom.
    const Image& picture = *drawing.picture;
    // The model's target top is relative to the picture area, so the caption height is added. Its
    // left is already in window pixels.
    const QRectF target(drawing.target.left, area.top() + drawing.target.top,
                        drawing.target.width(), drawing.target.height());
    const qreal scaleX = target.width() / picture.width();
    const qreal scaleY = target.height() / picture.height();
    // A picture lying wholly outside the area draws nothing.
    const QRectF visible = target.intersected(QRectF(area));
    if (visible.isEmpty()) {
        return;
    }
    // Rounding never lets the source reach past the picture's edges.
    const QRectF source =
        QRectF((visible.left() - target.left()) / scaleX, (visible.top() - target.top()) / scaleY,
               visible.width() / scaleX, visible.height() / scaleY)
            .intersected(QRectF(0, 0, picture.width(), picture.height()));
    // The visible rect is mapped back into picture pixels. A 100-pixel-wide picture drawn 400 wide
    // at x -200 has scale 4, so area x 0 reads picture x 50.
    painter.drawImage(visible, wrapPicture(picture), source);
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the caption label is handled here; other watched objects take the default path.
    if (watched != m_caption) {
        return QWidget::eventFilter(watched, event);
    }
    // The caption strip drags the window, kept wholly inside its parent.
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // The caption sits at the window's 0,0, so the grab point inside the label is also
                // window-relative.
                m_dragOffset = mouse->position().toPoint();
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            // Moves with no left press under way, or with no parent, are passed on.
            if (!m_dragOffset || parentWidget() == nullptr) {
                break;
            }
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The cursor in parent pixels, less the grab offset, is the new top-left, so the
            // grabbed point stays under the cursor.
            moveInsideParent(mapToParent(mouse->position().toPoint()) - *m_dragOffset);
            return true;
        }
        // Any button's release ends a drag and is consumed.
        case QEvent::MouseButtonRelease: m_dragOffset.reset(); return true;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvantix::ui
