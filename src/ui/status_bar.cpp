/*
 * Draws a bar of three side-by-side parts. setParts stores each part's right edge and setText
 * stores each part's text, and both ask for a repaint. textRect works out each part's text box
 * from the previous part's right edge. shownText elides the text to fit that box. paintEvent draws
 * from these two, and the tooltip handler compares shownText with the full text to tell whether a
 * part was cut.
 */
#include "ui/status_bar.h"

#include <qdrawutil.h>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>

namespace orvantix::ui {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusBar::setParts(const std::array<int, 3>& rightEdges) {
    m_rightEdges = rightEdges;
    update();
}

void StatusBar::setText(int part, const QString& text) {
    // Parts outside 0 to 2 are dropped silently, so m_texts is only indexed in range.
    if (part < 0 || part > 2) {
        return;
    }
    m_texts[static_cast<std::size_t>(part)] = text;
    update();
}

QString StatusBar::text(int part) const {
    return part < 0 || part > 2 ? QString() : m_texts[static_cast<std::size_t>(part)];
}

// The height is one line of text plus 8 pixels, and the constructor's Fixed vertical policy keeps
// it.
QSize StatusBar::sizeHint() const { return {200, fontMetrics().height() + 8}; }

namespace {

// A cell starts 2 pixels down and stops 2 pixels short of its right edge. For left 0, right 100
// and height 30, it is x 0, y 2, 98 wide and 28 high.
QRect cellOf(int left, int right, int height) { return {left, 2, right - left - 2, height - 2}; }

}  // namespace

QRect StatusBar::textRect(std::size_t part) const {
    // Part 0 starts at the bar's left edge and each later part at the previous edge. An edge not
    // past its left gives an empty rect, so that part shows no text.
    const int left = part == 0 ? 0 : m_rightEdges[part - 1];
    const int right = m_rightEdges[part];
    if (right <= left) return {};
    return cellOf(left, right, height()).adjusted(3, 0, -3, 0);
}

QString StatusBar::shownText(int part) const {
    if (part < 0 || part > 2) return {};
    const auto index = static_cast<std::size_t>(part);
    // Part 1 ends with the picture size, which matters as much as the name's start.
    const Qt::TextElideMode mode = part == 1 ? Qt::ElideMiddle : Qt::ElideRight;
    // A cell narrower than its padding gives a negative width, which is clamped to 0.
    return fontMetrics().elidedText(m_texts[index], mode, std::max(0, textRect(index).width()));
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int left = 0;
    for (std::size_t part = 0; part < m_texts.size(); ++part) {
        const int right = m_rightEdges[part];
        // An unset or non-increasing edge skips the part, and left stays put, so the next part's
        // cell starts after the last drawn one.
        if (right <= left) {
            continue;
        }
        // Part 1 carries the picture's name and size and stands out raised.
        qDrawShadePanel(&painter, cellOf(left, right, height()), palette(), part != 1, 1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect(part), Qt::AlignVCenter | Qt::AlignLeft, shownText(static_cast<int>(part)));
        left = right;
    }
}

bool StatusBar::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    for (std::size_t part = 0; part < m_texts.size(); ++part) {
        const QRect rect = textRect(part);
        if (!rect.contains(help->pos())) continue;
        const int index = static_cast<int>(part);
        // A tooltip shows only when elision changed the text, and it spans the part's text box.
        if (shownText(index) != m_texts[part]) {
            QToolTip::showText(help->globalPos(), m_texts[part].trimmed(), this, rect);
            return true;
        }
    }
    // Over a part whose text fits, or outside every text box, any open tooltip is hidden and the
    // event is still reported as handled.
    QToolTip::hideText();
    event->ignore();
    return true;
}

}  // namespace orvantix::ui
