/*
 * Builds the modal Settings dialog over a SettingsForm that holds every text and the match flag.
 * Edits, clicks and focus changes go to the form, and the refresh lambda then copies the form's
 * state back into the boxes and the checkbox. Set to Default, OK and any rejection ask the form to
 * act and show whatever message it returns. A focus watcher reports each box being entered and
 * left, so the form can react when the user moves on.
 */
#include "ui/settings_dialog.h"

#include "shell/settings_dialog_form.h"
#include "ui/dialog_controls.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace orvantix::ui {
namespace {

using files::SettingsBox;

/// Tells the form when one of its boxes gains or loses the focus. A context menu taking the focus
/// for a moment is not leaving the box.
class BoxFocusWatcher final : public QObject {
public:
    // refresh is called after each focus change and captures locals of showSettingsDialog, so the
    // watcher must not outlive that call.
    BoxFocusWatcher(files::SettingsForm& form, std::function<void()> refresh)
        : m_form(form), m_refresh(std::move(refresh)) {}

    void watch(QLineEdit* edit, SettingsBox box) {
        m_boxes[edit] = box;
        edit->installEventFilter(this);
    }

protected:
    // Events of objects it does not watch are ignored, and every event still reaches its target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto found = m_boxes.find(watched);
        if (found != m_boxes.end()) {
            if (event->type() == QEvent::FocusIn) {
                m_form.focusEntered(found->second);
                m_refresh();
            } else if (event->type() == QEvent::FocusOut &&
                       static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                m_form.focusLeft(found->second);
                m_refresh();
            }
        }
        return false;
    }

private:
    files::SettingsForm& m_form;
    std::function<void()> m_refresh;
    std::map<QObject*, SettingsBox> m_boxes;
};

void showMessage(QWidget* owner, const files::MessageBoxRequest& request) {
    // Only a Warning request gets an icon; any other value shows none.
    QMessageBox box(request.icon == files::MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(request.caption), QString::fromStdString(request.text),
                    QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace

shell::DialogOutcome showSettingsDialog(QWidget* owner, shell::DialogForm& dialogForm) {
    // Precondition: dialogForm is a SettingsDialogForm. The static_cast does not check it.
    files::SettingsForm& form = static_cast<shell::SettingsDialogForm&>(dialogForm).form();
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("SETTINGSDLG"));
    dialog.setWindowTitle(QStringLiteral("Settings"));


    // Created in the dialog's tab order.
    std::map<SettingsBox, QLineEdit*> edits;
    const auto makeEdit = [&](SettingsBox box, int width, bool digitsOnly) {
        // The box's enumerator value is passed as its number.
        QLineEdit* edit = makeEditBox(dialog, static_cast<int>(box), width, digitsOnly);
        edits[box] = edit;
        return edit;
    };
    QLineEdit* dotsPerInch = makeEdit(SettingsBox::DotsPerInch, 42, false);
    QLineEdit* dotSize = makeEdit(SettingsBox::DotSize, 42, false);
    // Quality and the two custom print sizes take digits only; the other boxes take any text.
    QLineEdit* quality = makeEdit(SettingsBox::JpegQuality, 40, true);
    QLineEdit* saveSuffix = makeEdit(SettingsBox::SaveSuffix, 40, false);
    QLineEdit* suffix3x5 = makeEdit(SettingsBox::Suffix3x5, 40, false);
    QLineEdit* suffix4x6 = makeEdit(SettingsBox::Suffix4x6, 40, false);
    QLineEdit* customSuffix = makeEdit(SettingsBox::CustomPrintSuffix, 40, false);
    QLineEdit* customWidth = makeEdit(SettingsBox::CustomPrintWidth, 18, true);
    QLineEdit* customHeight = makeEdit(SettingsBox::CustomPrintHeight, 18, true);

    auto* match = new QCheckBox(
        QStringLiteral("Match to printer resolution when resizing for print"), &dialog);
    match->setObjectName(QStringLiteral("1044"));
    auto* setToDefault = new QPushButton(QStringLiteral("Set to Default"), &dialog);
    setToDefault->setObjectName(QStringLiteral("1046"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("2"));

    const auto label = [&](const char* text) {
        return new QLabel(QString::fromUtf8(text), &dialog);
    };

    auto* resolution = new QGroupBox(QStringLiteral("Printing Resolution"), &dialog);
    auto* resolutionRow = new QHBoxLayout(resolution);
    resolutionRow->addWidget(label("Dots per inch (dpi):"));
    resolutionRow->addWidget(dotsPerInch);
    resolutionRow->addStretch();
    resolutionRow->addWidget(label("or"));
    resolutionRow->addStretch();
    resolutionRow->addWidget(label("Dot size (\u00b5m):"));
    resolutionRow->addWidget(dotSize);

    auto* jpeg = new QGroupBox(QStringLiteral("JPG Quality"), &dialog);
    auto* jpegRow = new QHBoxLayout(jpeg);
    jpegRow->addStretch();
    jpegRow->addWidget(label("JPEG quality factor (1 - 100):"));
    jpegRow->addWidget(quality);
    jpegRow->addStretch();

    auto* suffixes = new QGridLayout;
    const std::pair<const char*, QLineEdit*> suffixRows[] = {
        {"Default File Name suffix for  general SaveAs", saveSuffix},
        {"Default File Name suffix for SaveAs for print size 3x5", suffix3x5},
        {"Default File Name suffix for SaveAs for print size 4x6", suffix4x6},
        {"Default File Name suffix for SaveAs for CUSTOM print size ", customSuffix},
    };
    // Four rows, matching the four entries of suffixRows.
    for (int row = 0; row < 4; ++row) {
        suffixes->addWidget(label(suffixRows[row].first), row, 0);
        suffixes->addWidget(suffixRows[row].second, row, 1);
    }

    auto* customRow = new QHBoxLayout;
    customRow->addStretch();
    customRow->addWidget(label("Custom Print Size"));
    customRow->addWidget(customWidth);
    customRow->addWidget(label("x"));
    customRow->addWidget(customHeight);
    customRow->addStretch();

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    buttonRow->addWidget(cancel);
    buttonRow->addWidget(setToDefault);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(resolution);
    layout->addWidget(jpeg);
    layout->addLayout(suffixes);
    layout->addWidget(match);
    layout->addLayout(customRow);
    layout->addLayout(buttonRow);

    // The widgets show what the form holds; setText() does not report itself as an edit.
    const auto refresh = [&] {
        // Skipping a box whose text already matches keeps the caret where the user is typing.
        for (const auto& [box, edit] : edits) {
            const QString text = QString::fromStdString(form.text(box));
            if (edit->text() != text) edit->setText(text);
        }
        match->setChecked(form.matchChecked());
    };
    // Declared after the dialog and what `refresh` uses, so it goes first: the box holding the
    // focus may lose it only while the dialog's children are destroyed, with nothing to show.
    BoxFocusWatcher watcher(form, refresh);
    for (const auto& [box, edit] : edits) {
        watcher.watch(edit, box);
        QObject::connect(edit, &QLineEdit::textEdited, &dialog,
                         [&form, &refresh, box = box](const QString& text) {
                             form.edited(box, text.toStdString());
                             refresh();
                         });
    }
    QObject::connect(match, &QCheckBox::clicked, &dialog, [&] {
        form.matchClicked();
        refresh();
    });
    QObject::connect(setToDefault, &QPushButton::clicked, &dialog, [&] {
        // Refreshed before the message, so the defaults already show behind it.
        const auto problem = form.setToDefault();
        refresh();
        if (problem) showMessage(&dialog, *problem);
    });
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        // The dialog closes as accepted even when the form reports a problem, after the message is
        // shown over it.
        const auto problem = form.accept();
        if (problem) showMessage(&dialog, *problem);
        dialog.accept();
    });
    // Cancel goes through reject, so the rejected handler below runs for it as it does for Escape
    // and the close button.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&] {
        // The message is parented to the owner, since the dialog is closing.
        if (const auto problem = form.cancel()) showMessage(dialog.parentWidget(), *problem);
    });

    // The boxes are filled before the focus is set, so selectAll selects the form's value.
    refresh();
    dotsPerInch->setFocus();
    dotsPerInch->selectAll();
    // What the user chose already lives in the form, so only the outcome is returned.
    return dialog.exec() == QDialog::Accepted ? shell::DialogOutcome::Accepted
                                              : shell::DialogOutcome::Cancelled;
}

}  // namespace orvantix::ui
