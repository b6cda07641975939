#include "ui/help_window.h"

#include <QUrl>

#include <system_error>

namespace orvantix::ui {

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent) {
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Orvantix Help"));
    setOpenExternalLinks(true);
    resize(640, 560);
}

bool HelpWindow::showPage(const std::filesystem::path& page) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error)) {
        return false;
    }
    setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace orvantix::ui
