#include "ui/main_window.h"

#include "shell/commands.h"
#include "shell/status_texts.h"
#include "ui/client_area.h"
#include "ui/display_copy.h"
#include "ui/file_dialogs.h"
#include "ui/help_window.h"
#include "ui/images.h"
#include "ui/picture_print.h"
#include "ui/qt_rect.h"
#include "ui/status_bar.h"
#include "ui/tool_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace orvantix::ui {

namespace {

QKeySequence::StandardKey qtStandardKey(shell::StandardKey key) {
    switch (key) {
        case shell::StandardKey::Open: return QKeySequence::Open;
        case shell::StandardKey::Close: return QKeySequence::Close;
        case shell::StandardKey::SaveAs: return QKeySequence::SaveAs;
        case shell::StandardKey::Print: return QKeySequence::Print;
        case shell::StandardKey::Quit: return QKeySequence::Quit;
        case shell::StandardKey::Undo: return QKeySequence::Undo;
        case shell::StandardKey::Redo: return QKeySequence::Redo;
        case shell::StandardKey::Copy: return QKeySequence::Copy;
        case shell::StandardKey::HelpContents: return QKeySequence::HelpContents;
        case shell::StandardKey::None: break;
    }
    return QKeySequence::UnknownKey;
}

// The row's keys in its order, a standard key giving this desktop's bindings for it; the
// menu shows the first.
QList<QKeySequence> keySequences(const shell::CommandRow& row) {
    QList<QKeySequence> keys;
    for (const shell::CommandKey& key : row.keys) {
        const QList<QKeySequence> bindings =
            key.standard != shell::StandardKey::None
                ? QKeySequence::keyBindings(qtStandardKey(key.standard))
                : QList<QKeySequence>{QKeySequence(QString::fromUtf8(key.text), QKeySequence::PortableText)};
        for (const QKeySequence& binding : bindings) {
            if (!binding.isEmpty() && !keys.contains(binding)) {
                keys.push_back(binding);
            }
        }
    }
    return keys;
}

QMessageBox::Icon qtIcon(shell::MessageIcon icon) {
    switch (icon) {
        case shell::MessageIcon::Information: return QMessageBox::Information;
        case shell::MessageIcon::Warning: return QMessageBox::Warning;
        case shell::MessageIcon::Error: return QMessageBox::Critical;
        case shell::MessageIcon::Question: return QMessageBox::Question;
        case shell::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

geometry::ScrollRequest scrollRequest(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return geometry::ScrollRequest::LineBack;
        case QAbstractSlider::SliderSingleStepAdd: return geometry::ScrollRequest::LineForward;
        case QAbstractSlider::SliderPageStepSub: return geometry::ScrollRequest::PageBack;
        case QAbstractSlider::SliderPageStepAdd: return geometry::ScrollRequest::PageForward;
        default: break;
    }
    return geometry::ScrollRequest::Other;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    registerImages();
    setWindowTitle(QStringLiteral("Orvantix"));
    setWindowIcon(programIcon());
    auto* central = new QWidget(this);
    m_clientArea = new ClientArea(central);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    buildScrollBars(central);
    setCentralWidget(central);
    m_progress = std::make_unique<ProgressIndicator>(*m_clientArea, *m_clientArea->statusBar());
    m_clientArea->statusBar()->setText(0, QStringLiteral(" "));
    connectClientArea();
    buildActions();
    buildMenus();
    buildToolbar();
    m_clientArea->setFocus();
}

MainWindow::~MainWindow() {
    // The progress bar's widgets belong to the client area; let it go first.
    m_progress.reset();
    for (; m_waitDepth > 0; --m_waitDepth) {
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::setEvents(shell::WindowEvents* events) { m_events = events; }

void MainWindow::registerDialog(shell::DialogKind kind, DialogFactory factory) {
    m_dialogs[kind] = std::move(factory);
}

void MainWindow::connectClientArea() {
    ClientArea* area = m_clientArea;
    area->setDrawingSource([this] { return m_events != nullptr ? m_events->paint() : shell::ViewDrawing{}; });
    connect(area, &ClientArea::resized, this, [this](QSize size) {
        if (m_events) {
            m_events->layout(size.width(), size.height());
        }
    });
    connect(area, &ClientArea::mousePressed, this, [this](shell::MouseButton button, QPoint at) {
        if (m_events) {
            m_events->mousePressed(button, {at.x(), at.y()});
        }
    });
    connect(area, &ClientArea::mouseMoved, this, [this](QPoint at) {
        if (m_events) {
            m_events->mouseMoved({at.x(), at.y()});
        }
    });
    connect(area, &ClientArea::mouseReleased, this, [this](shell::MouseButton button, QPoint at) {
        if (m_events) {
            m_events->mouseReleased(button, {at.x(), at.y()});
        }
    });
    connect(area, &ClientArea::wheelTurned, this,
            [this](shell::Orientation orientation, int lineSteps) {
                if (m_events) {
                    m_events->wheel(orientation, lineSteps);
                }
            });
    connect(area, &ClientArea::filesDropped, this, [this](const QStringList& paths) {
        std::vector<std::string> files;
        for (const QString& path : paths) {
            files.push_back(path.toStdString());
        }
        // The drop's own event loop has ended before the file is opened and any question asked.
        QMetaObject::invokeMethod(
            this,
            [this, files] {
                if (m_events) {
                    m_events->filesDropped(files);
                }
            },
            Qt::QueuedConnection);
    });
}

void MainWindow::sendCommand(int command) {
    if (m_events) {
        m_events->command(command);
    }
}

void MainWindow::buildActions() {
    for (const shell::CommandRow& row : shell::commandRows()) {
        const int number = row.number;
        auto* action = new QAction(QString::fromUtf8(row.menuText), this);
        action->setObjectName(QStringLiteral("command%1").arg(number));
        action->setData(number);
        action->setShortcuts(keySequences(row));
        // Keys reach the window whether or not a menu or the toolbar shows the command.
        addAction(action);
        if (row.buttonImage > 0) {
            action->setIcon(toolbarImage(row.buttonImage));
            // Set explicitly: Qt's tip derived from the text drops a trailing "...".
            action->setToolTip(QString::fromStdString(shell::buttonTooltip(number)));
        }
        // The glass's button stays pressed while it is shown.
        action->setCheckable(number == shell::command::kMagnifyingGlass);
        connect(action, &QAction::triggered, this, [this, number] { sendCommand(number); });
        m_actions[number] = action;
    }
}

void MainWindow::buildMenus() {
    for (const shell::MenuTitle& title : shell::menuTitles()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(title.title));
        bool first = true;
        for (const shell::CommandRow& row : shell::commandRows()) {
            if (row.menu != title.menu) {
                continue;
            }
            if (row.startsGroup && !first) {
                menu->addSeparator();
            }
            menu->addAction(commandAction(row.number));
            first = false;
        }
        // The popup's own title counts as highlighted while it opens, and nothing is once it
        // closes; both show as number 0.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (m_events) {
                m_events->menuItemHighlighted(0);
                m_events->menuAboutToOpen();
            }
        });
        connect(menu, &QMenu::hovered, this, [this](QAction* action) {
            if (m_events) {
                m_events->menuItemHighlighted(action->data().toInt());
            }
        });
        connect(menu, &QMenu::aboutToHide, this, [this] {
            if (m_events) {
                m_events->menuItemHighlighted(0);
            }
        });
    }
}

void MainWindow::buildToolbar() {
    QToolBar* toolbar = m_clientArea->toolbar();
    for (const int number : shell::toolbarLayout()) {
        if (number == 0) {
            toolbar->addSeparator();
        } else {
            toolbar->addAction(commandAction(number));
        }
    }
}

std::map<QString, int> MainWindow::accelerators() const {
    std::map<QString, int> result;
    for (const auto& [number, action] : m_actions) {
        for (const QKeySequence& key : action->shortcuts()) {
            result[key.toString(QKeySequence::PortableText)] = number;
        }
    }
    return result;
}

void MainWindow::buildScrollBars(QWidget* central) {
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_verticalBar = new QScrollBar(Qt::Vertical, central);
    m_horizontalBar = new QScrollBar(Qt::Horizontal, central);
    grid->addWidget(m_clientArea, 0, 0);
    grid->addWidget(m_verticalBar, 0, 1);
    grid->addWidget(m_horizontalBar, 1, 0);
    for (QScrollBar* bar : {m_horizontalBar, m_verticalBar}) {
        const auto orientation = bar == m_horizontalBar ? shell::Orientation::Horizontal
                                                        : shell::Orientation::Vertical;
        bar->setObjectName(bar == m_horizontalBar ? QStringLiteral("horizontalScrollBar")
                                                  : QStringLiteral("verticalScrollBar"));
        bar->setSingleStep(5);
        bar->hide();
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, orientation](int action) { scrollRequested(orientation, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, orientation, bar] {
            if (m_events) {
                m_events->scroll(orientation, geometry::ScrollRequest::ThumbReleased,
                                 bar->sliderPosition());
            }
        });
    }
}

void MainWindow::scrollRequested(shell::Orientation orientation, int action) {
    if (action == QAbstractSlider::SliderMove) {
        return;  // the thumb follows the mouse; the picture moves when it is released
    }
    QScrollBar* bar = scrollBar(orientation);
    const int before = bar->value();
    if (m_events) {
        m_events->scroll(orientation, scrollRequest(action), bar->sliderPosition());
    }
    // The application has set the bar's position (or left it); undo the slider's own step.
    bar->setSliderPosition(bar->property("applicationPosition").isValid()
                               ? bar->property("applicationPosition").toInt()
                               : before);
}

QScrollBar* MainWindow::scrollBar(shell::Orientation orientation) const {
    return orientation == shell::Orientation::Horizontal ? m_horizontalBar : m_verticalBar;
}

QAction* MainWindow::commandAction(int command) const {
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

QList<QAction*> MainWindow::toolbarActions() const { return m_clientArea->toolbar()->actions(); }

// ---- questions to the user -----------------------------------------------------------------

namespace {

/// A short message makes a narrow box whose title bar cuts its caption: the box is made at least
/// as wide as the caption plus the window manager's icon and three title-bar buttons (a bold
/// title font is allowed for).
void keepCaptionWhole(QMessageBox& box) {
    const QFontMetrics metrics(box.font());
    const int buttons = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = metrics.horizontalAdvance(box.windowTitle()) * 6 / 5 + buttons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

}  // namespace

shell::MessageAnswer MainWindow::messageBox(const std::string& text, const std::string& caption,
                                            shell::MessageButtons buttons,
                                            shell::MessageIcon icon) {
    QMessageBox box(qtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, isVisible() ? this : nullptr);
    switch (buttons) {
        case shell::MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case shell::MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        case shell::MessageButtons::YesNoDefaultNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        case shell::MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
    }
    keepCaptionWhole(box);
    // A question must be answerable while the wait cursor is up.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    box.exec();
    if (waiting) {
        QApplication::restoreOverrideCursor();
    }
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes: return shell::MessageAnswer::Yes;
        case QMessageBox::No: return shell::MessageAnswer::No;
        case QMessageBox::Cancel: return shell::MessageAnswer::Cancel;
        case QMessageBox::Ok: return shell::MessageAnswer::Ok;
        default: break;
    }
    return buttons == shell::MessageButtons::YesNoCancel ? shell::MessageAnswer::Cancel
           : buttons == shell::MessageButtons::Ok        ? shell::MessageAnswer::Ok
                                                         : shell::MessageAnswer::No;
}

shell::FileDialogResult MainWindow::openFileDialog(const shell::FileDialogRequest& request) {
    return runFileDialog(this, FileDialogKind::Open, request);
}

shell::FileDialogResult MainWindow::saveFileDialog(const shell::FileDialogRequest& request) {
    return runFileDialog(this, FileDialogKind::Save, request);
}

// ---- main window ---------------------------------------------------------------------------

shell::DialogOutcome MainWindow::runDialog(shell::DialogForm& form) {
    const auto it = m_dialogs.find(form.kind());
    if (it == m_dialogs.end()) {
        return shell::DialogOutcome::Failed;
    }
    // A dialog must be usable while the wait cursor is up.
    const bool wasWaiting = waiting();
    if (wasWaiting) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const shell::DialogOutcome outcome = it->second(this, form);
    if (wasWaiting) {
        QApplication::restoreOverrideCursor();
    }
    return outcome;
}

void MainWindow::beginWait() {
    if (m_waitDepth++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void MainWindow::endWait() {
    if (m_waitDepth > 0 && --m_waitDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::setViewCursor(shell::CursorShape shape) {
    switch (shape) {
        case shell::CursorShape::Arrow: m_clientArea->setCursor(Qt::ArrowCursor); break;
        case shell::CursorShape::SizeHorizontal: m_clientArea->setCursor(Qt::SizeHorCursor); break;
        case shell::CursorShape::SizeVertical: m_clientArea->setCursor(Qt::SizeVerCursor); break;
        case shell::CursorShape::SizeDiagonalDown: m_clientArea->setCursor(Qt::SizeFDiagCursor); break;
        case shell::CursorShape::SizeDiagonalUp: m_clientArea->setCursor(Qt::SizeBDiagCursor); break;
        case shell::CursorShape::SizeAll: m_clientArea->setCursor(Qt::SizeAllCursor); break;
        case shell::CursorShape::Cross: m_clientArea->setCursor(Qt::CrossCursor); break;
    }
}

void MainWindow::confinePointer(const geometry::Rect& area) {
    m_clientArea->confinePointer(qtRect(area));
}

void MainWindow::releasePointer() { m_clientArea->releasePointer(); }

void MainWindow::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void MainWindow::setMenuItemText(int command, const std::string& text) {
    if (QAction* action = commandAction(command)) {
        action->setText(QString::fromStdString(text));
    }
}

void MainWindow::setMenuItemEnabled(int command, bool enabled) {
    if (QAction* action = commandAction(command)) {
        action->setEnabled(enabled);
    }
}

void MainWindow::rebuildToolbar(const std::vector<shell::ToolbarButton>& buttons) {
    // The buttons are the commands' own actions: only their state and tips change.
    for (const shell::ToolbarButton& button : buttons) {
        QAction* action = button.isSeparator() ? nullptr : commandAction(button.command);
        if (action == nullptr) {
            continue;
        }
        const std::string tip =
            m_events ? m_events->toolbarTooltip(button.command) : shell::buttonTooltip(button.command);
        action->setToolTip(QString::fromStdString(tip));
        action->setEnabled(button.enabled);
        action->setChecked(button.checked);
    }
}

int MainWindow::toolbarHeight() const { return ClientArea::kToolbarWindowHeight; }

geometry::WindowFrame MainWindow::windowFrame() const {
    const QRect frame = frameGeometry();
    geometry::WindowFrame result;
    result.window = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    result.clientHeight = m_clientArea->height();
    result.toolbarWindowHeight = toolbarHeight();
    result.statusBarHeight = statusBarHeight();
    return result;
}

// ---- status bar ----------------------------------------------------------------------------

void MainWindow::setStatusParts(const std::array<int, 3>& rightEdges) {
    m_clientArea->statusBar()->setParts(rightEdges);
}

void MainWindow::setStatusText(int part, const std::string& text) {
    m_clientArea->statusBar()->setText(part, QString::fromStdString(text));
}

void MainWindow::setStatusBarVisible(bool visible) {
    m_clientArea->statusBar()->setVisible(visible);
}

int MainWindow::statusBarHeight() const {
    return m_clientArea->statusBar()->sizeHint().height();
}

// ---- picture area --------------------------------------------------------------------------

void MainWindow::invalidateView() { m_clientArea->update(); }

void MainWindow::repaintNow() {
    // Widgets the command has just put up (a rebuilt toolbar's buttons) are laid out only by a
    // posted request; those requests, and nothing the user did, are handled first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    repaint();
    // Repainting the main window does not reach the picture area's own paint: paint it too.
    m_clientArea->repaint();
}

void MainWindow::invalidateArea(const geometry::Rect& area) {
    m_clientArea->update(qtRect(area));
}

void MainWindow::setOverlay(const shell::Overlay& overlay) { m_clientArea->setOverlay(overlay); }

void MainWindow::scrollView(int dx, int dy) {
    // Only the picture moves: the toolbar and status bar stay where they are.
    const QRect pictureArea(0, toolbarHeight(), m_clientArea->width(),
                            m_clientArea->height() - toolbarHeight());
    m_clientArea->scroll(dx, dy, pictureArea);
    m_clientArea->repaint();
}

void MainWindow::setScrollBarVisible(shell::Orientation orientation, bool visible) {
    scrollBar(orientation)->setVisible(visible);
}

void MainWindow::setScrollBar(shell::Orientation orientation,
                              const shell::ScrollBarState& state) {
    QScrollBar* bar = scrollBar(orientation);
    // The platform's bars run from minimum to maximum with the page inside that range, so the
    // highest position is maximum - page + 1.
    const int highest =
        state.page > 0 ? std::max(state.minimum, state.maximum - state.page + 1) : state.maximum;
    const QSignalBlocker blocker(bar);
    bar->setRange(state.minimum, highest);
    bar->setPageStep(std::max(1, state.page));
    bar->setValue(std::clamp(state.position, state.minimum, highest));
    bar->setProperty("applicationPosition", bar->value());
    bar->setEnabled(state.maximum - state.minimum + 1 > state.page);
}

// ---- progress bar --------------------------------------------------------------------------

void MainWindow::openProgressBar(shell::ProgressPlacement placement) {
    m_progress->open(placement);
}

void MainWindow::setProgressBarPosition(int position) { m_progress->setPosition(position); }

void MainWindow::closeProgressBar() { m_progress->close(); }

// ---- desktop -------------------------------------------------------------------------------

bool MainWindow::copyToClipboard(const Image& picture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || picture.empty()) {
        return false;
    }
    const QImage copy = wrapPicture(picture).convertToFormat(QImage::Format_RGB32);
    if (copy.isNull()) {
        return false;  // no memory for the copy
    }
    clipboard->setImage(copy);
    m_clipboardPicture = copy;
    return true;
}

void MainWindow::clearOwnClipboardPicture() {
    // Once another program has copied something, it is theirs to keep. Where the platform
    // cannot say who owns the clipboard, its content decides.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || m_clipboardPicture.isNull()) {
        return;
    }
    if (clipboard->ownsClipboard() || clipboard->image() == m_clipboardPicture) {
        clipboard->clear();
    }
    m_clipboardPicture = QImage();
}

shell::PrintResult MainWindow::print(const shell::PrintJob& job) {
    if (job.picture == nullptr || job.picture->empty()) {
        return {shell::PrintResult::Outcome::Cancelled};
    }
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) {
        return {shell::PrintResult::Outcome::Cancelled};
    }
    beginWait();
    const shell::PrintResult result =
        printPicture(*m_printer, *job.picture, QString::fromStdString(job.documentName));
    endWait();
    return result;
}

void MainWindow::showHelp(const std::string& page) {
    if (!m_help) {
        m_help = new HelpWindow(this);
    }
    // A page the program does not have leaves the window as it was.
    m_help->showPage(QString::fromStdString(page));
}

QSize MainWindow::frameExtra() const {
    return frameGeometry().size() - geometry().size();
}

shell::WindowPlacement MainWindow::windowPlacement() const {
    shell::WindowPlacement placement;
    placement.showCommand = isMinimized() ? 2 : isMaximized() ? 3 : 1;
    // The stored rectangle is the restored window's outer frame. Maximised, the frame on screen
    // is not that one, and the normal geometry Qt keeps is the inner one, whose frame offsets
    // differ from the maximised window's: the normal frame noted is stored instead.
    QRect frame = frameGeometry();
    if (placement.showCommand != 1) {
        const QRect normal = normalGeometry();
        frame = m_normalFrame.isValid() ? m_normalFrame
                                        : QRect(normal.topLeft() - (geometry().topLeft() - frameGeometry().topLeft()),
                                                normal.size() + frameExtra());
    }
    placement.left = frame.left();
    placement.top = frame.top();
    placement.right = frame.left() + frame.width();
    placement.bottom = frame.top() + frame.height();
    return placement;
}

void MainWindow::applyWindowPlacement(const shell::WindowPlacement& placement) {
    const QSize outer(std::max(1, placement.right - placement.left),
                      std::max(1, placement.bottom - placement.top));
    // A damaged record (inverted or a few pixels wide) still gives a usable window.
    QRect wanted(QPoint(placement.left, placement.top), outer.expandedTo(minimumSizeHint()));
    // A placement stored on a screen that has gone (a monitor unplugged) would open the window
    // where nobody can see it: it comes back onto the primary screen, as large as fits.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        onScreen = onScreen || screen->availableGeometry().intersects(wanted);
    }
    if (!onScreen && QGuiApplication::primaryScreen() != nullptr) {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        wanted.setSize(wanted.size().boundedTo(available.size()));
        wanted.moveTopLeft(available.topLeft() +
                           QPoint((available.width() - wanted.width()) / 2,
                                  (available.height() - wanted.height()) / 2));
    }
    move(wanted.topLeft());
    resize(wanted.size() - frameExtra());
    switch (placement.showCommand) {
        case 2: showMinimized(); break;
        case 3: showMaximized(); break;
        default: showNormal(); break;
    }
    // A window manager adds its frame only some time after the window is shown; until then
    // the frame's size is unknown. Take it off the size once it is known and the window is
    // normal (moveEvent and resizeEvent; for a window shown maximised, when it is restored), so
    // the stored outer rectangle comes back unchanged.
    m_normalFrame = wanted;
    m_pendingOuterSize = wanted.size();
    fitPendingOuterSize();
}

bool MainWindow::inNormalState() const {
    return (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
}

void MainWindow::fitPendingOuterSize() {
    if (m_pendingOuterSize.isValid() && !frameExtra().isNull() && inNormalState()) {
        const QSize outer = m_pendingOuterSize;
        m_pendingOuterSize = QSize();
        resize(outer - frameExtra());
    }
}

void MainWindow::rememberNormalFrame() {
    // While a placement still waits for the frame, only a frame of the asked size is the
    // window's own (a restored window first comes back at the inner size plus the frame).
    const QRect frame = frameGeometry();
    if (isVisible() && inNormalState() && (!m_pendingOuterSize.isValid() || frame.size() == m_pendingOuterSize)) {
        m_normalFrame = frame;
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    fitPendingOuterSize();
    rememberNormalFrame();
    if (m_events) {
        m_events->windowMoved();
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitPendingOuterSize();
    rememberNormalFrame();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Restored from maximised, the window may not be resized again after its state changed.
    if (event->type() == QEvent::WindowStateChange) {
        fitPendingOuterSize();
        rememberNormalFrame();
    }
}

void MainWindow::openToolWindow(shell::ToolWindowModel& model, const geometry::Rect& clientFrame) {
    closeToolWindow();
    m_toolWindow = new ToolWindow(model, m_clientArea);
    m_toolWindow->setGeometry(clientFrame.left, clientFrame.top, clientFrame.width(),
                              clientFrame.height());
    m_toolWindow->show();
    m_toolWindow->raise();
}

void MainWindow::refreshToolWindow() {
    if (m_toolWindow) {
        m_toolWindow->refresh();
    }
}

void MainWindow::placeToolWindow(const geometry::Rect& screenFrame) {
    if (m_toolWindow) {
        m_toolWindow->placeAt(QPoint(screenFrame.left, screenFrame.top));
    }
}

void MainWindow::closeToolWindow() {
    if (m_toolWindow) {
        ToolWindow* window = m_toolWindow;
        m_toolWindow = nullptr;
        window->hide();
        window->deleteLater();
    }
}

void MainWindow::closeMainWindow() { close(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_events != nullptr && !m_events->closeRequested()) {
        event->ignore();
        return;
    }
    // Closing is final: nothing more goes to the application.
    m_events = nullptr;
    if (m_help) {
        m_help->close();
    }
    event->accept();
}

}  // namespace orvantix::ui
