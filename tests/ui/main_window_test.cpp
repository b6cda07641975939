#include "ui/client_area.h"
#include "ui/main_window.h"
#include "ui/status_bar.h"
#include "wait_until.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvantix::ui {
namespace {

// The menus as the user reads them: '&' marks the mnemonic, a tab separates the shortcut label,
// "-" is a separator.
const std::vector<std::pair<QString, std::vector<QString>>> kExpectedMenus = {
    {"&File",
     {"&Open...\tAlt+O", "   P&revious", "   &Next", "-", "&Close...\tAlt+C",
      "&Save As...\tAlt+S", "&Print...\tAlt+P", "-", "Se&ttings...\tAlt+T", "-", "E&xit\tAlt+X"}},
    {"&Edit",
     {"&Undo Last Command", "Re&do Last Command", "R&evert", "-", "C&opy", "-", "&Select",
      "&Crop", "-", "Rotate &Left", "Rotate &Right"}},
    {"&View",
     {"&Fit To Window", "Original &Size", "-", "View &Original Image", "View &Modified Image",
      "-", "Magnifying &Glass"}},
    {"&Tools",
     {"&Auto Balance", "&Manual Balance ...", "Auto &Noise Reduction",
      "Manual Noise Red&uction ...", "&Black and White / Sepia", "&Resize...",
      "Red &Eye Correction", "-", "&Batch Processing...\tAlt+B", "-", "Print_&3x5", "Print_&4x6",
      "Print &Custom Size", "Rotate &Selection"}},
    {"&Help", {"&Help Topics", "-", "&About Orvantix..."}},
};

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        MainWindowHandlers handlers;
        handlers.command = [this](int number) { m_commands.push_back(number); };
        handlers.menuItemHighlighted = [this](int number) { m_highlighted.push_back(number); };
        m_window.setHandlers(std::move(handlers));
    }

    MainWindow m_window;
    std::vector<int> m_commands;
    std::vector<int> m_highlighted;
};

TEST_F(MainWindowTest, MenusHaveTheirTitlesItemsAndSeparatorsInOrder) {
    const QList<QAction*> titles = m_window.menuBar()->actions();
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(kExpectedMenus.size()));
    for (qsizetype m = 0; m < titles.size(); ++m) {
        const auto& [title, items] = kExpectedMenus[static_cast<std::size_t>(m)];
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(titles[m]->text(), title);
        const QList<QAction*> actions = titles[m]->menu()->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const QString& expected = items[static_cast<std::size_t>(i)];
            SCOPED_TRACE(expected.toStdString());
            EXPECT_EQ(actions[i]->isSeparator(), expected == "-");
            if (expected != "-") {
                EXPECT_EQ(actions[i]->text(), expected);
            }
        }
    }
}

TEST_F(MainWindowTest, MenuItemsSendTheirCommandsAndReportHighlighting) {
    m_window.menuAction(30020)->trigger();
    m_window.menuAction(30001)->trigger();
    EXPECT_EQ(m_commands, (std::vector<int>{30020, 30001}));

    QMenu* tools = m_window.menuBar()->actions()[3]->menu();
    ASSERT_NE(tools, nullptr);
    emit tools->hovered(m_window.menuAction(30024));
    emit tools->aboutToHide();
    EXPECT_EQ(m_highlighted, (std::vector<int>{30024, 0}));
}

TEST_F(MainWindowTest, CompareItemsStartGreyedAndRelabellingKeepsTheShortcutLabel) {
    EXPECT_FALSE(m_window.menuAction(30032)->isEnabled());
    EXPECT_FALSE(m_window.menuAction(30033)->isEnabled());
    EXPECT_TRUE(m_window.menuAction(30003)->isEnabled());

    m_window.setMenuItemText(30058, "Undo (Auto Balance)");
    EXPECT_EQ(m_window.menuAction(30058)->text(), "Undo (Auto Balance)");
    m_window.setMenuItemText(30003, "&Open...");
    EXPECT_EQ(m_window.menuAction(30003)->text(), "&Open...\tAlt+O");
    m_window.setMenuItemEnabled(30005, false);
    EXPECT_FALSE(m_window.menuAction(30005)->isEnabled());
}

TEST_F(MainWindowTest, AcceleratorsMapKeysToCommands) {
    const std::map<QString, int> expected = {
        {"Ctrl+O", 30003}, {"Ctrl+S", 30005}, {"Ctrl+P", 30006}, {"Ctrl+C", 30010},
        {"Left", 30072},   {"Right", 30073},  {"Alt+/", 30015},  {"Alt+?", 30015},
    };
    EXPECT_EQ(m_window.accelerators(), expected);
}

TEST_F(MainWindowTest, PressedKeysReachTheApplicationAsCommands) {
    m_window.show();
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
    } cases[] = {
        {Qt::Key_O, Qt::ControlModifier, 30003}, {Qt::Key_S, Qt::ControlModifier, 30005},
        {Qt::Key_P, Qt::ControlModifier, 30006}, {Qt::Key_C, Qt::ControlModifier, 30010},
        {Qt::Key_Left, Qt::NoModifier, 30072},   {Qt::Key_Right, Qt::NoModifier, 30073},
        {Qt::Key_Slash, Qt::AltModifier, 30015}, {Qt::Key_Question, Qt::AltModifier, 30015},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.command);
        m_commands.clear();
        QTest::keyClick(m_window.clientArea(), row.key, row.modifiers);
        EXPECT_EQ(m_commands, std::vector<int>{row.command});
    }
}

TEST_F(MainWindowTest, ToolbarIsRebuiltFromTheButtonsInOrder) {
    std::vector<shell::ToolbarButton> buttons = {
        {30068, 1, true, false}, {0, 0, false, false}, {0, 0, false, false},
        {30003, 3, true, false}, {30078, 13, true, true}, {30040, 23, false, false},
    };
    m_window.rebuildToolbar(buttons);
    m_window.rebuildToolbar(buttons);  // a rebuild replaces, never appends
    const QList<QAction*> actions = m_window.toolbarActions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_FALSE(actions[0]->isSeparator());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[0]->toolTip(), "Previous image");
    EXPECT_EQ(actions[3]->toolTip(), "Open ...");
    EXPECT_TRUE(actions[4]->isChecked());
    EXPECT_FALSE(actions[5]->isEnabled());
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_EQ(actions[0]->icon().actualSize(QSize(16, 15)), QSize(16, 15));
    EXPECT_EQ(m_window.windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));

    actions[3]->trigger();
    EXPECT_EQ(m_commands, std::vector<int>{30003});
    EXPECT_EQ(m_window.toolbarHeight() + 1, 31);
    EXPECT_EQ(m_window.clientArea()->toolbar()->height(), 30);
}

TEST_F(MainWindowTest, ScrollBarsShowTheApplicationsRangePageAndPosition) {
    const struct {
        shell::ScrollBarState state;
        int highest;
        int value;
        bool enabled;
    } cases[] = {
        {{0, 1000, 300, 120}, 701, 120, true},
        {{0, 1000, 300, 900}, 701, 701, true},
        {{0, 0, 300, 0}, 0, 0, false},
        {{0, 299, 300, 0}, 0, 0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.state.maximum);
        m_window.setScrollBar(shell::Orientation::Vertical, row.state);
        const QScrollBar* bar = m_window.scrollBar(shell::Orientation::Vertical);
        EXPECT_EQ(bar->maximum(), row.highest);
        EXPECT_EQ(bar->pageStep(), row.state.page);
        EXPECT_EQ(bar->value(), row.value);
        EXPECT_EQ(bar->isEnabled(), row.enabled);
    }
}

TEST_F(MainWindowTest, ScrollArrowsAskTheApplicationAndTheBarFollowsItsAnswer) {
    std::vector<geometry::ScrollRequest> requests;
    MainWindowHandlers handlers;
    handlers.scroll = [&](shell::Orientation orientation, geometry::ScrollRequest request, int) {
        requests.push_back(request);
        // The application refuses to move.
        m_window.setScrollBar(orientation, {0, 1000, 300, 40});
    };
    m_window.setHandlers(std::move(handlers));
    m_window.setScrollBar(shell::Orientation::Horizontal, {0, 1000, 300, 40});
    QScrollBar* bar = m_window.scrollBar(shell::Orientation::Horizontal);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(requests, (std::vector<geometry::ScrollRequest>{
                            geometry::ScrollRequest::LineForward,
                            geometry::ScrollRequest::PageBack}));
    EXPECT_EQ(bar->value(), 40);
}

TEST_F(MainWindowTest, StatusBarKeepsThreePartsAndItsVisibility) {
    m_window.setStatusParts({100, 300, 400});
    m_window.setStatusText(1, "Original File: a.jpg");
    m_window.setStatusText(7, "ignored");
    StatusBar* bar = m_window.clientArea()->statusBar();
    EXPECT_EQ(bar->text(1), "Original File: a.jpg");
    EXPECT_GT(m_window.statusBarHeight(), 0);
    m_window.show();
    m_window.setStatusBarVisible(false);
    EXPECT_FALSE(bar->isVisible());
    m_window.setStatusBarVisible(true);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MainWindowTest, WaitCursorReportsTheShapeItReplaces) {
    EXPECT_EQ(m_window.setCursor(shell::CursorShape::Wait), shell::CursorShape::Normal);
    EXPECT_EQ(m_window.setCursor(shell::CursorShape::Wait), shell::CursorShape::Wait);
    EXPECT_EQ(m_window.setCursor(shell::CursorShape::Normal), shell::CursorShape::Wait);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, WindowPlacementComesBackAsApplied) {
    const shell::WindowPlacement placement{1, 72, 77, 808, 490};
    m_window.applyWindowPlacement(placement);
    EXPECT_TRUE(waitUntil(
        [&] {
            const shell::WindowPlacement now = m_window.windowPlacement();
            return now.left == 72 && now.top == 77 && now.right == 808 && now.bottom == 490;
        },
        "the window stands where the placement puts it"));
    const shell::WindowPlacement read = m_window.windowPlacement();
    EXPECT_EQ(read.showCommand, 1);
    EXPECT_EQ(read.left, 72);
    EXPECT_EQ(read.top, 77);
    EXPECT_EQ(read.right, 808);
    EXPECT_EQ(read.bottom, 490);
}

TEST_F(MainWindowTest, ClosingAsksTheApplication) {
    bool agree = false;
    MainWindowHandlers handlers;
    handlers.closeRequested = [&] { return agree; };
    m_window.setHandlers(std::move(handlers));
    m_window.show();
    m_window.closeMainWindow();
    EXPECT_TRUE(m_window.isVisible());
    agree = true;
    m_window.closeMainWindow();
    EXPECT_FALSE(m_window.isVisible());
}

}  // namespace
}  // namespace orvantix::ui
