/*
 * Builds the Manual Noise Reduction dialog, laid out in dialog units: one slider with Low, Medium
 * and High labels, OK, Cancel, a wait text and a progress bar. It keeps the widgets a mirror of a
 * ManualNoiseDialogForm. The slider reports each value to the form, and when an action on it ends,
 * the event filter asks the form whether to compute. Showing the dialog asks the form whether
 * precomputation is due. Either way runWork() runs the form's work as a background job, then
 * showForm() copies the slider position, the wait text and the progress bar's placement back from
 * the form. OK and Cancel ask the form first, which can refuse.
 */
#include "ui/manual_noise_dialog.h"

#include "shell/manual_noise_dialog_form.h"
#include "ui/background_job.h"
#include "ui/dialog_controls.h"

#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <new>
#include <tuple>

namespace orvantix::ui {
namespace {

using Form = shell::ManualNoiseDialogForm;

class ManualNoiseDialog final : public QDialog {
public:
    ManualNoiseDialog(QWidget* owner, Form& form) : QDialog(owner), m_form(form) {
        setObjectName(QStringLiteral("MANUALNOISEREDUCTIONDLG"));
        setWindowTitle(QStringLiteral("Manual Noise Reduction"));
        setFixedSize(across(231), down(54));

        // Each label at least as wide as its text, held at its box's left, middle and right
        // edge, so a wider font neither cuts it nor pushes "High" out of the dialog.
        for (auto [text, left, width, anchor] :
             {std::tuple{"Low", 7, 14, 0}, std::tuple{"Medium", 102, 26, 1},
              std::tuple{"High", 209, 16, 2}}) {
            auto* label = new QLabel(QLatin1String(text), this);
            place(label, left, 5, width, 8);
            // Anchor 0 keeps the left edge, 1 the middle and 2 the right edge. For example, if
            // Medium needs 6 more pixels, it moves left by 6 * 1 / 2 = 3 and widens by 6.
            const int spare = label->sizeHint().width() - label->width();
            if (spare > 0)
                label->setGeometry(label->x() - spare * anchor / 2, label->y(),
                                   label->sizeHint().width(), label->height());
        }

        m_slider = new QSlider(Qt::Horizontal, this);
        m_slider->setObjectName(QStringLiteral("1070"));
        m_slider->setRange(Form::kSliderMinimum, Form::kSliderMaximum);
        m_slider->setPageStep(Form::kSliderPageStep);
        m_slider->setSingleStep(Form::kSliderLineStep);
        m_slider->setTickInterval(Form::kSliderTickInterval);
        m_slider->setTickPosition(QSlider::TicksAbove);
        place(m_slider, 8, 13, 214, 12);
        // Every change, including each step of a drag, goes to the form; whether to compute is
        // decided only when the action ends.
        QObject::connect(m_slider, &QSlider::valueChanged, this,
                         [this](int value) { m_form.sliderMoved(value); });
        // The filter lets the dialog see the slider's releases, wheel turns and key releases.
        m_slider->installEventFilter(this);

        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("1"));
        ok->setDefault(true);
        place(ok, 149, 35, 32, 14);
        QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("2"));
        place(cancel, 189, 35, 32, 14);
        QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

        // Over the slider until the precomputation has ended, as the resource placed it.
        m_waitText = new QLabel(this);
        m_waitText->setObjectName(QStringLiteral("1105"));
        m_waitText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_waitText->setAutoFillBackground(true);
        // The filled background hides the slider beneath the text.
        place(m_waitText, 43, 7, 137, 31);

        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("progress"));
        m_bar->setRange(0, 100);
        m_bar->setTextVisible(false);

        // Focus starts on the slider, so the arrow keys move it at once.
        m_slider->setFocus();
        showForm();
    }

    void accept() override {
        // When the form refuses, the dialog stays open.
        if (m_form.accept()) QDialog::accept();
    }

    void reject() override {
        try {
            // When cancel() returns false, the dialog stays open. Running out of memory calls
            // fail() and closes the dialog anyway.
            if (!m_form.cancel()) return;
        } catch (const std::bad_alloc&) {
            m_form.fail();
        }
        QDialog::reject();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // Once visible, and once per opening: the form says whether this is the first time.
        QTimer::singleShot(0, this, [this] {
            if (m_form.shown()) runWork();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_slider && endsSliderAction(*event))
            // After the slider has taken the event, so its value is the action's result.
            QTimer::singleShot(0, this, [this] {
                if (m_form.sliderReleased(m_slider->value())) runWork();
            });
        // Events are never consumed here, so the slider still receives them.
        return QDialog::eventFilter(watched, event);
    }

private:
    static bool endsSliderAction(const QEvent& event) {
        switch (event.type()) {
            case QEvent::MouseButtonRelease:
            case QEvent::Wheel:
                return true;
            case QEvent::KeyRelease:
                // Releases repeated by a held key are skipped, so only the final release counts.
                return !static_cast<const QKeyEvent&>(event).isAutoRepeat();
            default:
                return false;
        }
    }

    int across(int units) const { return dialogUnitsAcross(*this, units); }
    int down(int units) const { return dialogUnitsDown(*this, units); }
    void place(QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(across(left), down(top), across(width), down(height));
    }

    /// The precomputation or a computation, with the windows painting meanwhile. A close asked
    /// for while it ran is Cancel once it has ended; running out of memory ends the dialog.
    void runWork() {
        // Refreshing first shows the wait text and the progress bar before the work begins.
        showForm();
        BackgroundJobOutcome outcome;
        try {
            outcome = runBackgroundJob(this, m_bar, [this](ProgressSink& progress) {
                m_form.work(progress);
            });
        } catch (const std::bad_alloc&) {
            // workDone() is skipped here. QDialog::reject() bypasses the override, so the form is
            // not asked to cancel.
            m_form.fail();
            QDialog::reject();
            return;
        }
        // The form is told before the refresh, so the refresh shows its state after the work.
        m_form.workDone();
        showForm();
        // The overridden reject() lets the form's cancel() decide on a close asked for during the
        // job.
        if (outcome.closeRequested) reject();
    }

    void showForm() {
        {
            const QSignalBlocker quiet(m_slider);
            // Blocking keeps the restored position from being reported to the form as a move.
            m_slider->setValue(m_form.sliderPosition());
        }
        m_waitText->setVisible(m_form.waitTextShown());
        if (m_form.waitTextShown()) {
            // The size is passed explicitly, so the text does not need a terminating null.
            m_waitText->setText(QString::fromUtf8(m_form.waitText().data(),
                                                  static_cast<qsizetype>(m_form.waitText().size())));
            // The system's general font is used during precomputation, otherwise the dialog's own
            // font.
            m_waitText->setFont(m_form.stage() == Form::Stage::Precomputing
                                    ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                    : font());
            m_waitText->raise();
        }
        if (const auto bar = m_form.progressBar()) {
            // The form's rectangle is used as pixels, exactly as given.
            m_bar->setGeometry(bar->left, bar->top, bar->width, bar->height);
            m_bar->setValue(0);
            m_bar->show();
            m_bar->raise();
        } else {
            m_bar->hide();
        }
    }

    Form& m_form;
    QSlider* m_slider = nullptr;
    QLabel* m_waitText = nullptr;
    QProgressBar* m_bar = nullptr;
};

}  // namespace

shell::DialogOutcome showManualNoiseDialog(QWidget* owner, shell::DialogForm& form) {
    // static_cast does not check the type: the form passed in must be a ManualNoiseDialogForm.
    ManualNoiseDialog dialog(owner, static_cast<Form&>(form));
    return dialog.exec() == QDialog::Accepted ? shell::DialogOutcome::Accepted
                                              : shell::DialogOutcome::Cancelled;
}

}  // namespace orvantix::ui
