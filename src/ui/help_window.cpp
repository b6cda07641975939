/*
 * Shows the help pages compiled into the program under ":/help/", in a window with a contents list
 * and a page browser. The constructor registers the resource and builds the window. It wires the
 * browser's history to Back and Forward and makes the list and the browser follow each other.
 * fillContents reads the contents page once to fill the list. markCurrentInContents keeps the
 * selected row in step with whatever page is shown. showPage checks that a page exists before
 * displaying it.
 */
#include "ui/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

// The resource initialiser must be named outside any namespace.
static void initialiseHelpResource() { Q_INIT_RESOURCE(help); }

namespace orvantix::ui {

namespace {

constexpr char kContentsPage[] = "index.html";
// Each list item keeps its page name, such as "index.html", under this role; markCurrentInContents
// compares it with the shown URL's file name.
constexpr int kPageRole = Qt::UserRole;

QToolButton* historyButton(const QString& name, const QString& text, QStyle::StandardPixmap icon,
                           QKeySequence::StandardKey key, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setShortcut(QKeySequence(key));
    // Starts disabled; the browser's backwardAvailable and forwardAvailable signals enable it once
    // there is history to move through.
    button->setEnabled(false);
    return button;
}

}  // namespace

void registerHelpPages() {
    // Registering the same data twice keeps one copy, so every caller may simply ask.
    initialiseHelpResource();
}

QUrl helpPageUrl(const QString& page) {
    // Resolving against the help folder gives "file-menu.html#open" →
    // qrc:/help/file-menu.html#open, but "../x.html" → qrc:/x.html, which showPage refuses.
    return QUrl(QStringLiteral("qrc:/help/")).resolved(QUrl(page));
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent) {
    registerHelpPages();
    setWindowFlag(Qt::Window);
    // The help is read beside the picture: opening it must not take the keyboard away.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Orvantix Help"));

    m_back = historyButton(QStringLiteral("back"), QStringLiteral("Back"), QStyle::SP_ArrowBack,
                           QKeySequence::Back, this);
    m_forward = historyButton(QStringLiteral("forward"), QStringLiteral("Forward"),
                              QStyle::SP_ArrowForward, QKeySequence::Forward, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();

    m_contents = new QListWidget;
    m_contents->setObjectName(QStringLiteral("contents"));
    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("page"));
    m_browser->setOpenExternalLinks(true);
    auto* splitter = new QSplitter;
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 560});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    // Choosing a row loads its page, and loading a page reselects its row; the signal blocker in
    // markCurrentInContents stops this from looping.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::markCurrentInContents);
    connect(m_contents, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item != nullptr) {
            m_browser->setSource(helpPageUrl(item->data(kPageRole).toString()));
        }
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    fillContents();
    resize(840, 600);
}

void HelpWindow::fillContents() {
    // ':' plus the URL path "/help/index.html" gives the resource file name ":/help/index.html"
    // that QFile can open.
    QFile file(QLatin1Char(':') + helpPageUrl(QString::fromLatin1(kContentsPage)).path());
    if (!file.open(QIODevice::ReadOnly)) {
        // Without a readable contents page the list stays empty, but pages can still be shown.
        return;
    }
    QTextDocument contents;
    contents.setHtml(QString::fromUtf8(file.readAll()));
    auto add = [this](const QString& title, const QString& page) {
        auto* item = new QListWidgetItem(title, m_contents);
        item->setData(kPageRole, page);
    };
    // The first row is the contents page itself, titled by its <title>.
    add(contents.metaInformation(QTextDocument::DocumentTitle), QString::fromLatin1(kContentsPage));
    QStringList pages{QString::fromLatin1(kContentsPage)};
    // Every page the contents page links to, in its order; links into a page's sections are
    // reached from the page itself.
    for (QTextBlock block = contents.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            const QString page = format.anchorHref();
            // Skips plain text, links with a "#section", absolute (external) links and pages
            // already listed, so each page appears once, at its first link.
            if (!format.isAnchor() || page.isEmpty() || page.contains(QLatin1Char('#')) ||
                !QUrl(page).isRelative() || pages.contains(page)) {
                continue;
            }
            pages.append(page);
            add(fragment.fragment().text().trimmed(), page);
        }
    }
}

void HelpWindow::markCurrentInContents(const QUrl& page) {
    const QSignalBlocker quiet(m_contents);
    // Cleared first, so a page that is not in the list leaves no row selected. fileName drops any
    // "#section", so "file-menu.html#open" still matches the "file-menu.html" row.
    m_contents->setCurrentRow(-1);
    for (int row = 0; row < m_contents->count(); ++row) {
        if (m_contents->item(row)->data(kPageRole).toString() == page.fileName()) {
            m_contents->setCurrentRow(row);
            break;
        }
    }
}

bool HelpWindow::showPage(const QString& page) {
    const QUrl url = helpPageUrl(page);
    // The fragment is not part of the path, so the existence check looks at the page file alone.
    if (!url.path().startsWith(QStringLiteral("/help/")) ||
        !QFile::exists(QLatin1Char(':') + url.path())) {
        return false;
    }
    m_browser->setSource(url);
    // Lifts the window out of the minimised state; show() does not take the focus because of
    // WA_ShowWithoutActivating.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    return true;
}

QUrl HelpWindow::currentPage() const { return m_browser->source(); }

}  // namespace orvantix::ui
