#include "ui/status_bar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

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
    if (part < 0 || part > 2) {
        return;
    }
    m_texts[static_cast<std::size_t>(part)] = text;
    update();
}

QString StatusBar::text(int part) const {
    return part < 0 || part > 2 ? QString() : m_texts[static_cast<std::size_t>(part)];
}

QSize StatusBar::sizeHint() const { return {200, fontMetrics().height() + 8}; }

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int left = 0;
    for (std::size_t part = 0; part < m_texts.size(); ++part) {
        const int right = m_rightEdges[part];
        if (right <= left) {
            continue;
        }
        const QRect cell(left, 2, right - left - 2, height() - 2);
        // Part 1 carries the picture's name and size and stands out raised.
        qDrawShadePanel(&painter, cell, palette(), part != 1, 1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         m_texts[part]);
        left = right;
    }
}

}  // namespace orvantix::ui
