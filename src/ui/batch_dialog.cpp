/*
 * Builds the Batch Processing dialog and binds it to a BatchDialogForm, which holds all of its
 * state and rules. Widgets are created first, then placed in three columns of group boxes, then
 * connected. Each user action goes to a form method and is followed by refresh, which rewrites
 * every widget from the form, so the form alone decides what is checked, enabled and shown. The
 * dialog runs modally: OK closes it only when the form's accept() agrees, while Cancel, Escape and
 * the close box all give Cancelled.
 */
#include "ui/batch_dialog.h"

#include "shell/batch_dialog_form.h"
#include "ui/dialog_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <array>
#include <map>
#include <optional>

namespace orvantix::ui {
namespace {

using files::BatchBox;
using files::BatchSaveOption;

// Object names are the decimal control numbers: id(1089) gives "1089".
QString id(int number) { return QString::number(number); }

}  // namespace

shell::DialogOutcome showBatchDialog(QWidget* owner, shell::DialogForm& dialogForm) {
    // The downcast is unchecked, so callers must pass a BatchDialogForm.
    auto& batchDialog = static_cast<shell::BatchDialogForm&>(dialogForm);
    files::BatchForm& form = batchDialog.form();
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("BATCHRESIZEDLG"));
    dialog.setWindowTitle(QStringLiteral("Batch Processing"));

    // The widths below are given through dialogUnitsAcross, measured against this dialog.
    const auto across = [&dialog](int units) { return dialogUnitsAcross(dialog, units); };

    // Sets the object name and hands the same widget back, so a widget can be created and named in
    // one expression.
    const auto named = [](QWidget* widget, int number) {
        widget->setObjectName(id(number));
        return widget;
    };
    const auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), &dialog); };
    // The static_cast only restores the type that named returned as QWidget*; the object is a
    // QCheckBox.
    const auto checkBox = [&](const char* text, int number) {
        return static_cast<QCheckBox*>(named(new QCheckBox(QString::fromUtf8(text), &dialog), number));
    };
    const auto radio = [&](const char* text, int number) {
        return static_cast<QRadioButton*>(
            named(new QRadioButton(QString::fromUtf8(text), &dialog), number));
    };

    // 1. Select Files.
    auto* selectFiles = new QPushButton(QStringLiteral("Select Files for Batch Processing"), &dialog);
    named(selectFiles, 1089);
    // Not auto-default, so pressing Enter while this button has focus still goes to OK, the
    // dialog's one default button, and does not open the file selection.
    selectFiles->setAutoDefault(false);
    auto* fileList = new QPlainTextEdit(&dialog);
    named(fileList, 1102);
    fileList->setReadOnly(true);
    // Long lines stay whole, and the box scrolls sideways instead of wrapping.
    fileList->setLineWrapMode(QPlainTextEdit::NoWrap);
    fileList->setMinimumWidth(across(166));

    // 2. Resize Options.
    QCheckBox* fit = checkBox("Fit to rectangle:", 1081);
    const std::array<QRadioButton*, 4> presets = {
        radio("1200 (W) x 900 (H) pixels", 1082), radio("  800 (W) x 600 (H) pixels", 1083),
        radio("  400 (W) x 300 (H) pixels", 1084), radio("Custom size:", 1085)};
    auto* presetGroup = new QButtonGroup(&dialog);
    // Button ids 1 to 4 match form.rectangleChoice(): the first preset is 1 and Custom size is 4.
    // idClicked reports the same number to presetChosen.
    for (int i = 0; i < 4; ++i) presetGroup->addButton(presets[static_cast<std::size_t>(i)], i + 1);

    // Every edit box is keyed by its BatchBox, so refresh and the textEdited connections can walk
    // them all; std::map visits them in BatchBox order.
    std::map<BatchBox, QLineEdit*> edits;
    const auto makeEdit = [&](BatchBox box, int width, bool digitsOnly) {
        QLineEdit* edit = makeEditBox(dialog, static_cast<int>(box), width, digitsOnly);
        edits[box] = edit;
        return edit;
    };
    // The custom size boxes are made with digitsOnly set; the three name boxes below are not.
    QLineEdit* customWidth = makeEdit(BatchBox::CustomWidth, 40, true);
    QLineEdit* customHeight = makeEdit(BatchBox::CustomHeight, 40, true);
    QLabel* widthLabel = label("Width");
    named(widthLabel, 1008);
    QLabel* heightLabel = label("Height");
    named(heightLabel, 1009);

    QCheckBox* percent = checkBox("Percent from original size:", 1086);
    auto* slider = new QSlider(Qt::Horizontal, &dialog);
    named(slider, 1087);
    // The range, line step and tick interval all come from the form's constants, so slider
    // positions mean the same on both sides.
    slider->setRange(files::BatchForm::kSliderMinimum, files::BatchForm::kSliderMaximum);
    slider->setSingleStep(files::BatchForm::kSliderLineStep);
    slider->setTickInterval(files::BatchForm::kSliderTickInterval);
    slider->setTickPosition(QSlider::TicksBelow);
    // The text "100" holds only until the first refresh writes form.percentText().
    QLabel* percentValue = label("100");
    named(percentValue, 1088);
    percentValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percentValue->setFixedWidth(across(15));

    // 3. Resize Method.
    QRadioButton* fast = radio("Fast ", 1054);
    QRadioButton* better = radio("Better Quality", 1055);
    auto* methodGroup = new QButtonGroup(&dialog);
    // Ids 1 and 2 are what methodChosen receives: 1 for Fast, 2 for Better Quality.
    methodGroup->addButton(fast, 1);
    methodGroup->addButton(better, 2);

    // 4. Destination File Type.
    QRadioButton* keepType = radio("Keep original file type (same as input file)", 1106);
    QRadioButton* convert = radio("Convert all files to", 1107);
    auto* destinationGroup = new QButtonGroup(&dialog);
    // The group makes the two choices exclusive; their clicks are wired to the form one by one
    // below.
    destinationGroup->addButton(keepType, 0);
    destinationGroup->addButton(convert, 1);
    auto* convertList = new QComboBox(&dialog);
    named(convertList, 1109);
    // Entries keep the order of convertEntries(), so a combo index is an index into that list, as
    // convertEntryChosen and convertSelection use it.
    for (const std::string& entry : files::BatchForm::convertEntries())
        convertList->addItem(QString::fromStdString(entry));
    convertList->setMinimumWidth(across(78));

    // 5. Save Options.
    std::map<BatchSaveOption, QCheckBox*> options;
    options[BatchSaveOption::Overwrite] = checkBox("Overwrite original files", 1090);
    options[BatchSaveOption::CreateSubfolder] = checkBox("Create Subfolder", 1091);
    options[BatchSaveOption::UsePrefix] = checkBox("Use Prefix", 1041);
    options[BatchSaveOption::UseSuffix] = checkBox("Use Suffix", 1093);
    // The three name boxes are kept only in edits; the names grid below takes them back out by
    // BatchBox.
    makeEdit(BatchBox::SubfolderName, 89, false);
    makeEdit(BatchBox::Prefix, 89, false);
    makeEdit(BatchBox::Suffix, 89, false);

    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    named(ok, 1);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    named(cancel, 2);
    cancel->setAutoDefault(false);
    auto* setToDefault = new QPushButton(QStringLiteral("Set to Default"), &dialog);
    named(setToDefault, 1046);
    setToDefault->setAutoDefault(false);

    // Layout: three columns of group boxes, as the dialog has always been arranged.
    auto* selectBox = new QGroupBox(QStringLiteral(" 1. Select Files "), &dialog);
    (new QVBoxLayout(selectBox))->addWidget(selectFiles);
    auto* listBox = new QGroupBox(&dialog);
    (new QVBoxLayout(listBox))->addWidget(fileList);
    auto* firstColumn = new QVBoxLayout;
    firstColumn->addWidget(selectBox);
    firstColumn->addWidget(listBox, 1);

    auto* resizeBox = new QGroupBox(QStringLiteral(" 2. Resize Options "), &dialog);
    auto* resizeGrid = new QGridLayout(resizeBox);
    resizeGrid->addWidget(fit, 0, 0, 1, 5);
    // The empty column 0 indents the presets under the Fit check box.
    resizeGrid->setColumnMinimumWidth(0, across(11));
    // The three fixed presets span columns 1 to 4 on rows 1 to 3. Custom size sits on row 4, with
    // Width to its right and Height one row below.
    for (int i = 0; i < 3; ++i) resizeGrid->addWidget(presets[static_cast<std::size_t>(i)], i + 1, 1, 1, 4);
    resizeGrid->addWidget(presets[3], 4, 1);
    resizeGrid->addWidget(widthLabel, 4, 2);
    resizeGrid->addWidget(customWidth, 4, 3);
    resizeGrid->addWidget(label("pixels"), 4, 4);
    resizeGrid->addWidget(heightLabel, 5, 2);
    resizeGrid->addWidget(customHeight, 5, 3);
    resizeGrid->addWidget(label("pixels"), 5, 4);
    auto* percentBox = new QGroupBox(&dialog);
    auto* percentLayout = new QVBoxLayout(percentBox);
    percentLayout->addWidget(percent);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(slider, 1);
    sliderRow->addWidget(percentValue);
    sliderRow->addWidget(label("%"));
    percentLayout->addLayout(sliderRow);
    auto* methodBox = new QGroupBox(QStringLiteral(" 3. Resize Method "), &dialog);
    auto* methodRow = new QHBoxLayout(methodBox);
    methodRow->addStretch();
    methodRow->addWidget(fast);
    methodRow->addWidget(better);
    methodRow->addStretch();
    auto* secondColumn = new QVBoxLayout;
    secondColumn->addWidget(resizeBox);
    secondColumn->addWidget(percentBox);
    secondColumn->addWidget(methodBox);
    secondColumn->addStretch();

    auto* destinationBox = new QGroupBox(QStringLiteral(" 4. Destination File Type"), &dialog);
    auto* destinationLayout = new QVBoxLayout(destinationBox);
    destinationLayout->addWidget(keepType);
    auto* convertRow = new QHBoxLayout;
    convertRow->addWidget(convert);
    convertRow->addWidget(convertList, 1);
    destinationLayout->addLayout(convertRow);
    auto* overwriteBox = new QGroupBox(QStringLiteral(" 5. Save Options "), &dialog);
    (new QVBoxLayout(overwriteBox))->addWidget(options[BatchSaveOption::Overwrite]);
    auto* namesBox = new QGroupBox(&dialog);
    auto* namesGrid = new QGridLayout(namesBox);
    // Each save-option check box is paired with its name box, one grid row per pair.
    const std::pair<BatchSaveOption, BatchBox> nameRows[] = {
        {BatchSaveOption::CreateSubfolder, BatchBox::SubfolderName},
        {BatchSaveOption::UsePrefix, BatchBox::Prefix},
        {BatchSaveOption::UseSuffix, BatchBox::Suffix},
    };
    for (int row = 0; row < 3; ++row) {
        namesGrid->addWidget(options[nameRows[row].first], row, 0);
        namesGrid->addWidget(edits[nameRows[row].second], row, 1);
    }
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    buttonRow->addWidget(cancel);
    buttonRow->addWidget(setToDefault);
    buttonRow->addStretch();
    auto* thirdColumn = new QVBoxLayout;
    thirdColumn->addWidget(destinationBox);
    thirdColumn->addWidget(overwriteBox);
    thirdColumn->addWidget(namesBox);
    thirdColumn->addStretch();
    thirdColumn->addLayout(buttonRow);

    auto* columns = new QHBoxLayout(&dialog);
    columns->addLayout(firstColumn);
    columns->addLayout(secondColumn);
    columns->addLayout(thirdColumn);

    // The widgets show what the form holds; signals of the form's own writes are held back.
    const auto refresh = [&] {
        // Texts are set only when they differ, because QLineEdit::setText moves the cursor to the
        // end; rewriting the same text while the user types would make the cursor jump.
        for (const auto& [box, edit] : edits) {
            const QString text = QString::fromStdString(form.text(box));
            if (edit->text() != text) edit->setText(text);
            edit->setEnabled(form.boxEnabled(box));
        }
        for (const auto& [option, check] : options) check->setChecked(form.saveOptionChecked(option));
        fit->setChecked(form.fitChecked());
        percent->setChecked(form.percentChecked());
        for (int i = 0; i < 4; ++i) {
            QRadioButton* preset = presets[static_cast<std::size_t>(i)];
            preset->setEnabled(form.presetsEnabled());
            // Only the chosen preset is checked, and the group's exclusivity unchecks the others.
            // A choice outside 1 to 4 leaves the checks as they were.
            if (form.rectangleChoice() == i + 1) preset->setChecked(true);
        }
        widthLabel->setEnabled(form.boxEnabled(BatchBox::CustomWidth));
        heightLabel->setEnabled(form.boxEnabled(BatchBox::CustomHeight));
        {
            // Without the blocker, setValue would emit valueChanged, which calls sliderMoved and
            // refresh again from inside refresh.
            const QSignalBlocker blocker(slider);
            slider->setValue(form.sliderPosition());
            slider->setPageStep(form.sliderPageStep());
            slider->setEnabled(form.sliderEnabled());
        }
        percentValue->setText(QString::fromStdString(form.percentText()));
        (form.fastChecked() ? fast : better)->setChecked(true);
        (form.convertChecked() ? convert : keepType)->setChecked(true);
        convertList->setEnabled(form.convertListEnabled());
        const std::optional<std::size_t> entry = form.convertSelection();
        // No selection shows as index -1, an empty combo box; a selection of 2 shows the third
        // entry.
        convertList->setCurrentIndex(entry ? static_cast<int>(*entry) : -1);
        const QString list = QString::fromStdString(form.listText());
        // Rewriting only on change keeps the list's scroll position while other controls are used,
        // since setPlainText replaces the whole document.
        if (fileList->toPlainText() != list) fileList->setPlainText(list);
    };
    // then(f) gives a slot that calls f and then refresh. The action is copied in; everything else
    // is captured by reference to locals that live until exec returns.
    const auto then = [&](auto action) {
        return [&, action] {
            action();
            refresh();
        };
    };

    for (const auto& [box, edit] : edits) {
        // textEdited fires on user edits only, not on refresh's setText, so the form sees each
        // edit once and refresh cannot loop back here.
        QObject::connect(edit, &QLineEdit::textEdited, &dialog,
                         [&form, &refresh, box = box](const QString& text) {
                             form.edited(box, text.toStdString());
                             refresh();
                         });
    }
    for (const auto& [option, check] : options)
        QObject::connect(check, &QCheckBox::clicked, &dialog,
                         then([&form, option = option] { form.saveOptionClicked(option); }));
    QObject::connect(fit, &QCheckBox::clicked, &dialog, then([&] { form.fitClicked(); }));
    QObject::connect(percent, &QCheckBox::clicked, &dialog, then([&] { form.percentClicked(); }));
    // The id is the one set on the preset group above, 1 to 4.
    QObject::connect(presetGroup, &QButtonGroup::idClicked, &dialog, [&](int choice) {
        form.presetChosen(choice);
        refresh();
    });
    QObject::connect(methodGroup, &QButtonGroup::idClicked, &dialog, [&](int method) {
        form.methodChosen(method);
        refresh();
    });
    QObject::connect(keepType, &QRadioButton::clicked, &dialog, then([&] { form.keepTypeChosen(); }));
    QObject::connect(convert, &QRadioButton::clicked, &dialog, then([&] { form.convertChosen(); }));
    // activated fires on the user's choice only. A negative index is not passed to the form, but
    // refresh still runs.
    QObject::connect(convertList, &QComboBox::activated, &dialog, [&](int index) {
        if (index >= 0) form.convertEntryChosen(static_cast<std::size_t>(index));
        refresh();
    });
    // User drags, keys and clicks on the slider arrive here; refresh's own setValue is blocked and
    // never does.
    QObject::connect(slider, &QSlider::valueChanged, &dialog, [&](int position) {
        form.sliderMoved(position);
        refresh();
    });
    QObject::connect(selectFiles, &QPushButton::clicked, &dialog,
                     then([&] { batchDialog.selectFiles(); }));
    QObject::connect(setToDefault, &QPushButton::clicked, &dialog,
                     then([&] { batchDialog.setToDefault(); }));
    // The dialog closes only when batchDialog.accept() returns true; otherwise it stays open.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        if (batchDialog.accept()) dialog.accept();
    });
    // Cancel rejects without telling the form; storing the values on cancel is the caller's part.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    // The first refresh fills every widget from the form before the dialog is shown.
    refresh();
    return dialog.exec() == QDialog::Accepted ? shell::DialogOutcome::Accepted
                                              : shell::DialogOutcome::Cancelled;
}

}  // namespace orvantix::ui
