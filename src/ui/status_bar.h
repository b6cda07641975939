#pragma once

#include <QString>
#include <QWidget>

#include <array>

namespace orvantix::ui {

/// The main window's status bar: three parts side by side whose right edges the application
/// sets; part 1 is drawn raised, the others sunken. It also hosts the progress bar in fit mode.
/// A text wider than its part is elided with an ellipsis (part 1 in the middle, so the picture
/// size at its end stays in sight), and the part's tooltip then shows the whole text.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    /// Right edges of parts 0, 1 and 2 in the bar's own pixels (the main window's client pixels,
    /// since the bar starts at its left edge).
    void setParts(const std::array<int, 3>& rightEdges);
    /// Text of part 0, 1 or 2; other parts are ignored.
    void setText(int part, const QString& text);
    QString text(int part) const;
    /// What part 0, 1 or 2 shows of its text at the bar's present width: the text itself when it
    /// fits, else the text elided.
    QString shownText(int part) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// Where part `part` draws its text.
    QRect textRect(std::size_t part) const;

    std::array<int, 3> m_rightEdges{};
    std::array<QString, 3> m_texts;
};

}  // namespace orvantix::ui
