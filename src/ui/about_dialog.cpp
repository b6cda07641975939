/*
 * Builds and runs the modal About dialog. The program icon sits at 32 by 32 on the left, and each
 * line of the AboutForm gets its own selectable, word-wrapped label on the right, followed by an
 * etched rule and a single OK button. The form arrives as a generic DialogForm and is cast
 * unchecked to AboutForm, so callers must pass one. The call blocks in exec() until the dialog
 * closes.
 */
#include "ui/about_dialog.h"

#include "shell/about_form.h"
#include "ui/images.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvantix::ui {

shell::DialogOutcome showAboutDialog(QWidget* owner, shell::DialogForm& form) {
    const auto& about = static_cast<const shell::AboutForm&>(form);
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("ABOUTDLG"));
    dialog.setWindowTitle(QStringLiteral("About Orvantix"));

    auto* icon = new QLabel(&dialog);
    icon->setObjectName(QStringLiteral("143"));
    icon->setPixmap(programIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    // A found value is shown in a 14-pixel sans-serif font; a key without one keeps the
    // dialog's own font.
    QFont valueFont = dialog.font();
    valueFont.setPixelSize(14);
    valueFont.setStyleHint(QFont::SansSerif);
    // This layout has no parent yet; it is owned once added to top, which goes into the dialog's
    // own layout.
    auto* texts = new QVBoxLayout;
    for (std::size_t i = 0; i < about.lines().size(); ++i) {
        const shell::AboutForm::Line& line = about.lines()[i];
        auto* label = new QLabel(QString::fromStdString(line.text), &dialog);
        // Line i is named 1001 + i, so the third line (i = 2) is named 1003.
        label->setObjectName(QString::number(1001 + static_cast<int>(i)));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (line.found) label->setFont(valueFont);
        texts->addWidget(label);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);

    auto* etched = new QFrame(&dialog);
    etched->setObjectName(QStringLiteral("501"));
    etched->setFrameShape(QFrame::HLine);
    etched->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(top);
    layout->addWidget(etched);
    layout->addWidget(buttons);
    // The width is fixed at 60 average characters of the dialog's font, and the labels wrap within
    // it; a 7-pixel average character gives 420 pixels.
    dialog.setFixedWidth(dialog.fontMetrics().averageCharWidth() * 60);

    // Only OK reaches Accepted; Escape or the close box rejects the dialog and maps to Cancelled.
    return dialog.exec() == QDialog::Accepted ? shell::DialogOutcome::Accepted
                                              : shell::DialogOutcome::Cancelled;
}

}  // namespace orvantix::ui
