/*
 * Checks the HTML help pages held as Qt resources under :/help, against the program's menus and
 * against each other. Each menu command must have a second-level heading with an anchor in its
 * menu's page. The contents page index.html must link every other page. Every link must resolve to
 * an existing page and, when it names a fragment, to a matching id. Headings are found in the raw
 * text, while links and titles come from the page parsed into a QTextDocument.
 */
#include "shell/commands.h"
#include "ui/help_window.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orvantix::ui {
namespace {

QString pageSource(const QString& page) {
    QFile file(QStringLiteral(":/help/") + page);
    // A missing resource gives an empty string, which the tests take as "no such page".
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList allPages() {
    registerHelpPages();
    // Only .html files are listed.
    return QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}, QDir::Files);
}

/// The second-level headings of a page as the reader sees them, each with its anchor.
std::map<QString, QString> sectionHeadings(const QString& page) {
    // Non-greedy, and with the dot matching newlines, so a heading written over several lines
    // still matches. Group 1 holds the attributes and group 2 the inner HTML.
    static const QRegularExpression heading(QStringLiteral(R"re(<h2([^>]*)>(.*?)</h2>)re"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression id(QStringLiteral(R"re(id="([^"]+)")re"));
    std::map<QString, QString> headings;
    for (const auto& match : heading.globalMatch(pageSource(page))) {
        const QString text =
            QTextDocumentFragment::fromHtml(match.captured(2)).toPlainText().simplified();
        // Markup is stripped and whitespace collapsed, so <h2 id="s">Save <b>As</b></h2> maps
        // "Save As" to "s". A heading without an id maps to an empty anchor, and a repeated
        // heading text keeps the last one's anchor.
        headings[text] = id.match(match.captured(1)).captured(1);
    }
    return headings;
}

/// Every link of a page, as written.
QStringList links(const QString& page) {
    QTextDocument document;
    document.setHtml(pageSource(page));
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            // Named anchors without an href are skipped.
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                found.append(format.anchorHref());
            }
        }
    }
    return found;
}

TEST(HelpPages, EveryMenuCommandHasASectionHeadedWithItsMenuTextInItsMenusPage) {
    std::size_t commands = 0;
    for (const shell::MenuTitle& menu : shell::menuTitles()) {
        // "&File" is described in file-menu.html.
        const QString page =
            QString::fromUtf8(menu.title).remove(QLatin1Char('&')).toLower() + "-menu.html";
        const std::map<QString, QString> headings = sectionHeadings(page);
        ASSERT_FALSE(headings.empty()) << page.toStdString() << " has no sections";
        for (const shell::CommandRow& row : shell::commandRows()) {
            if (row.menu != menu.menu) continue;
            // The ampersand is removed and the ends trimmed, so "&Open" is looked up as "Open".
            const QString text = QString::fromUtf8(row.menuText).remove(QLatin1Char('&')).trimmed();
            const auto section = headings.find(text);
            ASSERT_NE(section, headings.end())
                << page.toStdString() << " has no section \"" << text.toStdString() << "\"";
            EXPECT_FALSE(section->second.isEmpty())
                << "the section \"" << text.toStdString() << "\" has no anchor to link to";
            ++commands;
        }
    }
    // Every command with a menu item was looked for.
    const auto inMenus = std::count_if(shell::commandRows().begin(), shell::commandRows().end(),
                                       [](const shell::CommandRow& row) { return row.menu != shell::Menu::None; });
    // A command row whose menu has no title in menuTitles is never counted, so the two totals
    // differ.
    EXPECT_EQ(commands, static_cast<std::size_t>(inMenus));
}

TEST(HelpPages, TheContentsPageLinksEveryPageAndEveryLinkLeadsToAPageAndSection) {
    const QStringList pages = allPages();
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));

    std::set<QString> fromContents;
    for (const QString& link : links(QStringLiteral("index.html"))) {
        // fileName drops any fragment, so "resize.html#x" counts as a link to resize.html.
        fromContents.insert(helpPageUrl(link).fileName());
    }
    for (const QString& page : pages) {
        if (page == QStringLiteral("index.html")) continue;
        EXPECT_TRUE(fromContents.count(page)) << "the contents do not link " << page.toStdString();
    }

    for (const QString& page : pages) {
        QTextDocument document;
        document.setHtml(pageSource(page));
        EXPECT_FALSE(document.metaInformation(QTextDocument::DocumentTitle).isEmpty())
            << page.toStdString() << " has no title";
        for (const QString& link : links(page)) {
            SCOPED_TRACE(page.toStdString() + " links " + link.toStdString());
            // Each link is resolved against its own page's URL; anything leaving the qrc scheme
            // fails.
            const QUrl target = helpPageUrl(page).resolved(QUrl(link));
            ASSERT_EQ(target.scheme(), QStringLiteral("qrc"));
            const QString targetSource = pageSource(target.fileName());
            ASSERT_FALSE(targetSource.isEmpty()) << "no such page";
            if (target.hasFragment()) {
                // The fragment is checked as the literal text id="fragment" in the target page's
                // source.
                EXPECT_TRUE(targetSource.contains(QStringLiteral("id=\"%1\"").arg(target.fragment())))
                    << "no such section";
            }
        }
    }
}

}  // namespace
}  // namespace orvantix::ui
