/*
 * Tests the main window against a recorder of the events it sends, with no application behind it.
 * The fixture plugs the recorder in before each test and unplugs it after. Each test drives the
 * window through its public methods or through Qt events: menus, keys, toolbar, scroll bars,
 * status bar, cursors, mouse, wheel, drop, overlay, message boxes, dialogs, clipboard, tool
 * window, placement and closing. It then reads what reached the recorder or what the widgets show.
 * Tests that depend on real geometry or painting show the window and wait for its layout first,
 * because showing and layout finish asynchronously.
 */
#include "shell/commands.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "ui/status_bar.h"
#include "support/recording_events.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTimer>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvantix::ui {
namespace {

using namespace shell::command;

// The menus as the user reads them: '&' marks the mnemonic, a tab separates the key the menu
// shows (the first key of the command, which works), "-" is a separator.
const std::vector<std::pair<QString, std::vector<QString>>> kExpectedMenus = {
    {"&File",
     {"&Open...\tCtrl+O", "   P&revious\tLeft", "   &Next\tRight", "-", "&Close...\tCtrl+W",
      "&Save As...\tCtrl+S", "&Print...\tCtrl+P", "-", "Se&ttings...", "-", "E&xit\tCtrl+Q"}},
    {"&Edit",
     {"&Undo Last Command\tCtrl+Z", "Re&do Last Command\tCtrl+Shift+Z", "R&evert", "-",
      "C&opy\tCtrl+C", "-", "&Select", "&Crop", "-", "Rotate &Left", "Rotate &Right"}},
    {"&View",
     {"&Fit To Window", "Original &Size", "-", "View &Original Image", "View &Modified Image",
      "-", "Magnifying &Glass"}},
    {"&Tools",
     {"&Auto Balance", "&Manual Balance ...", "Auto &Noise Reduction",
      "Manual Noise Red&uction ...", "Black and &White / Sepia", "&Resize...",
      "Red &Eye Correction", "-", "&Batch Processing...\tAlt+B", "-", "Print_&3x5", "Print_&4x6",
      "Print &Custom Size", "Rotate &Selection"}},
    {"&Help", {"&Help Topics\tF1", "-", "&About Orvantix...\tAlt+/"}},
};

// The text of an item as its menu draws it: the text, then the first key after a tab.
QString shownText(const QAction* action) {
    // shortcut() gives only the primary key, so a command with several keys shows just its first
    // one: Open, with Ctrl+O and Alt+O, reads "&Open...\tCtrl+O".
    const QKeySequence key = action->shortcut();
    // NativeText is the form the menu itself draws, so the comparison matches what the user sees.
    return key.isEmpty() ? action->text()
                         : action->text() + '\t' + key.toString(QKeySequence::NativeText);
}

// Each test gets a fresh window and recorder, so commands, highlights and counters recorded by one
// test never leak into another.
class MainWindowTest : public testing::Test {
protected:
    // The recorder is attached before any test touches the window, and TearDown detaches it, so
    // events the window sends while it is destroyed reach no recorder.
    void SetUp() override { m_window.setEvents(&m_events); }
    void TearDown() override { m_window.setEvents(nullptr); }

    /// Shows the window and waits until it is laid out at a usable size.
    void showLaidOut() {
        // The fixed size gives later pixel positions, such as (40, 60) or the overlay at (60, 80),
        // room inside the client area below the toolbar.
        m_window.resize(640, 480);
        m_window.show();
        // The 200-pixel height only signals that the layout has run at the requested size; before
        // that the client area can still be tiny.
        ASSERT_TRUE(waitUntil([&] { return m_window.clientArea()->height() > 200; },
                              "the window is laid out"));
    }

    RecordingEvents m_events;
    MainWindow m_window;
    // These references bind into m_events, which is declared and so constructed first; tests clear
    // or read them as if they were the fixture's own lists.
    std::vector<int>& m_commands = m_events.commands;
    std::vector<int>& m_highlighted = m_events.highlighted;
};

TEST_F(MainWindowTest, MenusHaveTheirTitlesItemsAndSeparatorsInOrder) {
    // The menu bar's top-level actions are the menu titles, one per row of kExpectedMenus, in the
    // same order.
    const QList<QAction*> titles = m_window.menuBar()->actions();
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(kExpectedMenus.size()));
    for (qsizetype m = 0; m < titles.size(); ++m) {
        const auto& [title, items] = kExpectedMenus[static_cast<std::size_t>(m)];
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(titles[m]->text(), title);
        const QList<QAction*> actions = titles[m]->menu()->actions();
        // Checking the count first stops the loop below from indexing past either list when an
        // item is added or lost.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const QString& expected = items[static_cast<std::size_t>(i)];
            SCOPED_TRACE(expected.toStdString());
            // Separators are compared by kind only; their text is empty and is never read.
            EXPECT_EQ(actions[i]->isSeparator(), expected == "-");
            if (expected != "-") {
                EXPECT_EQ(shownText(actions[i]), expected);
            }
        }
    }
}

TEST_F(MainWindowTest, MenuItemsSendTheirCommandsAndReportHighlighting) {
    // Triggering the actions directly checks the action-to-command wiring without opening any
    // menu.
    m_window.commandAction(kAutoBalance)->trigger();
    m_window.commandAction(kExit)->trigger();
    EXPECT_EQ(m_commands, (std::vector<int>{kAutoBalance, kExit}));

    // Index 3 is Tools, the fourth title in kExpectedMenus.
    QMenu* tools = m_window.menuBar()->actions()[3]->menu();
    ASSERT_NE(tools, nullptr);
    // Hovering an item reports its command as highlighted, and hiding the menu reports 0, which
    // ends the highlight: the recorded sequence is {kResize, 0}.
    emit tools->hovered(m_window.commandAction(kResize));
    emit tools->aboutToHide();
    EXPECT_EQ(m_highlighted, (std::vector<int>{kResize, 0}));
}

// Menu item, toolbar button and keys are one action: they cannot disagree.
TEST_F(MainWindowTest, MenuItemButtonAndKeysShareOneAction) {
    // Only the text changes; the shortcut belongs to the same action and still shows after the
    // tab.
    m_window.setMenuItemText(kUndo, "&Undo (Auto Balance)");
    EXPECT_EQ(shownText(m_window.commandAction(kUndo)), "&Undo (Auto Balance)\tCtrl+Z");
    QAction* saveAs = m_window.commandAction(kSaveAs);
    // The toolbar and the File menu hold the same QAction pointer, not two copies that could drift
    // apart.
    EXPECT_TRUE(m_window.toolbarActions().contains(saveAs));
    QMenu* file = m_window.menuBar()->actions()[0]->menu();
    EXPECT_TRUE(file->actions().contains(saveAs));
    // Disabling through the menu call and re-enabling through a toolbar rebuild (command, enabled,
    // checked) act on that one object; the last call wins.
    m_window.setMenuItemEnabled(kSaveAs, false);
    EXPECT_FALSE(saveAs->isEnabled());
    m_window.rebuildToolbar({{kSaveAs, true, false}});
    EXPECT_TRUE(saveAs->isEnabled());
}

TEST_F(MainWindowTest, KeysMapToTheirCommands) {
    // The map goes from key text to command, so several keys can lead to one command, as Ctrl+S,
    // Ctrl+Shift+S and Alt+S all lead to Save As.
    const std::map<QString, int> keys = m_window.accelerators();
    const std::map<QString, int> expected = {
        {"Ctrl+O", kOpen},        {"Alt+O", kOpen},       {"Left", kPrevious},
        {"PgUp", kPrevious},      {"Backspace", kPrevious}, {"Right", kNext},
        {"PgDown", kNext},        {"Space", kNext},       {"Home", kFirst},
        {"End", kLast},           {"Ctrl+W", kClose},     {"Alt+C", kClose},
        {"Ctrl+S", kSaveAs},      {"Ctrl+Shift+S", kSaveAs}, {"Alt+S", kSaveAs},
        {"Ctrl+P", kPrint},       {"Alt+P", kPrint},      {"Ctrl+Q", kExit},
        {"Alt+X", kExit},         {"Ctrl+Z", kUndo},      {"Ctrl+Shift+Z", kRedo},
        {"Ctrl+Y", kRedo},        {"Ctrl+C", kCopy},      {"Alt+B", kBatchProcessing},
        {"F1", kHelpTopics},      {"Alt+/", kAbout},      {"Alt+?", kAbout},
        {"Esc", kLeaveMouseTool},
    };
    for (const auto& [key, number] : expected) {
        SCOPED_TRACE(key.toStdString());
        // ASSERT rather than EXPECT, because at() below would throw for a missing key.
        ASSERT_TRUE(keys.contains(key));
        EXPECT_EQ(keys.at(key), number);
    }
    // Alt+T opens the Tools menu; no command takes it.
    EXPECT_FALSE(keys.contains("Alt+T"));
}

TEST_F(MainWindowTest, PressedKeysReachTheApplicationAsCommands) {
    // Shortcuts fire only in the active window, so the test waits for activation before pressing
    // anything.
    m_window.show();
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
    } cases[] = {
        {Qt::Key_O, Qt::ControlModifier, kOpen},
        {Qt::Key_S, Qt::ControlModifier, kSaveAs},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, kSaveAs},
        {Qt::Key_P, Qt::ControlModifier, kPrint},
        {Qt::Key_C, Qt::ControlModifier, kCopy},
        {Qt::Key_W, Qt::ControlModifier, kClose},
        {Qt::Key_Q, Qt::ControlModifier, kExit},
        {Qt::Key_Z, Qt::ControlModifier, kUndo},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, kRedo},
        {Qt::Key_Y, Qt::ControlModifier, kRedo},
        {Qt::Key_F1, Qt::NoModifier, kHelpTopics},
        {Qt::Key_Escape, Qt::NoModifier, kLeaveMouseTool},
        {Qt::Key_Left, Qt::NoModifier, kPrevious},
        {Qt::Key_Right, Qt::NoModifier, kNext},
        {Qt::Key_Space, Qt::NoModifier, kNext},
        {Qt::Key_Backspace, Qt::NoModifier, kPrevious},
        {Qt::Key_PageDown, Qt::NoModifier, kNext},
        {Qt::Key_PageUp, Qt::NoModifier, kPrevious},
        {Qt::Key_Home, Qt::NoModifier, kFirst},
        {Qt::Key_End, Qt::NoModifier, kLast},
        {Qt::Key_Slash, Qt::AltModifier, kAbout},
        {Qt::Key_Question, Qt::AltModifier, kAbout},
        {Qt::Key_O, Qt::AltModifier, kOpen},
        {Qt::Key_X, Qt::AltModifier, kExit},
        {Qt::Key_B, Qt::AltModifier, kBatchProcessing},
    };
    // m_commands is cleared for each row, so a key that sent two commands, or none, fails on its
    // own row.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.command);
        m_commands.clear();
        // Keys are sent to the client area, the focus holder, so window-wide shortcuts are what
        // must catch them.
        QTest::keyClick(m_window.clientArea(), row.key, row.modifiers);
        EXPECT_EQ(m_commands, std::vector<int>{row.command});
    }
    // A command that cannot be used now takes no key.
    m_window.setMenuItemEnabled(kUndo, false);
    m_commands.clear();
    // The disabled Undo action takes no shortcut, so Ctrl+Z reaches the application as nothing at
    // all.
    QTest::keyClick(m_window.clientArea(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_commands.empty());
}

TEST_F(MainWindowTest, ToolbarHoldsTheCommandsActionsInTheirSlotsAndShowsTheirState) {
    const QList<QAction*> actions = m_window.toolbarActions();
    // The toolbar has exactly kToolbarSlots entries, and toolbarLayout() lists one command number
    // per slot, where 0 marks a separator.
    ASSERT_EQ(actions.size(), shell::kToolbarSlots);
    const std::vector<int> layout = shell::toolbarLayout();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const int number = layout[static_cast<std::size_t>(i)];
        EXPECT_EQ(actions[i]->isSeparator(), number == 0);
        if (number != 0) {
            EXPECT_EQ(actions[i], m_window.commandAction(number));
        }
    }
    // Each entry is {command, enabled, checked}: the glass ends up checked and Crop disabled, as
    // the assertions below show.
    m_window.rebuildToolbar({{kPrevious, true, false},
                             {kMagnifyingGlass, true, true},
                             {kCrop, false, false}});
    QAction* previous = m_window.commandAction(kPrevious);
    EXPECT_EQ(previous->toolTip(), "Previous image");
    // Open is left out of the rebuild, yet it keeps its tooltip, so a rebuild only updates the
    // listed commands.
    EXPECT_EQ(m_window.commandAction(kOpen)->toolTip(), "Open ...");
    EXPECT_TRUE(m_window.commandAction(kMagnifyingGlass)->isChecked());
    EXPECT_FALSE(m_window.commandAction(kCrop)->isEnabled());
    EXPECT_FALSE(previous->icon().isNull());
    // Toolbar icons are 16 by 15 pixels, and actualSize returns that size only if the icon holds
    // an image at least that big.
    EXPECT_EQ(previous->icon().actualSize(QSize(16, 15)), QSize(16, 15));
    EXPECT_EQ(m_window.windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));

    m_window.commandAction(kOpen)->trigger();
    EXPECT_EQ(m_commands, std::vector<int>{kOpen});
    // toolbarHeight() is one pixel less than the toolbar widget's 30-pixel height.
    EXPECT_EQ(m_window.toolbarHeight() + 1, 31);
    EXPECT_EQ(m_window.clientArea()->toolbar()->height(), 30);
}

TEST_F(MainWindowTest, ScrollBarsShowTheApplicationsRangePageAndPosition) {
    // state is {first field, maximum, page, position}. The bar's top value is maximum − page + 1,
    // so 1000 and 300 give 701.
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
    // The application refuses to move.
    m_events.onScroll = [&](shell::Orientation orientation) {
        m_window.setScrollBar(orientation, {0, 1000, 300, 40});
    };
    const std::vector<geometry::ScrollRequest>& requests = m_events.scrolls;
    m_window.setScrollBar(shell::Orientation::Horizontal, {0, 1000, 300, 40});
    QScrollBar* bar = m_window.scrollBar(shell::Orientation::Horizontal);
    // A line step forward and a page step back each become one scroll request, in the order they
    // were made.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(requests, (std::vector<geometry::ScrollRequest>{
                            geometry::ScrollRequest::LineForward,
                            geometry::ScrollRequest::PageBack}));
    // The bar shows the application's answer, so it stays at 40 after both steps.
    EXPECT_EQ(bar->value(), 40);
}

TEST_F(MainWindowTest, StatusBarKeepsThreePartsAndItsVisibility) {
    m_window.setStatusParts({100, 300, 400});
    m_window.setStatusText(1, "Original File: a.jpg");
    // Part 7 lies past the three parts just set; the test only requires that it leave part 1 as it
    // was.
    m_window.setStatusText(7, "ignored");
    StatusBar* bar = m_window.clientArea()->statusBar();
    EXPECT_EQ(bar->text(1), "Original File: a.jpg");
    EXPECT_GT(m_window.statusBarHeight(), 0);
    // isVisible() is true only for a widget whose window is shown, so the window must be shown
    // before visibility is checked.
    m_window.show();
    m_window.setStatusBarVisible(false);
    EXPECT_FALSE(bar->isVisible());
    m_window.setStatusBarVisible(true);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MainWindowTest, WaitCursorsNestAndTheViewKeepsItsOwnShape) {
    // Two begins need two ends: the override cursor stays after the first endWait and goes only
    // after the second.
    m_window.beginWait();
    m_window.beginWait();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    m_window.endWait();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    m_window.endWait();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    m_window.endWait();  // an unmatched end changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const std::pair<shell::CursorShape, Qt::CursorShape> shapes[] = {
        {shell::CursorShape::SizeHorizontal, Qt::SizeHorCursor},
        {shell::CursorShape::SizeVertical, Qt::SizeVerCursor},
        {shell::CursorShape::SizeDiagonalDown, Qt::SizeFDiagCursor},
        {shell::CursorShape::SizeDiagonalUp, Qt::SizeBDiagCursor},
        {shell::CursorShape::SizeAll, Qt::SizeAllCursor},
        {shell::CursorShape::Cross, Qt::CrossCursor},
        {shell::CursorShape::Arrow, Qt::ArrowCursor},
    };
    for (const auto& [shape, qtShape] : shapes) {
        // Each application cursor shape maps to one Qt shape set on the client area, not on the
        // whole window, so the view keeps its own cursor.
        m_window.setViewCursor(shape);
        EXPECT_EQ(m_window.clientArea()->cursor().shape(), qtShape);
    }
}

TEST_F(MainWindowTest, MouseWheelAndDropReachTheApplicationInClientPixels) {
    showLaidOut();
    ClientArea* area = m_window.clientArea();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
    QTest::mouseMove(area, QPoint(90, 100));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(90, 100));
    using Mouse = RecordingEvents::Mouse;
    // Moves can add entries between the press and the release, so only the first and last entries
    // are checked, in client coordinates.
    ASSERT_GE(m_events.mouse.size(), 3u);
    EXPECT_EQ(m_events.mouse.front(), (Mouse{Mouse::Kind::Press, shell::MouseButton::Left, {40, 60}}));
    EXPECT_EQ(m_events.mouse.back(),
              (Mouse{Mouse::Kind::Release, shell::MouseButton::Left, {90, 100}}));

    // One notch down is three line steps forward; Shift turns it sideways; half notches add up.
    const auto turn = [&](QPoint delta, Qt::KeyboardModifiers modifiers) {
        // 120 units of angle delta are one wheel notch. A negative y, turning down, scrolls
        // forward.
        QWheelEvent event(QPointF(50, 80), area->mapToGlobal(QPointF(50, 80)), QPoint(), delta,
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &event);
    };
    turn(QPoint(0, -120), Qt::NoModifier);
    // With Shift held, the same notch scrolls sideways, and turning up gives −lines.
    turn(QPoint(0, 120), Qt::ShiftModifier);
    // The two half notches of −60 add up to a single report of one notch, which makes three wheel
    // entries, not four.
    turn(QPoint(0, -60), Qt::NoModifier);
    turn(QPoint(0, -60), Qt::NoModifier);
    const int lines = QApplication::wheelScrollLines();
    EXPECT_EQ(m_events.wheels, (std::vector<std::pair<shell::Orientation, int>>{
                                   {shell::Orientation::Vertical, lines},
                                   {shell::Orientation::Horizontal, -lines},
                                   {shell::Orientation::Vertical, lines}}));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/pictures/a.jpg")),
                  QUrl::fromLocalFile(QStringLiteral("/pictures/b.png"))});
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(50, 80), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 80), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    // The drop is reported asynchronously, so the test waits for it; the paths keep their order.
    ASSERT_TRUE(waitUntil([&] { return !m_events.drops.empty(); }, "the drop is reported"));
    EXPECT_EQ(m_events.drops.front(), (std::vector<std::string>{"/pictures/a.jpg", "/pictures/b.png"}));
}

TEST_F(MainWindowTest, ConfinedPointerPositionsStayInsideTheRectangle) {
    showLaidOut();
    ClientArea* area = m_window.clientArea();
    // The rectangle is {left, top, right, bottom} with right and bottom exclusive: {100, 50, 300,
    // 150} becomes QRect(100, 50, 200, 100).
    m_window.confinePointer({100, 50, 300, 150});
    ASSERT_TRUE(area->pointerConfinement().has_value());
    EXPECT_EQ(*area->pointerConfinement(), QRect(100, 50, 200, 100));
    QTest::mouseMove(area, QPoint(500, 10));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(20, 400));
    ASSERT_GE(m_events.mouse.size(), 2u);
    // The move is the second-to-last entry, because the release comes after it.
    const auto& moved = m_events.mouse[m_events.mouse.size() - 2];
    // The move to (500, 10) is clamped to the last column, 299, and the top row, 50.
    EXPECT_EQ(moved.at, (geometry::Point{299, 50}));
    // The release at (20, 400) is clamped to (100, 149), the left column and the last row, 150 −
    // 1.
    EXPECT_EQ(m_events.mouse.back().at, (geometry::Point{100, 149}));
    m_window.releasePointer();
    EXPECT_FALSE(area->pointerConfinement().has_value());
    // Releasing the confinement also gives up the mouse grab.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(MainWindowTest, OverlayIsDrawnOverThePictureBandAndNeverOverTheBars) {
    showLaidOut();
    shell::Overlay overlay;
    overlay.boxes.push_back({{20, 40, 30, 50}, {250, 250, 250}});
    overlay.boxes.push_back({{0, 0, 10, 10}, {1, 1, 1}});  // on the toolbar: clipped away
    overlay.lines.push_back({{60, 80}, {69, 80}, {1, 1, 1}, shell::OverlayLine::Style::Dotted});
    m_window.setOverlay(overlay);
    // Invalidating the area forces a repaint, so the grab shows the overlay.
    m_window.invalidateArea({0, 0, 200, 200});
    const QImage shot = m_window.clientArea()->grab().toImage();
    // On a high-DPI screen the grab holds more pixels than logical points, so each position is
    // scaled by the ratio before it is read.
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&](int x, int y) {
        return QColor(shot.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
    };
    EXPECT_EQ(at(25, 45), QColor(250, 250, 250));
    // The box at (0, 0) lies under the toolbar at the top of the client area and is clipped away,
    // so that pixel never takes its colour.
    EXPECT_NE(at(5, 5), QColor(1, 1, 1));
    // The dotted line from x 60 to 69 draws every other pixel: 60 and 62 are drawn and 61 is not.
    EXPECT_EQ(at(60, 80), QColor(1, 1, 1));
    EXPECT_NE(at(61, 80), QColor(1, 1, 1));
    EXPECT_EQ(at(62, 80), QColor(1, 1, 1));
}

// A short message must not cut its caption, and "Open Image first" is a warning, not a question.
// A question whose Yes cannot be undone (replacing originals) has No as its default and Escape.
TEST_F(MainWindowTest, MessageBoxesKeepTheirCaptionWholeAndTheirDefaultButton) {
    showLaidOut();
    struct Case {
        shell::MessageButtons buttons;
        QMessageBox::StandardButton defaultButton;
        shell::MessageAnswer answer;  // the default button pressed with Return
    };
    // Each case sets the buttons, the button expected as default, and the answer Return must
    // produce.
    for (const Case c : {Case{shell::MessageButtons::Ok, QMessageBox::Ok, shell::MessageAnswer::Ok},
                         Case{shell::MessageButtons::YesNoDefaultNo, QMessageBox::No, shell::MessageAnswer::No}}) {
        int boxWidth = 0;
        int captionWidth = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QAbstractButton* defaultButton = nullptr;
        QAbstractButton* expectedDefault = nullptr;
        // exec() of the message box blocks, so a zero timer, run inside the box's own event loop,
        // measures the box and then presses Return.
        QTimer::singleShot(0, &m_window, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // If no modal box is active, nothing is recorded and the checks below fail on the
            // default values.
            if (box == nullptr) return;
            boxWidth = box->width();
            captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            icon = box->icon();
            defaultButton = box->defaultButton();
            expectedDefault = box->button(c.defaultButton);
            QTest::keyClick(box, Qt::Key_Return);
        });
        const shell::MessageAnswer answer =
            m_window.messageBox("Open Image first", "Print Image Error", c.buttons, shell::MessageIcon::Warning);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(icon, QMessageBox::Warning);
        if (c.buttons == shell::MessageButtons::YesNoDefaultNo) {
            EXPECT_NE(expectedDefault, nullptr);
            EXPECT_EQ(defaultButton, expectedDefault);
        }
        EXPECT_GT(captionWidth, 0);
        // The width must hold the whole caption plus four title-bar heights, enough for the title
        // bar's buttons and icon.
        EXPECT_GE(boxWidth, captionWidth + 4 * m_window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    }
}

TEST_F(MainWindowTest, DialogsAreFoundByTheirFormsKind) {
    class AboutForm : public shell::DialogForm {
    public:
        shell::DialogKind kind() const override { return shell::DialogKind::About; }
        bool shown = false;
    } form;
    // With no factory registered for its kind, a form cannot be shown and the outcome is Failed.
    EXPECT_EQ(m_window.runDialog(form), shell::DialogOutcome::Failed);

    m_window.registerDialog(shell::DialogKind::About,
                            [](QWidget* owner, shell::DialogForm& shownForm) {
                                auto& about = static_cast<AboutForm&>(shownForm);
                                QDialog dialog(owner);
                                // The zero timer runs inside exec(), where it can see the dialog
                                // shown and modal before accepting it.
                                QTimer::singleShot(0, &dialog, [&] {
                                    about.shown = dialog.isModal() && dialog.isVisible();
                                    dialog.accept();
                                });
                                dialog.setModal(true);
                                // Only Accepted maps to Accepted; any other exec() result, such as
                                // a rejection, maps to Cancelled.
                                return dialog.exec() == QDialog::Accepted
                                           ? shell::DialogOutcome::Accepted
                                           : shell::DialogOutcome::Cancelled;
                            });
    EXPECT_EQ(m_window.runDialog(form), shell::DialogOutcome::Accepted);
    EXPECT_TRUE(form.shown);
}

TEST_F(MainWindowTest, ClipboardIsClearedOnlyWhileItHoldsOurPicture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    Image picture = Image::allocate(3, 2);
    // Bytes are 40 × i, kept to 8 bits by the cast; in a three-byte-per-pixel layout pixel (1, 0)
    // gets bytes 3, 4 and 5, which gives 120, 160 and 200.
    for (std::size_t i = 0; i < picture.byteCount(); ++i) picture.data()[i] = static_cast<std::uint8_t>(40 * i);
    ASSERT_TRUE(m_window.copyToClipboard(picture));
    const QImage copied = clipboard->image();
    ASSERT_EQ(copied.size(), QSize(3, 2));
    EXPECT_EQ(QColor(copied.pixel(1, 0)), QColor(120, 160, 200));

    clipboard->setText(QStringLiteral("another program's text"));
    m_window.clearOwnClipboardPicture();
    // Some platforms make the process owner of the text it set itself; the check applies only when
    // the text belongs to someone else.
    if (!clipboard->ownsClipboard()) {
        EXPECT_EQ(clipboard->text(), QStringLiteral("another program's text"));
    }
    ASSERT_TRUE(m_window.copyToClipboard(picture));
    // The clipboard now holds this window's picture again, so clearing it empties the image.
    m_window.clearOwnClipboardPicture();
    EXPECT_TRUE(clipboard->image().isNull());
}

TEST_F(MainWindowTest, ToolWindowShowsWhatItsModelSaysAndReportsMovesAndTheSlider) {
    class Model : public shell::ToolWindowModel {
    public:
        // A four-by-four picture filled below with 200s, so any painted pixel of the picture area
        // reads grey 200.
        Image picture = Image::allocate(4, 4);
        int slider = 100;
        std::vector<geometry::Rect> frames;
        bool closed = false;
        std::string caption() const override { return "Magnification: x" + std::to_string(slider); }
        int sliderPosition() const override { return slider; }
        void sliderMoved(int position) override { slider = position; }
        void frameChanged(const geometry::Rect& frame) override { frames.push_back(frame); }
        // The picture is drawn into a 400-by-400 rectangle, larger than the 150-pixel window, so
        // its middle is covered whatever the scaling.
        shell::ToolWindowDrawing drawing() override {
            return {true, &picture, {0, 0, 400, 400}};
        }
        void closedByUser() override { closed = true; }
    } model;
    for (std::size_t i = 0; i < model.picture.byteCount(); ++i) model.picture.data()[i] = 200;
    showLaidOut();
    // The frame is {left, top, right, bottom} in client coordinates, giving a 150-by-150 window at
    // (100, 60).
    m_window.openToolWindow(model, {100, 60, 250, 210});
    ToolWindow* window = m_window.toolWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(100, 60, 150, 150));
    // The first frame report comes asynchronously after showing, so the test waits for it.
    EXPECT_TRUE(waitUntil([&] { return !model.frames.empty(); }, "the frame is reported"));
    EXPECT_EQ(window->findChild<QLabel*>("toolWindowCaption")->text(), "Magnification: x100");

    // The slider reaches the model through sliderMoved, and the caption is rebuilt from the model
    // at once: x40.
    window->findChild<QSlider*>("toolWindowSlider")->setValue(40);
    EXPECT_EQ(model.slider, 40);
    EXPECT_EQ(window->findChild<QLabel*>("toolWindowCaption")->text(), "Magnification: x40");

    const QImage shot = window->grab().toImage();
    // The picture area is in logical points, and the grab is in device pixels, so the centre is
    // scaled.
    const QPoint middle = window->pictureArea().center() * shot.devicePixelRatio();
    EXPECT_EQ(QColor(shot.pixel(middle)), QColor(200, 200, 200));

    window->move(120, 70);
    // Moves are reported in screen coordinates: the new position in the client area, mapped to
    // global.
    EXPECT_EQ(model.frames.back().left, m_window.clientArea()->mapToGlobal(QPoint(120, 70)).x());
    m_window.closeToolWindow();
    EXPECT_EQ(m_window.toolWindow(), nullptr);
    // Closing from code does not count as the user closing it, so closedByUser is not called.
    EXPECT_FALSE(model.closed);
}

TEST_F(MainWindowTest, PlacementOffEveryScreenComesBackOntoTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Placement is {showCommand, left, top, right, bottom}. A frame 5000 pixels past the screen
    // must be pulled back until it overlaps the available area.
    m_window.applyWindowPlacement({1, screen.right() + 5000, screen.bottom() + 5000,
                                   screen.right() + 5600, screen.bottom() + 5400});
    EXPECT_TRUE(screen.intersects(m_window.frameGeometry()));

    // Inverted: right left of left, bottom above top.
    m_window.applyWindowPlacement({1, 300, 200, 100, 181});
    // An inverted frame still yields a window no smaller than its minimum size hint.
    EXPECT_GE(m_window.width(), m_window.minimumSizeHint().width());
    EXPECT_GE(m_window.height(), m_window.minimumSizeHint().height());
    EXPECT_TRUE(screen.intersects(m_window.frameGeometry()));
}

TEST_F(MainWindowTest, WindowPlacementComesBackAsApplied) {
    const shell::WindowPlacement placement{1, 72, 77, 808, 490};
    m_window.applyWindowPlacement(placement);
    // The window system applies the new geometry asynchronously, so the test polls until it shows.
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

// Every start applies what the last exit stored. Normal or maximised, the numbers must stay put
// (they once grew by the frame at every maximised exit: 72 77 808 490, then 72 77 810 515, then
// 73 78 811 535), and a window started maximised comes back to the stored frame when restored.
TEST_F(MainWindowTest, StoredPlacementStaysPutOverRestarts) {
    // The stored 72, 77, 808, 490 has exclusive right and bottom edges: a width of 808 − 72 = 736
    // and a height of 490 − 77 = 413.
    const QRect storedFrame(72, 77, 736, 413);
    // showCommand 1 is the normal window and 3 the maximised one, as the isMaximized check below
    // shows.
    for (const int showCommand : {1, 3}) {
        SCOPED_TRACE(showCommand);
        shell::WindowPlacement stored{showCommand, 72, 77, 808, 490};
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(start);
            MainWindow window;
            window.applyWindowPlacement(stored);
            ASSERT_TRUE(waitUntil(
                [&] {
                    return window.windowHandle() != nullptr && window.windowHandle()->isExposed() &&
                           (showCommand == 3 ? window.isMaximized() : window.frameGeometry() == storedFrame);
                },
                "the window is shown as placed"));
            // Each start stores what the window reports and hands it to the next start, so any
            // drift would add up over the three starts.
            stored = window.windowPlacement();
            EXPECT_EQ(stored.showCommand, showCommand);
            // Subtracting 1 turns the exclusive right and bottom into QRect's inclusive corner.
            EXPECT_EQ(QRect(QPoint(stored.left, stored.top), QPoint(stored.right - 1, stored.bottom - 1)), storedFrame);
            // Only on the last maximised start is the window restored, to check that the frame
            // kept under the maximised one is the stored frame.
            if (showCommand == 3 && start == 3) {
                window.showNormal();
                EXPECT_TRUE(waitUntil([&] { return window.frameGeometry() == storedFrame; },
                                      "the restored window stands on the stored frame"))
                    << window.frameGeometry().x() << " " << window.frameGeometry().y() << " "
                    << window.frameGeometry().width() << "x" << window.frameGeometry().height();
            }
        }
    }
}

TEST_F(MainWindowTest, AMoveOfTheWindowIsReported) {
    showLaidOut();
    // The count is taken before the move, because showing the window can report moves of its own.
    const int before = m_events.windowMoves;
    m_window.move(m_window.pos() + QPoint(40, 30));
    // A move reaches the application only after the window system confirms it, so the test waits.
    EXPECT_TRUE(waitUntil([&] { return m_events.windowMoves > before; }, "the move is reported"));
}

TEST_F(MainWindowTest, ClosingAsksTheApplication) {
    // The close request is put to the recorder first, and while it refuses, the window stays
    // visible.
    m_events.agreeToClose = false;
    m_window.show();
    m_window.closeMainWindow();
    EXPECT_TRUE(m_window.isVisible());
    m_events.agreeToClose = true;
    m_window.closeMainWindow();
    EXPECT_FALSE(m_window.isVisible());

    // Once closed, nothing reaches the application any more.
    const int asked = m_events.closeRequests;
    m_window.commandAction(kAutoBalance)->trigger();
    m_window.closeMainWindow();
    // Earlier tests add nothing here, so m_commands is either empty or ends with some command
    // other than Auto Balance.
    EXPECT_TRUE(m_commands.empty() || m_commands.back() != kAutoBalance);
    EXPECT_EQ(m_events.closeRequests, asked);
}

}  // namespace
}  // namespace orvantix::ui
