#include "files/common_dialog_error.h"
#include "files/picture_types.h"
#include "files/save_filters.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/file_dialogs.h"
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace orvantix::ui {
namespace {

/// What the user does in one file dialog: picks a row of the file-type list with the keyboard,
/// types a name and accepts. `beforeAccepting` looks at the dialog first.
struct DialogChoice {
    int typeRow = 0;
    QString typed;
    std::function<void(QFileDialog&)> beforeAccepting;
};

/// Operates the real modal dialogs as a user would, from a timer that runs inside their event
/// loops: each file dialog that opens gets the next choice; a message box that opens is recorded
/// and answered Yes (a dialog that asks itself is a fault the tests report, not a hang).
class DialogDriver {
public:
    DialogDriver() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(5);
    }

    void expect(DialogChoice choice) { m_choices.push_back(std::move(choice)); }

    /// The message boxes some dialog raised, by their text.
    QStringList questions;
    /// What went wrong while operating a dialog; empty when nothing did.
    QStringList failures;

private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions.append(box->text());
            box->button(QMessageBox::Yes) != nullptr ? box->button(QMessageBox::Yes)->click()
                                                     : box->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            return;
        }
        if (dialog == m_operated) {
            // Still open after it was accepted: the dialog refused the name.
            if (++m_ticksSinceAccept > 200) {
                failures.append(QStringLiteral("the dialog stayed open after accept()"));
                dialog->reject();
            }
            return;
        }
        operate(*dialog);
    }

    void operate(QFileDialog& dialog) {
        m_operated = &dialog;
        m_ticksSinceAccept = 0;
        if (m_choices.empty()) {
            failures.append(QStringLiteral("a file dialog opened that the test did not expect"));
            dialog.reject();
            return;
        }
        const DialogChoice choice = std::move(m_choices.front());
        m_choices.pop_front();
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (types == nullptr || name == nullptr) {
            failures.append(QStringLiteral("not the widget dialog: no type list or name field"));
            dialog.reject();
            return;
        }
        // The keyboard moves through the type list as a user's arrow keys do.
        QTest::keyClick(types, Qt::Key_Home);
        for (int row = 0; row < choice.typeRow; ++row) {
            QTest::keyClick(types, Qt::Key_Down);
        }
        if (types->currentIndex() != choice.typeRow) {
            failures.append(QStringLiteral("type row %1 could not be picked").arg(choice.typeRow));
        }
        name->setText(choice.typed);
        if (choice.beforeAccepting) {
            choice.beforeAccepting(dialog);
        }
        // From a timer of its own, so that this one can answer a box the accepting raises.
        // QFileDialog keeps its accept() protected; QDialog's reaches it as the OK button does.
        QDialog* accepted = &dialog;
        QTimer::singleShot(0, accepted, [accepted] { accepted->accept(); });
    }

    QTimer m_timer;
    std::deque<DialogChoice> m_choices;
    QPointer<QFileDialog> m_operated;
    int m_ticksSinceAccept = 0;
};

std::vector<shell::FileFilter> saveDialogFilters() {
    std::vector<shell::FileFilter> filters;
    for (const files::SaveFilter& filter : files::saveFilters()) {
        filters.push_back({filter.description, filter.pattern});
    }
    return filters;
}

std::string fileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void touch(const QString& path, const char* contents) {
    std::ofstream(path.toStdString(), std::ios::binary) << contents;
}

TEST(SaveDialogTest, EveryTypeRowChosenInTheRealDialogComesBackWithTheNameAsTyped) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Names that exist: the dialog must not ask about them, the application does.
    touch(folder.filePath(QStringLiteral("holiday.photo.jpg")), "old");
    touch(folder.filePath(QStringLiteral("e5.tif")), "old");
    const QString typedNames[] = {QStringLiteral("holiday.photo.jpg"), QStringLiteral("e5"),
                                  QStringLiteral("photo_Opt"), QStringLiteral("e5.tif")};

    const std::vector<shell::FileFilter> filters = saveDialogFilters();
    ASSERT_EQ(filters.size(), 14u);
    DialogDriver driver;
    for (int row = 0; row < 14; ++row) {
        const QString typed = typedNames[row % 4];
        SCOPED_TRACE(filters[static_cast<std::size_t>(row)].description + " / " +
                     typed.toStdString());
        shell::FileDialogRequest request;
        request.filters = filters;
        request.selectedFilter = (row + 7) % 14 + 1;  // never the row the user picks
        request.initialPath = folder.filePath(QStringLiteral("photo_Opt")).toStdString();
        driver.expect({row, typed, {}});

        const shell::FileDialogResult result =
            runFileDialog(nullptr, FileDialogKind::Save, request);

        ASSERT_EQ(result.outcome, shell::FileDialogResult::Outcome::Chosen);
        EXPECT_EQ(result.filterIndex, row + 1);
        EXPECT_EQ(result.path, folder.filePath(typed).toStdString());
    }
    EXPECT_TRUE(driver.failures.isEmpty()) << driver.failures.join('\n').toStdString();
    EXPECT_TRUE(driver.questions.isEmpty()) << driver.questions.join('\n').toStdString();
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("e5.tif"))), "old");
}

// A dialog that comes back with a type it was not given fails, and says why: the reason reaches
// the message the user reads instead of a bare "Unknown error number".
TEST(SaveDialogTest, ADialogThatReportsATypeOfItsOwnFailsWithTheReason) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    shell::FileDialogRequest request;
    request.filters = saveDialogFilters();
    request.initialFolder = folder.path().toStdString();
    DialogDriver driver;
    driver.expect({0, QStringLiteral("photo"),
                   [](QFileDialog& dialog) { dialog.setNameFilters({QStringLiteral("Other Files (*.XYZ)")}); }});

    const shell::FileDialogResult result = runFileDialog(nullptr, FileDialogKind::Save, request);

    EXPECT_TRUE(driver.failures.isEmpty()) << driver.failures.join('\n').toStdString();
    ASSERT_EQ(result.outcome, shell::FileDialogResult::Outcome::Failed);
    EXPECT_NE(result.errorCode, 0);
    ASSERT_FALSE(result.errorText.empty());
    const auto box = files::commonDialogError(result.errorCode, result.errorText);
    ASSERT_TRUE(box.has_value());
    EXPECT_NE(box->text.find(result.errorText), std::string::npos) << box->text;
}

TEST(SaveDialogTest, TheRealOpenDialogStartsInTheFolderAskedForAndListsJpegFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.jpg", "b.jpeg", "C.JPEG", "d.png"}) {
        touch(folder.filePath(QString::fromUtf8(name)), "x");
    }
    shell::FileDialogRequest request;
    for (const files::OwnedFilterEntry& entry : files::openFilterEntries()) {
        request.filters.push_back({entry.description, entry.pattern});
    }
    request.initialFolder = folder.path().toStdString();

    // The JPEG row (5th) and "All available formats" (1st) show every JPEG file.
    const struct {
        int row;
        QStringList shown;
    } cases[] = {
        {4, {"C.JPEG", "a.jpg", "b.jpeg"}},
        {0, {"C.JPEG", "a.jpg", "b.jpeg", "d.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        DialogDriver driver;
        QString startFolder;
        QStringList listed;
        driver.expect({c.row, QStringLiteral("b.jpeg"), [&](QFileDialog& dialog) {
                           startFolder = dialog.directory().absolutePath();
                           auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
                           ASSERT_NE(view, nullptr);
                           const auto rows = [&] {
                               QStringList names;
                               const QModelIndex root = view->rootIndex();
                               for (int i = 0; i < view->model()->rowCount(root); ++i) {
                                   names.append(view->model()->index(i, 0, root).data().toString());
                               }
                               names.sort();
                               return names;
                           };
                           // The folder is read on a thread of the dialog's own.
                           EXPECT_TRUE(QTest::qWaitFor([&] { return rows() == c.shown; }, 5000));
                           listed = rows();
                       }});
        const shell::FileDialogResult result =
            runFileDialog(nullptr, FileDialogKind::Open, request);
        EXPECT_TRUE(driver.failures.isEmpty()) << driver.failures.join('\n').toStdString();
        ASSERT_EQ(result.outcome, shell::FileDialogResult::Outcome::Chosen);
        EXPECT_EQ(result.filterIndex, c.row + 1);
        EXPECT_EQ(result.path, folder.filePath(QStringLiteral("b.jpeg")).toStdString());
        EXPECT_EQ(startFolder, QDir(folder.path()).absolutePath());
        EXPECT_EQ(listed, c.shown);
    }
}

/// The real main window with its message boxes answered Yes and recorded, so the Save dialog
/// is the only real dialog.
class AnsweringWindow : public MainWindow {
public:
    std::vector<std::string> messages;

    shell::MessageAnswer messageBox(const std::string& text, const std::string&,
                                    shell::MessageButtons buttons, shell::MessageIcon) override {
        messages.push_back(text);
        return buttons == shell::MessageButtons::Ok ? shell::MessageAnswer::Ok
                                                    : shell::MessageAnswer::Yes;
    }
};

class SaveAsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        shell::ApplicationSetup setup;
        setup.dataFolder = m_folder.path().toStdString();
        setup.libraryFolder = ORVANTIX_BIN_DIR;
        m_application = std::make_unique<shell::Application>(m_window, setup);
        m_window.setEvents(m_application.get());
        m_application->start();
        ASSERT_TRUE(m_application->library().complete());
    }
    void TearDown() override { m_window.setEvents(nullptr); }

    QTemporaryDir m_folder;
    AnsweringWindow m_window;
    std::unique_ptr<shell::Application> m_application;
};

TEST_F(SaveAsWindowTest, TheFileWrittenHasTheTypeChosenInTheRealDialog) {
    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(qRgb(200, 120, 40));
    const QString source = m_folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(source));
    m_application->openFile(source.toStdString());
    ASSERT_EQ(m_application->currentFileType(), 4);

    struct Case {
        int typeRow;
        const char* typed;
        const char* written;
        int fileType;
        std::size_t magicAt;
        std::string_view magic;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {3, "holiday.photo.png", "holiday.jpg", 3, 0, "\xFF\xD8\xFF"sv},
        {11, "e5", "e5.tif", 6, 0, "II*\0"sv},
        {0, "pic.jpg", "pic.bmp", 1, 0, "BM"sv},
        {1, "meta", "meta.emf", 8, 40, " EMF"sv},
        {2, "anim", "anim.gif", 2, 0, "GIF8"sv},
        {4, "bits", "bits.pbm", 20, 0, "P4"sv},
        {5, "brush", "brush.pcx", 5, 0, "\x0A"sv},
        {6, "grey", "grey.pgm", 21, 0, "P5"sv},
        {7, "final", "final.png", 4, 0, "\x89PNG"sv},
        {8, "pixmap", "pixmap.ppm", 22, 0, "P6"sv},
        {9, "layers", "layers.psd", 10, 0, "8BPS"sv},
        {10, "targa", "targa.tga", 14, 0, "\0\0\x02"sv},
        {12, "wireless", "wireless.wbmp", 13, 0, "\0\0"sv},
        {13, "windows", "windows.wmf", 7, 0, "\xD7\xCD\xC6\x9A"sv},
        // Again as JPEG under the first name: the application asks about holiday.jpg.
        {3, "holiday", "holiday.jpg", 3, 0, "\xFF\xD8\xFF"sv},
    };
    DialogDriver driver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::size_t messagesBefore = m_window.messages.size();
        const QString written = m_folder.filePath(QString::fromUtf8(c.written));
        const bool existed = QFileInfo::exists(written);
        driver.expect({c.typeRow, QString::fromUtf8(c.typed), {}});
        m_application->command(shell::command::kSaveAs);

        const std::string bytes = fileBytes(written);
        ASSERT_GT(bytes.size(), c.magicAt + c.magic.size());
        EXPECT_EQ(std::string_view(bytes).substr(c.magicAt, c.magic.size()), c.magic);
        EXPECT_EQ(m_application->currentFilePath(), written.toStdString());
        EXPECT_EQ(m_application->currentFileType(), c.fileType);
        EXPECT_EQ(m_window.windowTitle(), QStringLiteral(" Orvantix:   %1 ").arg(c.written));
        const std::vector<std::string> asked(m_window.messages.begin() +
                                                 static_cast<std::ptrdiff_t>(messagesBefore),
                                             m_window.messages.end());
        if (existed) {
            const std::string question =
                std::string(c.written) + " already exists.\nDo you want to replace it?";
            EXPECT_EQ(asked, std::vector<std::string>{question});
        } else {
            EXPECT_TRUE(asked.empty());
        }
    }
    EXPECT_TRUE(driver.failures.isEmpty()) << driver.failures.join('\n').toStdString();
    EXPECT_TRUE(driver.questions.isEmpty()) << driver.questions.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("holiday.photo.png"))));
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("e5"))));
}

}  // namespace
}  // namespace orvantix::ui
