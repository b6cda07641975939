#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QListWidget;
class QTextBrowser;
class QToolButton;

namespace orvantix::ui {

/// Makes the help pages compiled into the program readable under ":/help/" (once is enough;
/// a second call changes nothing).
void registerHelpPages();

/// The address of a help page given by name, such as "index.html" or "file-menu.html#open".
QUrl helpPageUrl(const QString& page);

/// The help pages in a window of their own: the contents list down the left (the links of the
/// contents page, "index.html"), the page on the right with its links followed, and Back and
/// Forward. It opens without taking the focus, so the user keeps working in the main window.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// Shows `page` (a page name, optionally with "#section") and brings the window up without
    /// activating it; false, and nothing shown, when the program has no such page.
    bool showPage(const QString& page);

    /// The page on display.
    QUrl currentPage() const;

private:
    void fillContents();
    void markCurrentInContents(const QUrl& page);

    QListWidget* m_contents = nullptr;
    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};

}  // namespace orvantix::ui
