/*
 * Creates, places and removes the progress bar of long operations. open first closes any earlier
 * bar, then builds new widgets for the chosen placement. setPosition changes the bar only while
 * one exists. close deletes both widgets, after which the guarded pointers read as null. Every
 * change is repainted at once.
 */
#include "ui/progress_indicator.h"

#include "ui/status_bar.h"

#include <QProgressBar>

#include <algorithm>

namespace orvantix::ui {

namespace {

QProgressBar* makeBar(QWidget* parent, QSize size) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->resize(size);
    return bar;
}

// Centres `child` in its parent's client area, kept inside the parent.
void centre(QWidget* child) {
    const QSize parentSize = child->parentWidget()->size();
    const int x = std::max(0, (parentSize.width() - child->width()) / 2);
    const int y = std::max(0, (parentSize.height() - child->height()) / 2);
    child->move(x, y);
}

}  // namespace

ProgressIndicator::~ProgressIndicator() { close(); }

void ProgressIndicator::open(shell::ProgressPlacement placement) {
    // Closing first means a second open never leaves an earlier bar or frame behind.
    close();
    if (placement == shell::ProgressPlacement::Centred) {
        // The frame is a larger empty bar behind the real one. Both are centred, so their left
        // edges are always 25 pixels apart: (W-350)/2 against (W-300)/2.
        m_frame = makeBar(&m_clientArea, QSize(350, 40));
        m_bar = makeBar(&m_clientArea, QSize(300, 15));
        centre(m_frame);
        centre(m_bar);
        m_frame->show();
        m_frame->raise();
    } else {
        // Four pixels into status part 2, whose left edge is at three quarters of the width.
        const int width = m_statusBar.width();
        // Example: a status bar 800 wide gives x = 3*200+4 = 604 and a bar 800-604-20 = 176 wide.
        const int x = 3 * (width / 4) + 4;
        m_bar = makeBar(&m_statusBar, QSize(std::max(0, width - x - 20), 15));
        m_bar->move(x, 4);
    }
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->show();
    m_bar->raise();
    m_bar->repaint();
}

void ProgressIndicator::setPosition(int position) {
    if (!m_bar) {
        return;
    }
    m_bar->setValue(std::clamp(position, 0, 100));
    m_bar->repaint();
}

void ProgressIndicator::close() {
    // data() is null once a widget is gone, for instance deleted with its parent, and deleting
    // null does nothing.
    delete m_bar.data();
    delete m_frame.data();
}

}  // namespace orvantix::ui
