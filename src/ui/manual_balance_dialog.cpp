/*
 * Builds the Manual Balance dialog from widgets placed at fixed pixel and dialog-unit positions,
 * and keeps it a mirror of a ManualBalanceDialogForm. Each user action goes to the form, and
 * showForm() then copies the form's slider positions, value texts, check states and plot field
 * back into the widgets. BalancePlot draws the form's plot field and turns mouse presses, drags
 * and releases into x positions in the dialog's client area for the form's plot handlers. When the
 * form answers a slider release or Adjust Histogram with a computation, compute() runs it as a
 * background job. While the job runs, m_busy makes every handler ignore input, and a slider change
 * swallowed that way is replayed once the job ends.
 */
#include "ui/manual_balance_dialog.h"

#include "shell/manual_balance_dialog_form.h"
#include "ui/background_job.h"
#include "ui/dialog_controls.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <array>
#include <functional>
#include <new>
#include <tuple>
#include <utility>

namespace orvantix::ui {
namespace {

using Form = shell::ManualBalanceDialogForm;
using shell::BalanceSlider;
using shell::Distribution;
namespace plot = shell::balance_plot;

// These slider tables run in parallel: index i of kSliders, kSliderIds, kValueIds, kLabelIds and
// kLabelTexts all describe the same slider, so they must be reordered together. Rows go down the
// dialog in this order.
constexpr std::array<BalanceSlider, 4> kSliders = {BalanceSlider::Brightness,
                                                   BalanceSlider::Saturation,
                                                   BalanceSlider::Contrast, BalanceSlider::DarkArea};
constexpr std::array<int, 4> kSliderIds = {1061, 1073, 1062, 1063};
constexpr std::array<int, 4> kValueIds = {1068, 1074, 1064, 1069};
constexpr std::array<int, 4> kLabelIds = {1067, 1075, 1065, 1066};
constexpr std::array<const char*, 4> kLabelTexts = {"Brightness:", "Saturation:", "Contrast:",
                                                    "Dark area correction:"};
// The channel tables run in parallel the same way: index i gives the checkbox text and object name
// for kChannels[i].
constexpr std::array<Distribution, 4> kChannels = {Distribution::Brightness, Distribution::Red,
                                                   Distribution::Green, Distribution::Blue};
constexpr std::array<int, 4> kChannelIds = {1080, 1077, 1078, 1079};
constexpr std::array<const char*, 4> kChannelTexts = {"BW", "R", "G", "B"};

// The local progress bar of the computations, in client pixels.
constexpr QRect kProgressBarArea(8, 205, 175, 15);
// The sliders' column ends short of the plot's frame.
constexpr int kColumnLeft = 8;
// With kColumnLeft at 8, the column is plot::kFrame.left - 16 pixels wide, leaving 8 pixels on
// each side.
constexpr int kColumnRight = plot::kFrame.left - 8;

// Wraps the field's rows as 24-bit RGB using its own row stride. copy() gives the QImage its own
// pixels, so it no longer points into the field's buffer.
QImage imageOf(const Image& field) {
    return QImage(field.data(), field.width(), field.height(),
                  static_cast<qsizetype>(field.rowBytes()), QImage::Format_RGB888)
        .copy();
}

/// The plot in its black frame: shows the field it was last given and reports the mouse in the
/// dialog's client pixels. While the left button is down the pointer is held to the field, as
/// far as the positions acted on go, and the mouse is grabbed.
class BalancePlot final : public QWidget {
public:
    // Each handler receives an x position in the dialog's client pixels, not the plot's. onCutLine
    // decides the cursor shape.
    struct Handlers {
        std::function<bool(int clientX)> onCutLine;
        std::function<bool(int clientX)> pressed;
        std::function<void(int clientX)> dragged;
        std::function<void(int clientX)> released;
    };

    BalancePlot(QWidget* dialog, Handlers handlers) : QWidget(dialog), m_handlers(std::move(handlers)) {
        setObjectName(QStringLiteral("plot"));
        // The widget sits exactly over plot::kFrame in dialog coordinates, so a widget pixel plus
        // pos() is a dialog client pixel.
        setGeometry(plot::kFrame.left, plot::kFrame.top, plot::kFrame.width(),
                    plot::kFrame.height());
        // Tracking delivers moves with no button held, so the cursor shape can follow the cut line
        // while hovering.
        setMouseTracking(true);
        // Qt does not erase the background before paintEvent, so the painting is drawn straight
        // over what was there.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setField(const Image& field) {
        m_field = imageOf(field);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, width() - 1, height() - 1);
        // plot::kLeft and plot::kTop are dialog coordinates; subtracting the frame's origin turns
        // them into widget coordinates for the field.
        painter.drawImage(plot::kLeft - plot::kFrame.left, plot::kTop - plot::kFrame.top, m_field);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        m_buttonDown = true;
        // The grab routes moves and the release to the plot even when the pointer leaves it, so a
        // drag started here ends here.
        grabMouse();
        m_handlers.pressed(clientX(event));
        // The cursor is chosen after the handler has run, so it reflects the form's state after
        // the press.
        showCursorAt(clientX(event));
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // A move with no button held only updates the cursor.
        if (m_buttonDown) m_handlers.dragged(clientX(event));
        showCursorAt(clientX(event));
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release of another button, or one without a matching press, is ignored, so released()
        // runs once per press.
        if (event->button() != Qt::LeftButton || !m_buttonDown) return;
        m_buttonDown = false;
        releaseMouse();
        m_handlers.released(clientX(event));
        showCursorAt(clientX(event));
    }

private:
    /// The event's x in the dialog's client area; held to the field while the button is down.
    int clientX(const QMouseEvent* event) const {
        // position() is relative to the plot; adding pos() shifts it into the dialog, whose direct
        // child the plot is.
        const QPoint inDialog = event->position().toPoint() + pos();
        const geometry::Point client{inDialog.x(), inDialog.y()};
        // keptOnPlot holds the point to the field; only its x is used.
        return m_buttonDown ? Form::keptOnPlot(client).x : client.x;
    }

    void showCursorAt(int x) {
        // onCutLine returns false while the dialog is busy, so the cursor falls back to the arrow
        // then.
        setCursor(m_handlers.onCutLine(x) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    }

    Handlers m_handlers;
    QImage m_field;
    bool m_buttonDown = false;
};

class ManualBalanceDialog final : public QDialog {
public:
    ManualBalanceDialog(QWidget* owner, Form& form) : QDialog(owner), m_form(form) {
        setObjectName(QStringLiteral("MANUALBALANCEDLG"));
        setWindowTitle(QStringLiteral("Manual Balance"));
        // Takes the larger of the dialog-unit size and what the layout needs: the plot frame plus
        // an 8-pixel margin across, and the progress bar plus 7 units down. QRect::bottom() is
        // inclusive, hence the +1.
        setFixedSize(std::max(dialogUnitsAcross(*this, 355), plot::kFrame.right + 8),
                     std::max(down(140), kProgressBarArea.bottom() + 1 + down(7)));

        const int columnWidth = kColumnRight - kColumnLeft;
        for (std::size_t i = 0; i < kSliders.size(); ++i) {
            // Rows start 24 dialog units apart from 7 units down. The label and value text share
            // the first 8 units, and the slider lies 9 units below them, 14 units high.
            const int top = down(7 + 24 * static_cast<int>(i));
            auto* label = new QLabel(QLatin1String(kLabelTexts[i]), this);
            label->setObjectName(QString::number(kLabelIds[i]));
            // The label takes the first two-thirds of the column and the centred value text the
            // last third.
            label->setGeometry(kColumnLeft, top, columnWidth * 2 / 3, down(8));
            m_values[i] = new QLabel(this);
            m_values[i]->setObjectName(QString::number(kValueIds[i]));
            m_values[i]->setAlignment(Qt::AlignCenter);
            m_values[i]->setGeometry(kColumnLeft + columnWidth * 2 / 3, top, columnWidth / 3,
                                     down(8));
            m_sliders[i] = makeSlider(i);
            m_sliders[i]->setGeometry(kColumnLeft, top + down(9), columnWidth, down(14));
        }

        // Each handler does nothing while busy. Drag and release repaint the plot only when the
        // form reports a change. m_plot is assigned here, before any mouse event can reach these
        // lambdas.
        m_plot = new BalancePlot(
            this, {[this](int x) { return !m_busy && m_form.isOnCutLine(x); },
                   [this](int x) { return !m_busy && m_form.plotPressed(x); },
                   [this](int x) {
                       if (!m_busy && m_form.plotDragged(x)) m_plot->setField(m_form.plot());
                   },
                   [this](int x) {
                       if (!m_busy && m_form.plotReleased(x)) m_plot->setField(m_form.plot());
                   }});

        auto* group = new QGroupBox(this);
        // The channel box sits 2 units under the plot frame, as wide as the frame.
        group->setGeometry(plot::kFrame.left, plot::kFrame.bottom + down(2), plot::kFrame.width(),
                           down(20));
        auto* boxes = new QHBoxLayout(group);
        boxes->setContentsMargins(4, 0, 4, 0);
        boxes->setSpacing(2);
        for (std::size_t i = 0; i < kChannels.size(); ++i) {
            m_channels[i] = new QCheckBox(QLatin1String(kChannelTexts[i]), group);
            m_channels[i]->setObjectName(QString::number(kChannelIds[i]));
            boxes->addWidget(m_channels[i]);
            // clicked is emitted only for user clicks, not for the setChecked calls in showForm(),
            // so mirroring the form never calls back into it.
            connect(m_channels[i], &QCheckBox::clicked, this, [this, i] {
                if (m_busy) return;
                m_form.channelClicked(kChannels[i]);
                showForm();
            });
        }
        m_showAll = new QCheckBox(QStringLiteral("Show All"), group);
        m_showAll->setObjectName(QStringLiteral("1044"));
        boxes->addWidget(m_showAll);
        connect(m_showAll, &QCheckBox::clicked, this, [this] {
            if (m_busy) return;
            m_form.showAllClicked();
            showForm();
        });

        // All buttons share one row, 19 units above the bottom edge.
        const int buttonTop = height() - down(19);
        auto* adjust = new QPushButton(QStringLiteral("Adjust Histogram"), this);
        adjust->setObjectName(QStringLiteral("1031"));
        const int adjustWidth =
            std::max(dialogUnitsAcross(*this, 70), adjust->sizeHint().width());
        // Adjust Histogram is centred under the plot and is at least 70 units wide, or wider if
        // its text needs it.
        adjust->setGeometry(plot::kFrame.left + (plot::kFrame.width() - adjustWidth) / 2,
                            buttonTop, adjustWidth, down(14));
        connect(adjust, &QPushButton::clicked, this, [this] {
            if (!m_busy) compute(m_form.adjustHistogramPressed());
        });

        const int buttonWidth = dialogUnitsAcross(*this, 40);
        const int gap = dialogUnitsAcross(*this, 6);
        // OK and Cancel end one gap short of the plot frame, but never start left of the progress
        // bar. For example, the bar's right() is 8 + 175 - 1 = 182, so the buttons start at 183 +
        // gap at the least.
        const int buttonsLeft = std::max(kProgressBarArea.right() + 1 + gap,
                                         plot::kFrame.left - gap - 2 * buttonWidth - gap);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("1"));
        // Makes Enter accept the dialog.
        ok->setDefault(true);
        ok->setGeometry(buttonsLeft, buttonTop, buttonWidth, down(14));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("2"));
        cancel->setGeometry(buttonsLeft + buttonWidth + gap, buttonTop, buttonWidth, down(14));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

        m_progress = new QProgressBar(this);
        m_progress->setObjectName(QStringLiteral("progress"));
        m_progress->setRange(0, 100);
        m_progress->setTextVisible(false);
        m_progress->setGeometry(kProgressBarArea);
        // The bar stays hidden until compute() shows it.
        m_progress->hide();

        showForm();
    }

private:
    int down(int units) const { return dialogUnitsDown(*this, units); }

    QSlider* makeSlider(std::size_t i) {
        const BalanceSlider slider = kSliders[i];
        auto* widget = new QSlider(Qt::Horizontal, this);
        widget->setObjectName(QString::number(kSliderIds[i]));
        widget->setRange(Form::minimum(slider), Form::maximum(slider));
        widget->setPageStep(Form::kPageStep);
        widget->setSingleStep(Form::kLineStep);
        widget->setTickInterval(Form::kTickInterval);
        widget->setTickPosition(QSlider::TicksBelow);
        // Dragging the thumb changes only the value text; a release, a click beside the thumb,
        // a key or the wheel ends the action at a position, which is computed.
        connect(widget, &QSlider::valueChanged, this, [this, i, widget](int value) {
            // Changes that arrive while a job runs, such as a repeated page click, are only noted
            // here and replayed by compute() afterwards.
            if (m_busy) {
                m_missedSliderChange = true;
            } else if (widget->isSliderDown()) {
                // During a thumb drag only the form's position and the value text change; the
                // computation waits for the release.
                m_form.sliderMoved(kSliders[i], value);
                m_values[i]->setText(QString::fromStdString(m_form.valueText(kSliders[i])));
            } else {
                // A click beside the thumb, a key or the wheel ends the action at once, so it is
                // computed now.
                released(i, value);
            }
        });
        // The end of a drag emits no valueChanged, because the value is already current, so the
        // release is computed here from widget->value().
        connect(widget, &QSlider::sliderReleased, this, [this, i, widget] {
            if (m_busy)
                m_missedSliderChange = true;
            else
                released(i, widget->value());
        });
        return widget;
    }

    void released(std::size_t i, int value) {
        // An empty Computation means there is nothing to compute, so the widgets are only
        // refreshed.
        if (const Form::Computation computation = m_form.sliderReleased(kSliders[i], value))
            compute(computation);
        else
            showForm();
    }

    /// Runs a computation on a worker thread with the local progress bar showing; the windows
    /// go on painting meanwhile and the dialog's input waits.
    void compute(const Form::Computation& computation) {
        // The flag is set before the job starts, because events handled during the job must find
        // it and ignore input.
        m_busy = true;
        m_progress->setValue(0);
        m_progress->show();
        BackgroundJobOutcome outcome;
        bool done = false;
        try {
            // On bad_alloc a warning is shown and done stays false, so the form is not told the
            // computation finished.
            outcome = runBackgroundJob(this, m_progress, computation);
            done = true;
        } catch (const std::bad_alloc&) {
            QMessageBox::warning(this, QStringLiteral("Orvantix"),
                                 QStringLiteral("There is not enough memory to complete this "
                                                "adjustment."));
        }
        // m_busy is cleared before the form is told and before any replay, so released() below can
        // start another compute().
        m_progress->hide();
        m_busy = false;
        if (done) m_form.computationFinished();
        // A close requested during the job rejects the dialog after a last refresh, and nothing is
        // replayed.
        if (outcome.closeRequested) {
            showForm();
            reject();
            return;
        }
        // A slider that moved while the work ran (a held page click repeats) is computed now.
        if (std::exchange(m_missedSliderChange, false))
            for (std::size_t i = 0; i < kSliders.size(); ++i)
                if (!m_sliders[i]->isSliderDown() &&
                    m_sliders[i]->value() != m_form.sliderPosition(kSliders[i])) {
                    // Only the first differing slider that is not held is replayed. Its compute()
                    // refreshes the widgets, and replays further changes itself, hence the return.
                    // For example, if a held page click moved Contrast from 10 to 30 during the
                    // job, Contrast is computed at 30.
                    released(i, m_sliders[i]->value());
                    return;
                }
        showForm();
    }

    void showForm() {
        for (std::size_t i = 0; i < kSliders.size(); ++i) {
            {
                // The blocker stops setValue from emitting valueChanged, which would otherwise run
                // released() and start a computation.
                const QSignalBlocker quiet(m_sliders[i]);
                m_sliders[i]->setValue(m_form.sliderPosition(kSliders[i]));
            }
            m_values[i]->setText(QString::fromStdString(m_form.valueText(kSliders[i])));
        }
        for (std::size_t i = 0; i < kChannels.size(); ++i)
            m_channels[i]->setChecked(m_form.channelChecked(kChannels[i]));
        m_showAll->setChecked(m_form.showAllChecked());
        m_plot->setField(m_form.plot());
    }

    // The form is the caller's and outlives the dialog, which exists only inside
    // showManualBalanceDialog.
    Form& m_form;
    std::array<QSlider*, 4> m_sliders{};
    std::array<QLabel*, 4> m_values{};
    std::array<QCheckBox*, 4> m_channels{};
    QCheckBox* m_showAll = nullptr;
    BalancePlot* m_plot = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_busy = false;
    bool m_missedSliderChange = false;
};

}  // namespace

shell::DialogOutcome showManualBalanceDialog(QWidget* owner, shell::DialogForm& form) {
    // static_cast does not check the type: the form passed in must be a ManualBalanceDialogForm.
    ManualBalanceDialog dialog(owner, static_cast<Form&>(form));
    return dialog.exec() == QDialog::Accepted ? shell::DialogOutcome::Accepted
                                              : shell::DialogOutcome::Cancelled;
}

}  // namespace orvantix::ui
