/*
 * Builds the modal Resize dialog as a view over a ResizeDialogForm that keeps all the rules. Each
 * user action (typing, an arrow click, a mode box, a rectangle or method radio, a slider move)
 * goes to the form first. show() then copies the form's whole state back into every widget. A
 * validator asks the form whether typed text is accepted, and an event filter reports which size
 * field gained the focus. The Controls struct, captured by reference in every handler, ties the
 * handlers to show().
 */
#include "ui/resize_dialog.h"

#include "shell/resize_dialog_form.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>
#include <map>
#include <tuple>

namespace orvantix::ui {
namespace {

using geometry::ResizeField;
using geometry::SizeMode;

/// Digits only: the form decides which changes a number field accepts.
class DigitsValidator final : public QValidator {
public:
    // Holds the form by reference. Its line edit owns it, so it is deleted with that edit.
    DigitsValidator(const geometry::ResizeForm& form, ResizeField field, QObject* parent)
        : QValidator(parent), m_form(form), m_field(field) {}

    // Gives only Acceptable or Invalid, never Intermediate, so Qt takes or refuses each change
    // whole. The cursor position is ignored.
    State validate(QString& input, int&) const override {
        // The form holds the field's text from before this change.
        return geometry::ResizeForm::acceptsTyping(m_form.text(m_field), input.toStdString())
                   ? Acceptable
                   : Invalid;
    }

private:
    const geometry::ResizeForm& m_form;
    ResizeField m_field;
};

/// Tells the form which size field received the keyboard focus.
class FocusWatcher final : public QObject {
public:
    FocusWatcher(geometry::ResizeForm& form, QObject* parent) : QObject(parent), m_form(form) {}
    // Only edits passed here have the filter installed, so eventFilter's at() always finds its
    // key.
    void watch(QLineEdit* edit, ResizeField field) {
        edit->installEventFilter(this);
        m_fields[edit] = field;
    }

protected:
    // Returning false lets the focus event reach the edit unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) m_form.focusEntered(m_fields.at(watched));
        return false;
    }

private:
    geometry::ResizeForm& m_form;
    std::map<QObject*, ResizeField> m_fields;
};

/// Every control of the dialog, found by what it shows.
struct Controls {
    // Indexed as kFields: entries 0 to 3 are the size fields with up-downs, 4 and 5 the custom
    // rectangle fields.
    std::array<QLineEdit*, 6> fields{};
    // Each entry is the container of one up and down arrow pair, indexed like the first four
    // fields.
    std::array<QWidget*, 4> upDowns{};
    std::array<QCheckBox*, 3> modeBoxes{};
    std::array<QRadioButton*, 4> rectangles{};
    QSlider* slider = nullptr;
    QLabel* percent = nullptr;
    QRadioButton* fast = nullptr;
    QRadioButton* betterQuality = nullptr;
};

// kFields, kFieldIds and Controls::fields share one index, so their orders must match.
constexpr std::array<ResizeField, 6> kFields = {
    ResizeField::Width,         ResizeField::Height,      ResizeField::WidthPercent,
    ResizeField::HeightPercent, ResizeField::CustomWidth, ResizeField::CustomHeight};
constexpr std::array<int, 6> kFieldIds = {1021, 1022, 1058, 1059, 1027, 1028};
// Matched by index to the first four entries of kFields.
constexpr std::array<int, 4> kUpDownIds = {1018, 1023, 1026, 1025};
constexpr std::array<SizeMode, 3> kModes = {SizeMode::ExactSize, SizeMode::FitToRectangle,
                                            SizeMode::Percent};

/// Puts everything the form says into the widgets. A field whose text is already the form's
/// is left alone, so the caret of the field being typed in stays where it is.
void show(const geometry::ResizeForm& form, const Controls& controls) {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const QString text = QString::fromStdString(form.text(kFields[i]));
        if (controls.fields[i]->text() != text) controls.fields[i]->setText(text);
        // Relies on the size fields being first and as many as upDowns: i 0 to 3 are size fields,
        // 4 and 5 custom.
        const bool sizeField = i < controls.upDowns.size();
        controls.fields[i]->setEnabled(sizeField ? form.sizeFieldsEnabled()
                                                 : form.customFieldsEnabled());
    }
    for (QWidget* upDown : controls.upDowns) upDown->setEnabled(form.upDownsEnabled());
    for (std::size_t i = 0; i < kModes.size(); ++i)
        controls.modeBoxes[i]->setChecked(form.sizeModeChecked(kModes[i]));
    for (std::size_t i = 0; i < controls.rectangles.size(); ++i) {
        // The form counts rectangle choices from 1, so radio 0 is choice 1, and a choice outside 1
        // to 4 leaves all four unchecked.
        controls.rectangles[i]->setChecked(form.rectangleChoice() == static_cast<int>(i) + 1);
        controls.rectangles[i]->setEnabled(form.rectangleRadiosEnabled());
    }
    controls.slider->setEnabled(form.sliderEnabled());
    controls.slider->setPageStep(form.sliderPageStep());
    {
        // Unblocked, setValue would emit valueChanged, which would pass the form's own position
        // back to sliderMoved as a user move and call show() again.
        const QSignalBlocker quiet(controls.slider);
        controls.slider->setValue(form.sliderPosition());
    }
    controls.percent->setText(QString::fromStdString(form.percentText()));
    controls.fast->setChecked(form.fastChecked());
    // The two method radios are not auto-exclusive, so both are set from the one flag.
    controls.betterQuality->setChecked(!form.fastChecked());
}

QRadioButton* radio(const QString& text, int id, QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::number(id));
    // The form decides which radio is checked; none may be, so Qt's own exclusivity is off.
    button->setAutoExclusive(false);
    return button;
}

// Takes no focus, so a click leaves the focus where it was until the click handler moves it to the
// field. While held, auto-repeat sends repeated clicks.
QToolButton* arrow(Qt::ArrowType type, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(type);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    return button;
}

}  // namespace

shell::DialogOutcome showResizeDialog(QWidget* owner, shell::DialogForm& dialogForm) {
    // Precondition: dialogForm is a ResizeDialogForm. The static_cast checks nothing.
    auto& form = static_cast<shell::ResizeDialogForm&>(dialogForm);
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("RESIZEDLG"));
    dialog.setWindowTitle(QStringLiteral("Resize"));

    // Filled in while the widgets are built. show() uses every slot, so it is first called once
    // all controls exist.
    Controls controls;
    // Parented to the dialog, which deletes it.
    auto* focus = new FocusWatcher(form, &dialog);
    // The width of "000,000" in the dialog's font sizes every number field alike.
    const int editWidth = dialog.fontMetrics().horizontalAdvance(QStringLiteral("000,000"));
    std::array<QHBoxLayout*, 4> sizeCells{};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName(QString::number(kFieldIds[i]));
        // Parented to its edit, so it is deleted with it.
        edit->setValidator(new DigitsValidator(form, kFields[i], edit));
        edit->setFixedWidth(editWidth);
        controls.fields[i] = edit;
        // textEdited fires for user edits but not for setText, so show() refilling a field does
        // not loop back into the form.
        QObject::connect(edit, &QLineEdit::textEdited, &dialog,
                         [&form, &controls, i](const QString& text) {
                             form.textEdited(kFields[i], text.toStdString());
                             show(form, controls);
                         });
        // Only the first four fields get right alignment, focus tracking and an up-down. The two
        // custom fields are placed later in the fit grid.
        if (i >= 4) continue;
        edit->setAlignment(Qt::AlignRight);
        focus->watch(edit, kFields[i]);
        auto* upDown = new QWidget(&dialog);
        upDown->setObjectName(QString::number(kUpDownIds[i]));
        auto* arrows = new QVBoxLayout(upDown);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        // steps is +1 for the up arrow and -1 for down. It is copied by init-capture because a
        // structured binding cannot be captured directly before C++20.
        for (auto [type, name, steps] : {std::tuple{Qt::UpArrow, "up", 1},
                                         std::tuple{Qt::DownArrow, "down", -1}}) {
            QToolButton* button = arrow(type, name, upDown);
            arrows->addWidget(button);
            QObject::connect(button, &QToolButton::clicked, &dialog,
                             [&form, &controls, edit, i, steps = steps] {
                                 form.stepUpDown(kFields[i], steps);
                                 // The arrows give their field the focus, as the form assumes.
                                 if (edit->isEnabled()) edit->setFocus();
                                 show(form, controls);
                             });
        }
        controls.upDowns[i] = upDown;
        // Each cell puts a field and its arrows side by side for the exact-size grid.
        sizeCells[i] = new QHBoxLayout;
        sizeCells[i]->setSpacing(1);
        sizeCells[i]->addWidget(edit);
        sizeCells[i]->addWidget(upDown);
    }

    const std::array<QString, 3> modeTexts = {QStringLiteral("Exact image size:"),
                                              QStringLiteral("Fit to rectangle:"),
                                              QStringLiteral("Percent from original size:")};
    const std::array<int, 3> modeIds = {1044, 1081, 1086};
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        auto* box = new QCheckBox(modeTexts[i], &dialog);
        box->setObjectName(QString::number(modeIds[i]));
        controls.modeBoxes[i] = box;
        QObject::connect(box, &QCheckBox::clicked, &dialog, [&form, &controls, i] {
            // The form decides what the click means. show() then sets every box's state, which may
            // undo the toggle Qt just made.
            form.sizeModeClicked(kModes[i]);
            show(form, controls);
        });
    }

    const std::array<QString, 4> rectangleTexts = {
        QStringLiteral("1200 (W) x 900 (H) pixels"), QStringLiteral("  800 (W) x 600 (H) pixels"),
        QStringLiteral("  400 (W) x 300 (H) pixels"), QStringLiteral("Custom size:")};
    for (std::size_t i = 0; i < rectangleTexts.size(); ++i) {
        // Object names 1082 to 1085 in order; radio i reports choice i+1.
        controls.rectangles[i] = radio(rectangleTexts[i], 1082 + static_cast<int>(i), &dialog);
        QObject::connect(controls.rectangles[i], &QRadioButton::clicked, &dialog,
                         [&form, &controls, i] {
                             form.rectangleChosen(static_cast<int>(i) + 1);
                             show(form, controls);
                         });
    }

    controls.slider = new QSlider(Qt::Horizontal, &dialog);
    controls.slider->setObjectName(QStringLiteral("1087"));
    controls.slider->setRange(geometry::ResizeForm::kSliderMinimum,
                              geometry::ResizeForm::kSliderMaximum);
    controls.slider->setSingleStep(geometry::ResizeForm::kSliderLineStep);
    controls.slider->setTickInterval(geometry::ResizeForm::kSliderTickInterval);
    controls.slider->setTickPosition(QSlider::TicksBelow);
    // Fires for drags, arrow keys and page steps alike, and each value reaches the form as it
    // happens.
    QObject::connect(controls.slider, &QSlider::valueChanged, &dialog,
                     [&form, &controls](int value) {
                         form.sliderMoved(value);
                         show(form, controls);
                     });
    controls.percent = new QLabel(&dialog);
    controls.percent->setObjectName(QStringLiteral("1088"));
    controls.percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for "1000", so the label does not resize as the percent text changes.
    controls.percent->setMinimumWidth(
        dialog.fontMetrics().horizontalAdvance(QStringLiteral("1000")));

    controls.fast = radio(QStringLiteral("Fast"), 1054, &dialog);
    controls.betterQuality = radio(QStringLiteral("Better Quality"), 1055, &dialog);
    // Fast is method 1 and Better Quality method 2, as the form numbers them.
    for (auto [button, method] :
         {std::pair{controls.fast, 1}, std::pair{controls.betterQuality, 2}})
        QObject::connect(button, &QRadioButton::clicked, &dialog,
                         [&form, &controls, method = method] {
                             form.methodChosen(method);
                             show(form, controls);
                         });

    // Exact size: width and height in pixels above the same in percent.
    auto* exact = new QGridLayout;
    // The 20-pixel left margin sets each group under its mode box.
    exact->setContentsMargins(20, 0, 0, 0);
    exact->addWidget(new QLabel(QStringLiteral("Width"), &dialog), 0, 0);
    exact->addWidget(new QLabel(QStringLiteral("Height"), &dialog), 0, 1);
    exact->addLayout(sizeCells[0], 1, 0);
    exact->addLayout(sizeCells[1], 1, 1);
    exact->addWidget(new QLabel(QStringLiteral("Pixels"), &dialog), 1, 2);
    exact->addLayout(sizeCells[2], 2, 0);
    exact->addLayout(sizeCells[3], 2, 1);
    exact->addWidget(new QLabel(QStringLiteral("%"), &dialog), 2, 2);
    exact->setColumnStretch(3, 1);

    auto* fit = new QGridLayout;
    fit->setContentsMargins(20, 0, 0, 0);
    // The three preset radios span all six columns. The Custom radio shares row 3 with its two
    // fields.
    for (int row = 0; row < 3; ++row)
        fit->addWidget(controls.rectangles[static_cast<std::size_t>(row)], row, 0, 1, 6);
    fit->addWidget(controls.rectangles[3], 3, 0);
    fit->addWidget(new QLabel(QStringLiteral("Width"), &dialog), 3, 1);
    fit->addWidget(controls.fields[4], 3, 2);
    fit->addWidget(new QLabel(QStringLiteral("Height"), &dialog), 3, 3);
    fit->addWidget(controls.fields[5], 3, 4);
    fit->addWidget(new QLabel(QStringLiteral("pixels"), &dialog), 3, 5);
    fit->setColumnStretch(6, 1);

    auto* percentRow = new QHBoxLayout;
    percentRow->setContentsMargins(20, 0, 0, 0);
    percentRow->addWidget(controls.slider, 1);
    percentRow->addWidget(controls.percent);
    percentRow->addWidget(new QLabel(QStringLiteral("%"), &dialog));

    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(new QLabel(QStringLiteral("Resize Method:"), &dialog));
    methodRow->addWidget(controls.fast);
    methodRow->addWidget(controls.betterQuality);
    methodRow->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(controls.modeBoxes[0]);
    layout->addLayout(exact);
    layout->addWidget(controls.modeBoxes[1]);
    layout->addLayout(fit);
    layout->addWidget(controls.modeBoxes[2]);
    layout->addLayout(percentRow);
    layout->addLayout(methodRow);
    layout->addWidget(buttons);

    // Keyboard order follows the page; the dialog opens with the focus on the first box, so no
    // size field becomes active by merely opening it.
    const std::initializer_list<QWidget*> keyboardOrder = {
        controls.modeBoxes[0],  controls.fields[0],     controls.fields[1],
        controls.fields[2],     controls.fields[3],     controls.modeBoxes[1],
        controls.rectangles[0], controls.rectangles[1], controls.rectangles[2],
        controls.rectangles[3], controls.fields[4],     controls.fields[5],
        controls.modeBoxes[2],  controls.slider,        controls.fast,
        controls.betterQuality, ok,                     buttons->button(QDialogButtonBox::Cancel)};
    // Each widget is chained after the one before it, so Tab visits them in the list's order.
    for (auto next = keyboardOrder.begin() + 1; next != keyboardOrder.end(); ++next)
        QWidget::setTabOrder(*(next - 1), *next);
    controls.modeBoxes[0]->setFocus();

    // Fills every widget from the form before the dialog appears.
    show(form, controls);
    // The choices are already in the form, so only the outcome is returned.
    return dialog.exec() == QDialog::Accepted ? shell::DialogOutcome::Accepted
                                              : shell::DialogOutcome::Cancelled;
}

}  // namespace orvantix::ui
