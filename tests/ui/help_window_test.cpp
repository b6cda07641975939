/*
 * Drives HelpWindow as a user would: it follows links by clicking them, uses the back and forward
 * buttons, clicks entries of the contents list and asks for pages that do not exist. It then
 * checks that MainWindow::showHelp opens a single help window, beside the main window, that is
 * reused for later requests and is shown without taking the focus. The fixture finds the browser,
 * list and buttons by their object names.
 */
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "support/recording_events.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orvantix::ui {
namespace {

// Gives the URL that currentPage is compared with.
QUrl page(const char* name) { return helpPageUrl(QString::fromLatin1(name)); }

/// Scrolls the first link to `href` on the page shown into view and clicks it, as a user does.
void clickLink(QTextBrowser* browser, const QString& href) {
    // Walks every block and fragment of the shown document and stops at the first fragment whose
    // href matches.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorHref() != href) continue;
            QTextCursor link(browser->document());
            // One character past the fragment's start, so the cursor rectangle lies inside the
            // link text. ensureCursorVisible then scrolls that text into view, so the click lands
            // on it.
            link.setPosition(fragment.fragment().position() + 1);
            browser->setTextCursor(link);
            browser->ensureCursorVisible();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                              browser->cursorRect(link).center());
            return;
        }
    }
    // FAIL records a failure and returns from this helper; the calling test goes on.
    FAIL() << "no link to " << href.toStdString();
}

class HelpWindowTest : public testing::Test {
protected:
    // Members are initialised in declaration order, so m_help is built before the lookups below
    // run on it; moving it below them would search an unbuilt window.
    HelpWindow m_help;
    QTextBrowser* m_browser = m_help.findChild<QTextBrowser*>(QStringLiteral("page"));
    QListWidget* m_contents = m_help.findChild<QListWidget*>(QStringLiteral("contents"));
    QToolButton* m_back = m_help.findChild<QToolButton*>(QStringLiteral("back"));
    QToolButton* m_forward = m_help.findChild<QToolButton*>(QStringLiteral("forward"));
};

TEST_F(HelpWindowTest, FollowsALinkGoesBackAndForwardAndTheContentsListFollows) {
    ASSERT_TRUE(m_browser && m_contents && m_back && m_forward);
    ASSERT_TRUE(m_help.showPage(QStringLiteral("index.html")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_help));
    EXPECT_TRUE(m_help.isWindow());
    EXPECT_EQ(m_help.windowTitle(), QStringLiteral("Orvantix Help"));
    EXPECT_EQ(m_contents->currentItem()->text(), QStringLiteral("Contents"));
    EXPECT_FALSE(m_back->isEnabled());

    clickLink(m_browser, QStringLiteral("tools-menu.html"));
    EXPECT_EQ(m_help.currentPage(), page("tools-menu.html"));
    EXPECT_EQ(m_contents->currentItem()->text(), QStringLiteral("Tools menu"));
    ASSERT_TRUE(m_back->isEnabled());

    clickLink(m_browser, QStringLiteral("resize.html"));
    EXPECT_EQ(m_help.currentPage(), page("resize.html"));
    // A page reached by a link opens at the top.
    EXPECT_EQ(m_browser->verticalScrollBar()->value(), 0);
    // A page asked for at a section opens scrolled to it.
    ASSERT_TRUE(m_help.showPage(QStringLiteral("tools-menu.html#rotate-selection")));
    EXPECT_GT(m_browser->verticalScrollBar()->value(), 0);

    // The page shown by showPage joined the history too, so back goes from the tools page at its
    // section to resize.html, and then to tools-menu.html.
    QTest::mouseClick(m_back, Qt::LeftButton);
    EXPECT_EQ(m_help.currentPage(), page("resize.html"));
    QTest::mouseClick(m_back, Qt::LeftButton);
    EXPECT_EQ(m_help.currentPage(), page("tools-menu.html"));
    EXPECT_EQ(m_contents->currentItem()->text(), QStringLiteral("Tools menu"));
    ASSERT_TRUE(m_forward->isEnabled());
    QTest::mouseClick(m_forward, Qt::LeftButton);
    EXPECT_EQ(m_help.currentPage(), page("resize.html"));
    EXPECT_EQ(m_contents->currentItem()->text(), QStringLiteral("Resize"));
}

TEST_F(HelpWindowTest, TheContentsListHoldsEveryPageOfTheContentsAndOpensTheOneClicked) {
    ASSERT_TRUE(m_help.showPage(QStringLiteral("index.html")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_help));
    // The contents page itself, then the pages it links, in its order.
    ASSERT_GE(m_contents->count(), 17);
    EXPECT_EQ(m_contents->item(1)->text(), QStringLiteral("Getting started"));

    for (const char* title : {"Batch Processing", "Where Orvantix keeps its settings"}) {
        const QList<QListWidgetItem*> items =
            m_contents->findItems(QString::fromLatin1(title), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << title;
        // Scrolled into view first, so the item's visual rectangle lies on screen for the click.
        m_contents->scrollToItem(items.front());
        QTest::mouseClick(m_contents->viewport(), Qt::LeftButton, {},
                          m_contents->visualItemRect(items.front()).center());
        // Each list entry carries its page's document title.
        EXPECT_EQ(m_browser->documentTitle(), QString::fromLatin1(title));
    }
    QTest::mouseClick(m_back, Qt::LeftButton);
    // Back returns to the page opened just before the settings page.
    EXPECT_EQ(m_help.currentPage(), page("batch-processing.html"));
}

TEST_F(HelpWindowTest, APageTheProgramDoesNotHaveShowsNothing) {
    EXPECT_FALSE(m_help.showPage(QStringLiteral("no-such-page.html")));
    EXPECT_FALSE(m_help.isVisible());
    // A path leading outside the help pages is refused, and the window stays hidden.
    EXPECT_FALSE(m_help.showPage(QStringLiteral("../toolbar/01.png")));
    EXPECT_FALSE(m_help.isVisible());
}

TEST(HelpFromTheMainWindow, OpensBesideTheMainWindowWithoutTakingTheFocus) {
    RecordingEvents events;
    MainWindow window;
    window.setEvents(&events);
    window.resize(640, 480);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A page the program lacks is ignored: no window, no crash.
    window.showHelp("no-such-page.html");
    // The help window, if one exists, is a child of the main window; the missing page must not
    // have shown it.
    auto* help = window.findChild<HelpWindow*>();
    EXPECT_TRUE(help == nullptr || !help->isVisible());

    window.showHelp("index.html");
    help = window.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->currentPage(), page("index.html"));
    EXPECT_TRUE(help->testAttribute(Qt::WA_ShowWithoutActivating));
    // The offscreen platform activates every window it shows, whatever the window asks; on a
    // real display (QT_QPA_PLATFORM=xcb xvfb-run -a orvantix_ui_tests) the focus is checked.
    // Showing is done once the window is exposed; an activation would have come with it.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_FALSE(help->isActiveWindow());
    }

    // Asked again, the same window shows the page asked for.
    window.showHelp("printing.html");
    // A second request reuses the existing help window instead of creating another.
    EXPECT_EQ(window.findChildren<HelpWindow*>().size(), 1);
    EXPECT_EQ(help->currentPage(), page("printing.html"));
    window.setEvents(nullptr);
}

}  // namespace
}  // namespace orvantix::ui
