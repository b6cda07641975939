#pragma once

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QString>
#include <QWidget>

namespace orvantix::ui {

/// Horizontal dialog units in pixels of `dialog`'s font: a unit is a quarter of the average
/// character width, so a dialog keeps its proportions with any system font.
inline int dialogUnitsAcross(const QWidget& dialog, int units) {
    return (units * dialog.fontMetrics().averageCharWidth() + 3) / 4;
}

/// Vertical dialog units in pixels of `dialog`'s font: a unit is an eighth of its height.
inline int dialogUnitsDown(const QWidget& dialog, int units) {
    return (units * dialog.fontMetrics().height() + 4) / 8;
}

/// A one-line box named by its control number, `units` dialog units wide; `digitsOnly` lets no
/// other character be typed (the form still checks the number).
inline QLineEdit* makeEditBox(QWidget& dialog, int number, int units, bool digitsOnly) {
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QString::number(number));
    edit->setFixedWidth(dialogUnitsAcross(dialog, units));
    if (digitsOnly)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

}  // namespace orvantix::ui
