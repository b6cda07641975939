#include "support/application_fixture.h"
#include "files/data_folder.h"
#include "shell/settings_dialog_form.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace orvantix::shell::testing {
namespace {

using files::SettingsBox;

class SettingsCommandTest : public ApplicationTest {
protected:
    std::filesystem::path configurationFile() const {
        return files::DataFolder(folder / "data").configurationFile();
    }
    std::string fileText() const {
        std::ifstream stream(configurationFile(), std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }
    void setFileText(const std::string& text) const {
        std::ofstream(configurationFile(), std::ios::binary | std::ios::trunc) << text;
    }

    /// Answers the next dialog with `answer` after it has run `script` on the form.
    void answerSettings(const std::function<void(files::SettingsForm&)>& script,
                        DialogOutcome answer) {
        platform.dialogScript = [script, answer](DialogForm& dialog) {
            EXPECT_EQ(dialog.kind(), DialogKind::Settings);
            files::SettingsForm& form = static_cast<SettingsDialogForm&>(dialog).form();
            script(form);
            return answer;
        };
    }
};

TEST_F(SettingsCommandTest, AvailableWithoutAPicture) {
    EXPECT_TRUE(menuEnabled(command::kSettings));
    app->command(command::kSettings);
    EXPECT_EQ(platform.dialogsShown, std::vector<DialogKind>{DialogKind::Settings});
}

// The dialog starts from the file as it is now, and OK leaves the application using what it wrote:
// the JPEG quality of the next save, the suffix Save As suggests.
TEST_F(SettingsCommandTest, StartsFromTheFileAndOkLeavesTheApplicationOnTheNewValues) {
    setFileText(
        "30304  60 150.00 _Opt  _3x5  _4x6  _Cust   1   9  12\n"
        "3 44 0 -1 -1 -1 -1 10 20 600 400\n");
    std::string shownQuality;
    std::string shownDotSize;
    bool shownMatch = false;
    answerSettings(
        [&](files::SettingsForm& form) {
            shownQuality = form.text(SettingsBox::JpegQuality);
            shownDotSize = form.text(SettingsBox::DotSize);
            shownMatch = form.matchChecked();
            form.focusEntered(SettingsBox::JpegQuality);
            form.edited(SettingsBox::JpegQuality, "85");
            form.focusLeft(SettingsBox::JpegQuality);
            form.focusEntered(SettingsBox::SaveSuffix);
            form.edited(SettingsBox::SaveSuffix, "_New");
            EXPECT_EQ(form.accept(), std::nullopt);
        },
        DialogOutcome::Accepted);
    app->command(command::kSettings);
    EXPECT_EQ(shownQuality, "60");
    EXPECT_EQ(shownDotSize, "169.33");
    EXPECT_TRUE(shownMatch);
    EXPECT_EQ(fileText(),
              "30304  85 150.00 _New  _3x5  _4x6  _Cust   1   9  12\n"
              "1 44 0 -1 -1 -1 -1 72 77 808 490\n");
    EXPECT_EQ(app->configuration().jpegQuality, 85);
    EXPECT_EQ(app->configuration().saveSuffix, "_New ");
    EXPECT_DOUBLE_EQ(app->configuration().printingResolution, 150.0);
}

// A cancelled dialog leaves the values in force when it opened: Save As goes on with quality 95,
// and the next dialog shows it too.
TEST_F(SettingsCommandTest, CancelLeavesTheValuesInForceWhenTheDialogOpened) {
    const std::string before = fileText();
    answerSettings(
        [](files::SettingsForm& form) {
            form.focusEntered(SettingsBox::JpegQuality);
            form.edited(SettingsBox::JpegQuality, "50");
            EXPECT_FALSE(form.setToDefault());
            form.edited(SettingsBox::JpegQuality, "40");
            form.cancel();
        },
        DialogOutcome::Cancelled);
    app->command(command::kSettings);
    EXPECT_EQ(app->configuration().jpegQuality, 95);
    EXPECT_EQ(fileText(), before);

    std::string shownQuality;
    answerSettings(
        [&](files::SettingsForm& form) {
            shownQuality = form.text(SettingsBox::JpegQuality);
            form.cancel();
        },
        DialogOutcome::Cancelled);
    app->command(command::kSettings);
    EXPECT_EQ(shownQuality, "95");
}

// The focus mark is the application's: the second dialog's typing in the dot-size box counts
// because the first dialog's user was there last.
TEST_F(SettingsCommandTest, ResolutionFocusLastsFromOneDialogToTheNext) {
    answerSettings(
        [](files::SettingsForm& form) {
            form.focusEntered(SettingsBox::DotSize);
            form.cancel();
        },
        DialogOutcome::Cancelled);
    app->command(command::kSettings);
    std::string dotsPerInch;
    answerSettings(
        [&](files::SettingsForm& form) {
            form.edited(SettingsBox::DotSize, "50.8");
            dotsPerInch = form.text(SettingsBox::DotsPerInch);
            form.cancel();
        },
        DialogOutcome::Cancelled);
    app->command(command::kSettings);
    EXPECT_EQ(dotsPerInch, "500.00");
}

// A read-only configuration file: OK reports it, names the file, and the file stays as it was.
TEST_F(SettingsCommandTest, UnwritableFileIsReportedAndKept) {
    const std::string before = fileText();
    ::chmod(configurationFile().c_str(), 0444);
    std::optional<files::MessageBoxRequest> message;
    answerSettings(
        [&](files::SettingsForm& form) {
            form.focusEntered(SettingsBox::JpegQuality);
            form.edited(SettingsBox::JpegQuality, "12");
            message = form.accept();
        },
        DialogOutcome::Accepted);
    app->command(command::kSettings);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->text.find(configurationFile().string()), std::string::npos);
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(app->configuration().jpegQuality, 12);
}

}  // namespace
}  // namespace orvantix::shell::testing
