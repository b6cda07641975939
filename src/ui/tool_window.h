#pragma once

#include "shell/platform.h"

#include <QWidget>

#include <optional>

class QLabel;
class QSlider;
class QToolButton;

namespace orvantix::ui {

/// A small captioned child window inside the main window (the magnifying glass): a caption strip
/// with a close button that drags the window around its parent, a picture area below it, and a
/// slider along the bottom. It decides nothing: the model names the caption and the slider's
/// position, hears every move and slider step, and says what the picture area shows.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    /// The caption strip's height: the picture area starts this far below the window's top.
    static constexpr int kCaptionHeight = 22;
    static constexpr int kSliderHeight = 13;

    ToolWindow(shell::ToolWindowModel& model, QWidget* parent);

    /// Reports the frame to the model again (it recomputes what to show), then reads the
    /// caption and slider back and repaints.
    void refresh();
    /// Moves the window's top-left corner to `screenTopLeft` (screen pixels), kept wholly inside
    /// its parent, and reports the frame it got.
    void placeAt(const QPoint& screenTopLeft);
    /// The area the picture is drawn in, in the window's own pixels.
    QRect pictureArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportFrame();
    /// Shows the model's caption and slider position and schedules a repaint.
    void showModel();
    /// Moves the window to `topLeft` in its parent's pixels, kept wholly inside the parent.
    void moveInsideParent(const QPoint& topLeft);
    /// The caption in the strip beside the close button: a smaller font when the default one
    /// would run into it (a large zoom has more digits).
    void fitCaption();

    shell::ToolWindowModel& m_model;
    QLabel* m_caption = nullptr;
    QToolButton* m_close = nullptr;
    QSlider* m_slider = nullptr;
    /// Where the caption was grabbed, relative to the window, while it is dragged.
    std::optional<QPoint> m_dragOffset;
};

}  // namespace orvantix::ui
