#include "ui/background_job.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <thread>

namespace orvantix::ui {
namespace {

/// The worker's progress: counts as ProgressCounter does and posts each new position to the
/// bar, on the UI thread.
class PostedProgress final : public ProgressSink {
public:
    PostedProgress(QObject* receiver, QProgressBar* bar) : m_receiver(receiver), m_bar(bar) {}

    void open(float step) override {
        m_counter.open(step);
        post(0);
    }
    void advance() override {
        m_counter.advance();
        post(std::clamp(m_counter.position(), 0, 100));
    }
    void close() override { m_counter.close(); }

private:
    void post(int position) {
        if (m_bar.isNull() || position == m_posted) return;
        m_posted = position;
        QMetaObject::invokeMethod(
            m_receiver, [bar = m_bar, position] {
                if (bar) bar->setValue(position);
            },
            Qt::QueuedConnection);
    }

    QObject* m_receiver;
    /// Made on the UI thread; a bar its owner deleted meanwhile is left alone.
    QPointer<QProgressBar> m_bar;
    ProgressCounter m_counter;
    int m_posted = -1;
};

/// Drops the user's input everywhere while the work runs, and holds back a close of the guarded
/// window. Releases and moves pass: a widget that saw a press also sees its release.
class InputGuard final : public QObject {
public:
    explicit InputGuard(QWidget* guarded) : m_guarded(guarded) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputGuard() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputGuard(const InputGuard&) = delete;
    InputGuard& operator=(const InputGuard&) = delete;

    bool closeRequested() const { return m_closeRequested; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Close:
                if (m_guarded != nullptr && watched == m_guarded) {
                    m_closeRequested = true;
                    event->ignore();
                    return true;
                }
                return false;
            case QEvent::KeyPress:
                if (insideGuarded(watched) &&
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                    m_closeRequested = true;
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TabletPress:
            case QEvent::TouchBegin:
                return true;
            default:
                return false;
        }
    }

private:
    bool insideGuarded(QObject* watched) const {
        const auto* widget = qobject_cast<QWidget*>(watched);
        return m_guarded != nullptr && widget != nullptr &&
               (widget == m_guarded || m_guarded->isAncestorOf(widget));
    }

    QWidget* m_guarded;
    bool m_closeRequested = false;
};

}  // namespace

BackgroundJobOutcome runBackgroundJob(QWidget* guarded, QProgressBar* bar,
                                      const std::function<void(ProgressSink&)>& work) {
    QEventLoop loop;
    const InputGuard guard(guarded);
    std::exception_ptr failure;
    PostedProgress progress(&loop, bar);
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        // Posted after every progress position, so each is shown before the loop ends, and the
        // loop ends even when the work is done before it has started.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure) std::rethrow_exception(failure);
    return {guard.closeRequested()};
}

}  // namespace orvantix::ui
