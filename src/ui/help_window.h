#pragma once

#include <QTextBrowser>

#include <filesystem>

namespace orvantix::ui {

/// The help pages: an HTML browser window of its own, opened at a page and following its links.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// Shows `page` and brings the window to the front; false (and nothing shown) when the page
    /// does not exist.
    bool showPage(const std::filesystem::path& page);
};

}  // namespace orvantix::ui
