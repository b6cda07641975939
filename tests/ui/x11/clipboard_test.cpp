// The clipboard as other programs see it, on a real X server (ctest runs this under xvfb-run):
// xclip, a separate process, reads back what Edit / Copy placed there, and the question at exit
// empties the clipboard only while it still holds our picture.
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace orvantix::ui {
namespace {

/// The main window with every question answered Yes.
class AnsweringWindow : public MainWindow {
public:
    std::vector<std::string> questions;
    shell::MessageAnswer messageBox(const std::string& text, const std::string&,
                                    shell::MessageButtons buttons, shell::MessageIcon) override {
        questions.push_back(text);
        return buttons == shell::MessageButtons::Ok ? shell::MessageAnswer::Ok
                                                    : shell::MessageAnswer::Yes;
    }
};

/// Runs xclip with `arguments` while this process keeps serving the clipboard; its standard
/// output, or nothing when it failed.
std::optional<QByteArray> xclip(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral("xclip"), arguments);
    if (!process.waitForStarted(5000)) return std::nullopt;
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // The owner of the clipboard answers xclip's request from its event loop.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

class ClipboardUnderX : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // An 8 x 6 picture whose every pixel differs.
        m_picture = m_folder.filePath("colours.ppm").toStdString();
        std::ofstream out(m_picture, std::ios::binary);
        out << "P6\n8 6\n255\n";
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) out << char(x * 30) << char(y * 40) << char(200 - x * 10 - y);
        out.close();
        shell::ApplicationSetup setup;
        setup.dataFolder = m_folder.path().toStdString();
        setup.libraryFolder = ORVANTIX_BIN_DIR;
        m_application = std::make_unique<shell::Application>(m_window, setup);
        m_window.setEvents(m_application.get());
        m_application->start();
        m_application->openFile(m_picture);
        ASSERT_EQ(m_application->picture().width(), 8);
    }
    void TearDown() override { m_window.setEvents(nullptr); }

    QTemporaryDir m_folder;
    std::string m_picture;
    AnsweringWindow m_window;
    std::unique_ptr<shell::Application> m_application;
};

TEST_F(ClipboardUnderX, AnotherProgramPastesTheCopiedPictureAndExitEmptiesIt) {
    m_application->command(shell::command::kCopy);
    const auto png = xclip({"-selection", "clipboard", "-t", "image/png", "-o"});
    ASSERT_TRUE(png.has_value()) << "xclip could not read an image from the clipboard";
    const QImage pasted = QImage::fromData(*png, "PNG");
    ASSERT_EQ(pasted.size(), QSize(8, 6));
    const Image& picture = m_application->picture();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            ASSERT_EQ(pasted.pixel(x, y), qRgb(p[0], p[1], p[2])) << x << "," << y;
        }

    EXPECT_TRUE(m_application->closeRequested());
    ASSERT_EQ(m_window.questions.size(), 1u);
    EXPECT_FALSE(xclip({"-selection", "clipboard", "-t", "image/png", "-o"}).has_value())
        << "the clipboard still holds the picture after Yes";
}

TEST_F(ClipboardUnderX, WhatAnotherProgramCopiedSinceIsLeftAlone) {
    m_application->command(shell::command::kCopy);
    // xclip -i keeps serving its text in the background until another owner takes over.
    QProcess owner;
    owner.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-i"});
    ASSERT_TRUE(owner.waitForStarted(5000));
    owner.write("their text");
    owner.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const auto text = xclip({"-selection", "clipboard", "-o"});
            return text && *text == "their text";
        },
        10000));

    EXPECT_TRUE(m_application->closeRequested());
    const auto text = xclip({"-selection", "clipboard", "-o"});
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "their text");
    owner.kill();
    owner.waitForFinished();
}

}  // namespace
}  // namespace orvantix::ui

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
