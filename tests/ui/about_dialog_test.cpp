/*
 * Opens the About dialog modally and inspects it from a zero-delay timer, which fires inside the
 * dialog's own event loop once the dialog is the active modal widget. The timer reads the caption,
 * the five labels named 1001 to 1005 with their pixel sizes, and the icon label named 143. It then
 * clicks the button named 1, so showAboutDialog returns and the expectations run on what was
 * captured.
 */
#include "shell/about_form.h"
#include "ui/about_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvantix::ui {
namespace {

TEST(AboutDialogTest, ShowsTheFormsTextsFoundValuesLargerAndClosesWithOk) {
    const std::map<std::string, std::string> values = {
        {"CompanyName", "Orvantix"}, {"FileDescription", "Photo editor"}, {"ProductVersion", "9.8.7"},
        {"LegalCopyright", "Copyright"}};
    shell::AboutForm form(values);
    QStringList texts;
    QList<int> pixelSizes;
    QString caption;
    bool hasIcon = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        // The labels are found by their object names, which are the numbers 1001 to 1005 as text.
        for (int id = 1001; id <= 1005; ++id) {
            const auto* label = dialog->findChild<QLabel*>(QString::number(id));
            ASSERT_NE(label, nullptr) << id;
            texts.append(label->text());
            pixelSizes.append(label->font().pixelSize());
        }
        const auto* icon = dialog->findChild<QLabel*>(QStringLiteral("143"));
        hasIcon = icon != nullptr && !icon->pixmap().isNull();
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(showAboutDialog(nullptr, form), shell::DialogOutcome::Accepted);
    EXPECT_EQ(caption, "About Orvantix");
    EXPECT_EQ(texts, (QStringList{"Orvantix", "Photo editor", "9.8.7", "Copyright", "Comments"}));
    EXPECT_EQ(pixelSizes.mid(0, 4), (QList<int>{14, 14, 14, 14}));
    // The fifth label, whose text is not among the form's values, is held only to differ from the
    // 14-pixel size of the four found values.
    EXPECT_NE(pixelSizes[4], 14);
    EXPECT_TRUE(hasIcon);
}

}  // namespace
}  // namespace orvantix::ui
