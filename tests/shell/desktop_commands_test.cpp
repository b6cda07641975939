/*
 * Checks the About form that is built from version-resource keys, and the About, Copy and Exit
 * commands run against the fixture's fake platform. About must show its dialog with the product
 * version. Copy must set a clipboard flag that the next load clears, and closing while that flag
 * is set must ask whether to empty the clipboard.
 */
#include "support/application_fixture.h"
#include "shell/about_form.h"
#include "shell/version_resource.h"

namespace orvantix::shell::testing {
namespace {

using namespace command;

TEST(AboutForm, KeysTakeTheirValuesAndAKeyWithoutOneStaysAsItsText) {
    const AboutForm complete(versionResource());
    EXPECT_EQ(complete.lines()[0].text, "Orvantix");
    EXPECT_EQ(complete.lines()[2].text, std::string(productVersion()));
    for (const AboutForm::Line& line : complete.lines()) EXPECT_TRUE(line.found) << line.text;

    std::map<std::string, std::string> withoutComments = versionResource();
    withoutComments.erase("Comments");
    const AboutForm partial(withoutComments);
    EXPECT_EQ(partial.lines()[4].text, "Comments");
    EXPECT_FALSE(partial.lines()[4].found);
    EXPECT_TRUE(partial.lines()[3].found);
}

class DesktopCommandsTest : public ApplicationTest {};

TEST_F(DesktopCommandsTest, AboutShowsItsDialogWithThePrograms) {
    std::string shownVersion;
    // The script runs when a dialog is shown; the cast holds only because About is the one dialog
    // shown here, as the check below confirms.
    platform.dialogScript = [&](DialogForm& form) {
        shownVersion = static_cast<AboutForm&>(form).lines()[2].text;
        return DialogOutcome::Accepted;
    };
    app->command(kAbout);
    EXPECT_EQ(platform.dialogsShown, std::vector<DialogKind>{DialogKind::About});
    EXPECT_EQ(shownVersion, std::string(productVersion()));
}

TEST_F(DesktopCommandsTest, CopyMarksTheClipboardUsedUntilTheNextPictureIsLoaded) {
    // With no picture, Copy neither reaches the platform nor sets the flag.
    app->command(kCopy);  // no picture: nothing to copy
    EXPECT_EQ(platform.clipboardCopies, 0);
    EXPECT_FALSE(app->flags().clipboardUsed);

    openThroughDialog(addPicture("a.ppm"));
    app->command(kCopy);
    EXPECT_EQ(platform.clipboardCopies, 1);
    EXPECT_TRUE(app->flags().clipboardUsed);

    // Loading another picture forgets it: no question at exit.
    openThroughDialog(addPicture("b.ppm"));
    EXPECT_FALSE(app->flags().clipboardUsed);
    // closeRequested returning true lets the close go ahead; with the flag cleared, nothing is
    // asked and the clipboard is left alone.
    EXPECT_TRUE(app->closeRequested());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.clipboardClears, 0);
}

TEST_F(DesktopCommandsTest, ExitAfterCopyOffersToEmptyTheClipboard) {
    const struct {
        MessageAnswer answer;
        int clears;
    } cases[] = {{MessageAnswer::Yes, 1}, {MessageAnswer::No, 0}};
    // Each answer runs against a new application and platform, so the first case's copy, flag and
    // queued answers cannot carry into the second.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.clears);
        app.reset();
        platform = FakePlatform();
        SetUp();
        openThroughDialog(addPicture("a.ppm"));
        app->command(kCopy);
        // The answer is queued before closing so that the clipboard question takes it: Yes clears
        // once, No clears nothing.
        platform.answers.push_back(row.answer);
        EXPECT_TRUE(app->closeRequested());
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text,
                  "You have placed a picture in the clipboard. Do you want to delete it?");
        EXPECT_EQ(platform.messages[0].caption, "Clear Clipboard");
        EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(platform.messages[0].icon, MessageIcon::Question);
        EXPECT_EQ(platform.clipboardClears, row.clears);
    }
}

}  // namespace
}  // namespace orvantix::shell::testing
