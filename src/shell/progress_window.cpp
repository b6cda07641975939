/*
 * Feeds each open, advance and close to the ProgressCounter and mirrors its position on the
 * platform's bar, which opens centred at original size or in the status bar otherwise, starting at
 * 0.
 */
#include "shell/progress_window.h"

namespace orvantix::shell {

void ProgressWindow::open(float step) {
    m_counter.open(step);
    m_platform.openProgressBar(m_flags.originalSize ? ProgressPlacement::Centred
                                                    : ProgressPlacement::StatusBar);
    m_platform.setProgressBarPosition(0);
}

void ProgressWindow::advance() {
    m_counter.advance();
    m_platform.setProgressBarPosition(m_counter.position());
}

void ProgressWindow::close() {
    m_counter.close();
    m_platform.closeProgressBar();
}

}  // namespace orvantix::shell
