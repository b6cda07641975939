// File / Print over the fake platform: what is printed, the boxes of each outcome, and what a
// print leaves as it was.
#include "support/application_fixture.h"

#include <vector>

namespace orvantix::shell::testing {
namespace {

using namespace command;
using Outcome = PrintResult::Outcome;

// Adds nothing to ApplicationTest; each test works through its app and its fake platform, whose
// messages, printJobs and printResults are what the checks read.
class PrintCommandTest : public ApplicationTest {};

// With no picture open, Print raises exactly one warning box and no job reaches the platform.
TEST_F(PrintCommandTest, WithoutAPictureAsksToOpenOneAndPrintsNothing) {
    app->command(kPrint);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Open Image first");
    EXPECT_EQ(platform.messages[0].caption, "Print Image Error");
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(platform.printJobs.empty());
}

TEST_F(PrintCommandTest, EachOutcomeShowsItsBoxAndLeavesPictureHistoryAndModifiedMarkAlone) {
    // One row per print outcome: the box it should raise and whether it should set the drawing
    // flag.
    struct Case {
        Outcome outcome;
        // The empty text is detected below by its first character being the terminator.
        const char* text;     // empty: no box
        const char* caption;  // "title": the picture's file name
        bool forgetsSelection;
    };
    const std::vector<Case> cases = {
        {Outcome::Printed, "", "", true},
        {Outcome::Cancelled, "", "", false},
        {Outcome::NoPrinter, "Cannot get a printer DC", "Print Bitmap Error", false},
        {Outcome::CannotDrawImages, "Printer cannot print bitmap", "Print Bitmap Error", false},
        {Outcome::PageFailed, "Cannot print bitmap", "title", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Rebuilds the application over a new fake platform so each case starts with no messages,
        // jobs or queued results from the one before.
        app.reset();
        platform = FakePlatform();
        SetUp();
        openThroughDialog(addPicture("holiday.photo.ppm", 24, 16));
        // Auto Balance leaves a history step and the modified mark, so the checks below can show
        // that printing keeps both.
        app->command(kAutoBalance);
        const std::vector<std::uint8_t> before(app->picture().data(),
                                               app->picture().data() + app->picture().byteCount());
        const int position = app->history().position();
        const std::size_t messagesBefore = platform.messages.size();
        // The drawing flag starts false, so finding it true afterwards means the print itself set
        // it.
        ASSERT_FALSE(app->flags().drawing);

        // Queues the answer the fake platform gives to the next print request.
        platform.printResults.push_back({c.outcome});
        app->command(kPrint);

        ASSERT_EQ(platform.printJobs.size(), 1u);
        // The job points at the application's own picture, not at a copy.
        EXPECT_EQ(platform.printJobs[0].picture, &app->picture());
        EXPECT_EQ(platform.printJobs[0].documentName, "holiday.photo.ppm");
        EXPECT_EQ(std::vector<std::uint8_t>(app->picture().data(),
                                            app->picture().data() + app->picture().byteCount()),
                  before);
        EXPECT_EQ(app->history().position(), position);
        EXPECT_TRUE(app->flags().pictureModified);
        EXPECT_EQ(app->flags().drawing, c.forgetsSelection);
        if (*c.text == '\0') {
            EXPECT_EQ(platform.messages.size(), messagesBefore);
        } else {
            ASSERT_EQ(platform.messages.size(), messagesBefore + 1);
            EXPECT_EQ(platform.messages.back().text, c.text);
            // A caption of "title" stands for the picture's file name, "holiday.photo.ppm".
            EXPECT_EQ(platform.messages.back().caption,
                      std::string(c.caption) == "title" ? "holiday.photo.ppm" : c.caption);
            EXPECT_EQ(platform.messages.back().icon, MessageIcon::Warning);
            EXPECT_EQ(platform.messages.back().buttons, MessageButtons::Ok);
        }
    }
}

TEST_F(PrintCommandTest, TheEditedPictureIsPrintedWhileTheOriginalIsOnDisplay) {
    openThroughDialog(addPicture("a.ppm", 24, 16));
    const Image original = app->picture().copy();
    app->command(kAutoBalance);
    const Image edited = app->picture().copy();
    // After View Original the display holds the original bytes, while the job below must carry the
    // edited ones.
    app->command(kViewOriginalImage);
    ASSERT_TRUE(std::equal(original.data(), original.data() + original.byteCount(),
                           app->picture().data()));

    platform.printResults.push_back({Outcome::Printed});
    app->command(kPrint);
    ASSERT_EQ(platform.printJobs.size(), 1u);
    const Image& printed = *platform.printJobs[0].picture;
    ASSERT_EQ(printed.byteCount(), edited.byteCount());
    EXPECT_TRUE(std::equal(edited.data(), edited.data() + edited.byteCount(), printed.data()));
}

// Cancelled runs first, so the second Select starts from a selection that was kept; a sent job
// clears the selection flag and the overlay and disables Crop, while a cancelled one leaves all
// three.
TEST_F(PrintCommandTest, AJobSentEndsTheSelectionACancelledOneKeepsIt) {
    openThroughDialog(addPicture("a.ppm", 240, 160));
    for (const Outcome outcome : {Outcome::Cancelled, Outcome::Printed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        app->command(kSelect);
        ASSERT_TRUE(app->flags().selectionExists);
        ASSERT_FALSE(platform.overlay.empty());
        platform.printResults.push_back({outcome});
        app->command(kPrint);
        const bool sent = outcome == Outcome::Printed;
        EXPECT_EQ(app->flags().selectionExists, !sent);
        EXPECT_EQ(platform.overlay.empty(), sent);
        EXPECT_EQ(menuEnabled(kCrop), !sent);
    }
}

}  // namespace
}  // namespace orvantix::shell::testing
