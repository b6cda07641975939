/*
 * Drives an Application through the fixture's FakePlatform and checks what it pushed back: window
 * placement, menu and toolbar enabling, captions, status texts, scroll bars and messages. Each
 * test calls the application's entry points (command, layout, scroll, wheel, filesDropped,
 * openFile, closeRequested) in the order a user would trigger them. Answers queued in
 * platform.answers and platform.openResults are what the application receives when it asks a
 * question or opens the file dialog. The last test builds its own Application without the library
 * and calls start itself.
 */
#include "support/application_fixture.h"

#include "files/configuration.h"

namespace orvantix::shell::testing {
namespace {

using namespace command;

// After start-up, the two data files exist and exactly one placement was applied, at 72, 77 with a
// size of 736 x 413.
TEST_F(ApplicationTest, StartUpWritesTheDataFilesAndShowsAnEmptyWindow) {
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "Conf.Vlx"));
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "Rmv.Vlx"));
    ASSERT_EQ(platform.appliedPlacements.size(), 1u);
    const WindowPlacement& placement = platform.appliedPlacements[0];
    EXPECT_EQ(placement.showCommand, 1);
    EXPECT_EQ(placement.left, 72);
    EXPECT_EQ(placement.top, 77);
    EXPECT_EQ(placement.right - placement.left, 736);
    EXPECT_EQ(placement.bottom - placement.top, 413);
    EXPECT_EQ(platform.menuTexts.at(kUndo), "Undo Last Command");
    EXPECT_EQ(platform.menuTexts.at(kRedo), "Redo Last Command");
    EXPECT_EQ(platform.toolbar.size(), 40u);
    for (const ToolbarButton& button : platform.toolbar) {
        if (button.isSeparator()) continue;
        SCOPED_TRACE(button.command);
        // With no picture loaded, Open is the only enabled button. Separators carry no command and
        // are skipped.
        EXPECT_EQ(button.enabled, button.command == kOpen);
    }
}

TEST_F(ApplicationTest, LayoutSplitsTheStatusBarAndTheView) {
    platform.statusWindowHeight = 22;
    app->layout(803, 500);
    EXPECT_EQ(platform.statusParts, (std::array<int, 3>{200, 600, 800}));
    EXPECT_EQ(app->toolbarBottom(), 31);
    EXPECT_EQ(app->viewWidth(), 803);
    // The view height is 500 - 22 (status bar) - 31 (toolbar) + 1 = 448.
    EXPECT_EQ(app->viewHeight(), 500 - 22 - 31 + 1);
    EXPECT_EQ(platform.statusTexts[0], " Ready");
}

TEST_F(ApplicationTest, MenuGreyingFollowsThePictureAndTheHistory) {
    struct Expect {
        int command;
        bool enabled;
    };
    // menuAboutToOpen is called before every stage, as a real menu would trigger it, so the
    // enabled states are recomputed from the current picture and history.
    const auto check = [&](const char* stage, std::initializer_list<Expect> expectations) {
        SCOPED_TRACE(stage);
        app->menuAboutToOpen();
        for (const Expect& e : expectations) {
            SCOPED_TRACE(e.command);
            EXPECT_EQ(platform.menuEnabled.at(e.command), e.enabled);
        }
    };
    check("no picture", {{kOpen, true},
                         {kPrevious, false},
                         {kNext, false},
                         {kClose, false},
                         {kSaveAs, false},
                         {kPrint, false},
                         {kExit, true},
                         {kUndo, false},
                         {kRedo, false},
                         {kRevert, false},
                         {kCopy, false},
                         {kViewOriginalImage, false},
                         {kAutoBalance, false},
                         {kCrop, false},
                         {kSelect, false},
                         {kMagnifyingGlass, false}});

    openThroughDialog(addPicture("a.ppm"));
    // With one picture loaded and no edit yet, the undo, redo, revert and compare items are all
    // off, while Auto Balance is on.
    check("loaded", {{kPrevious, true},
                     {kClose, true},
                     {kSaveAs, true},
                     {kUndo, false},
                     {kRedo, false},
                     {kRevert, false},
                     {kCrop, false},
                     {kRotateSelection, false},
                     {kViewOriginalImage, false},
                     {kAutoBalance, true}});
    EXPECT_FALSE(platform.button(kViewOriginalImage)->enabled);

    app->command(kAutoBalance);
    // The compare items follow their buttons: there is an edit to compare.
    check("after a command", {{kUndo, true},
                              {kRevert, true},
                              {kRedo, false},
                              {kViewOriginalImage, true},
                              {kViewModifiedImage, true}});
    EXPECT_TRUE(platform.button(kViewOriginalImage)->enabled);
    EXPECT_TRUE(platform.button(kUndo)->enabled);
    EXPECT_FALSE(platform.button(kRedo)->enabled);

    app->command(kViewOriginalImage);
    app->command(kViewModifiedImage);
    check("compared", {{kViewOriginalImage, true}, {kViewModifiedImage, true}});

    // Undoing the only edit returns to the original, so Undo and Revert go off and Redo comes on.
    app->command(kUndo);
    check("undone", {{kUndo, false}, {kRevert, false}, {kRedo, true}});
    EXPECT_TRUE(platform.button(kRedo)->enabled);

    app->command(kClose);
    check("closed", {{kPrevious, false},
                     {kSaveAs, false},
                     {kRedo, false},
                     {kOpen, true},
                     {kViewOriginalImage, false}});
    EXPECT_FALSE(platform.button(kPrevious)->enabled);
    // Closing the picture leaves only the program name in the caption and clears the second status
    // part.
    EXPECT_EQ(platform.caption, " Orvantix");
    EXPECT_EQ(platform.statusTexts[1], "");
}

TEST_F(ApplicationTest, StatusTextsAndTooltipsNameThePictureAndTheHistory) {
    openThroughDialog(addPicture("holiday.photo.ppm", 64, 48));
    EXPECT_EQ(platform.caption, " Orvantix:   holiday.photo.ppm ");
    // The texts must match exactly, spacing included: "Original File:" is followed by seven
    // spaces, and the edited "File *:" form below by six.
    EXPECT_EQ(platform.statusTexts[1], "Original File: holiday.photo.ppm       Picture size: 64x48 pixels. ");

    app->command(kAutoBalance);
    EXPECT_EQ(platform.statusTexts[1], "File *: holiday.photo.ppm      Picture size: 64x48 pixels. ");
    // Undo and Redo tooltips name the command they would act on, or fall back to the generic text
    // when there is none.
    EXPECT_EQ(app->toolbarTooltip(kUndo), "Undo (Auto Balance)");
    EXPECT_EQ(app->toolbarTooltip(kRedo), "Redo Last Command");
    EXPECT_EQ(app->toolbarTooltip(kAutoBalance), "Auto Balance");

    app->command(kUndo);
    EXPECT_EQ(app->toolbarTooltip(kRedo), "Redo (Auto Balance)");
    EXPECT_EQ(platform.statusTexts[1], "Original File: holiday.photo.ppm       Picture size: 64x48 pixels. ");

    app->menuItemHighlighted(kRotateLeft);
    EXPECT_EQ(platform.statusTexts[0], "Rotate Left");
    // A menu number with no help text puts " Ready" back.
    app->menuItemHighlighted(2);
    EXPECT_EQ(platform.statusTexts[0], " Ready");
}

TEST_F(ApplicationTest, ScrollRangesAtOriginalSize) {
    openThroughDialog(addPicture("big.ppm", 1000, 800));
    // At original size the status bar is hidden, so the 300-pixel window leaves 300 - 31 + 1 = 270
    // for the view.
    app->command(kOriginalSize);
    EXPECT_FALSE(platform.statusBarVisible);
    app->layout(400, 300);
    EXPECT_EQ(app->viewHeight(), 300 - 31 + 1);  // no status bar at original size
    const ScrollBarState h = platform.scrollBars.at(Orientation::Horizontal);
    const ScrollBarState v = platform.scrollBars.at(Orientation::Vertical);
    EXPECT_EQ(h.page, 200);
    EXPECT_EQ(h.maximum, 800);
    EXPECT_EQ(v.page, 150);
    // 31 + 800 - 150 - 1 = 680.
    EXPECT_EQ(v.maximum, 31 + 800 - 150 - 1);

    // The thumb stops where the page reaches the maximum, as the scroll bar allows.
    app->scroll(Orientation::Horizontal, ScrollRequest::ThumbReleased, 900);
    // The position is clamped to maximum - page + 1 = 800 - 200 + 1 = 601. Scrolling to it moves
    // the contents by -601.
    EXPECT_EQ(app->horizontalScroll(), 601);
    EXPECT_EQ(platform.scrolls.back(), (std::pair<int, int>{-601, 0}));
    EXPECT_EQ(platform.scrollBars.at(Orientation::Horizontal).position, 601);
    const std::size_t scrolled = platform.scrolls.size();
    app->scroll(Orientation::Horizontal, ScrollRequest::LineForward, 0);  // already at the end
    EXPECT_EQ(app->horizontalScroll(), 601);
    // At the end, a line step scrolls nothing, so no scroll is sent to the platform.
    EXPECT_EQ(platform.scrolls.size(), scrolled);
    app->scroll(Orientation::Vertical, ScrollRequest::PageForward, 0);
    EXPECT_EQ(app->verticalScroll(), 50);
    EXPECT_EQ(platform.scrolls.back(), (std::pair<int, int>{0, -50}));
    // A wider window cuts the position to where the thumb now stops, and the picture's offset
    // follows the bar.
    app->layout(1000, 300);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Horizontal).maximum, 500);
    // At 1000 wide, the maximum drops to 500 and the position 601 is cut to 1.
    EXPECT_EQ(app->horizontalScroll(), 1);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Horizontal).position, 1);

    // A wheel notch down is three line steps; up again returns to the same place.
    const int before = app->verticalScroll();
    app->wheel(Orientation::Vertical, 3);
    // Three line steps move 15 pixels, so one line step is 5.
    EXPECT_EQ(app->verticalScroll(), before + 15);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Vertical).position, before + 15);
    app->wheel(Orientation::Vertical, -3);
    EXPECT_EQ(app->verticalScroll(), before);

    app->command(kFitToWindow);
    EXPECT_TRUE(platform.statusBarVisible);
    // Fit to window brings the status bar back and hides the horizontal scroll bar.
    EXPECT_FALSE(platform.scrollBarVisible.at(Orientation::Horizontal));
}

TEST_F(ApplicationTest, SmallPictureHasNothingToScroll) {
    openThroughDialog(addPicture("small.ppm", 50, 40));
    app->command(kOriginalSize);
    app->layout(400, 300);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Horizontal).maximum, 0);
    EXPECT_EQ(platform.scrollBars.at(Orientation::Vertical).maximum, 0);
    // A 50 x 40 picture fits in 400 x 300, so neither bar has a range and the magnifying glass
    // stays off.
    EXPECT_FALSE(platform.button(kMagnifyingGlass)->enabled);
}

TEST_F(ApplicationTest, CloseRequestStoresThePlacementAndShutsDown) {
    platform.placement = {3, 10, 20, 610, 420};
    EXPECT_TRUE(app->closeRequested());
    // The placement given to the platform is read back from Conf.Vlx, proving closeRequested
    // stored it.
    const auto stored = files::readConfigurationFile(folder / "data" / "Conf.Vlx");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->placement.showCommand, 3);
    EXPECT_EQ(stored->placement.normalLeft, 10);
    EXPECT_EQ(stored->placement.normalBottom, 420);
    EXPECT_FALSE(app->library().complete());
}

TEST_F(ApplicationTest, CloseRequestWithAnUnsavedPictureAsksFirst) {
    openThroughDialog(addPicture("a.ppm"));
    app->command(kRotateLeft);
    platform.answers.push_back(MessageAnswer::Cancel);
    // Cancel keeps the application open and the picture modified.
    EXPECT_FALSE(app->closeRequested());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Do you want to save changes to a.ppm?");
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_EQ(app->picture().width(), 8);

    platform.answers.push_back(MessageAnswer::No);
    // No closes without saving.
    EXPECT_TRUE(app->closeRequested());
}

TEST_F(ApplicationTest, ExitAsksThePlatformToClose) {
    EXPECT_TRUE(app->command(kExit));
    EXPECT_EQ(platform.closeRequests, 1);
    // Numbers that are not commands return false.
    EXPECT_FALSE(app->command(30002));
    EXPECT_FALSE(app->command(40000));
}

TEST_F(ApplicationTest, DroppedOrGivenFilesOpenAsTheOpenDialogWould) {
    openThroughDialog(addPicture("a.ppm", 8, 6));
    app->command(kAutoBalance);
    const std::string b = addPicture("b.ppm", 12, 10);
    const std::size_t dialogs = platform.openRequests.size();

    // The first dropped file is opened after the save-changes question; Cancel keeps all.
    app->filesDropped({b, addPicture("c.ppm")});
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Do you want to save changes to a.ppm?");
    EXPECT_EQ(app->picture().width(), 8);
    EXPECT_TRUE(app->flags().pictureModified);

    platform.answers.push_back(MessageAnswer::No);
    app->filesDropped({b});
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(app->picture().width(), 12);
    EXPECT_EQ(app->currentFilePath(), b);
    EXPECT_EQ(platform.caption, " Orvantix:   b.ppm ");
    ASSERT_NE(app->folderList(), nullptr);
    // The opened picture's folder holds a.ppm, b.ppm and c.ppm. A dropped file is opened without
    // showing the open dialog, and the wait cursor is balanced afterwards.
    EXPECT_EQ(app->folderList()->count(), 3);
    EXPECT_EQ(platform.openRequests.size(), dialogs);
    EXPECT_EQ(platform.waitDepth, 0);

    // An unreadable file is reported while the wait cursor is up (it went up before reading)
    // and changes nothing.
    std::ofstream(picturePath("broken.ppm")) << "P6\n9999 9999\n255\n";
    app->openFile(picturePath("broken.ppm").string());
    ASSERT_EQ(platform.messages.size(), 3u);
    EXPECT_NE(platform.messages[2].text.find("broken.ppm"), std::string::npos);
    EXPECT_EQ(platform.messages[2].waitDepth, 1);
    EXPECT_EQ(app->currentFilePath(), b);
    EXPECT_EQ(app->picture().width(), 12);
    EXPECT_EQ(platform.waitDepth, 0);
}

TEST_F(ApplicationTest, BrowsingKeysWithoutAPictureDoNothing) {
    for (const int number : {kPrevious, kNext, kFirst, kLast, kLeaveMouseTool})
        EXPECT_TRUE(app->command(number));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(app->picture().empty());
}

}  // namespace
}  // namespace orvantix::shell::testing

namespace orvantix::shell::testing {
namespace {

TEST(ApplicationWithoutLibrary, StartsAndSaysWhyPicturesCannotBeOpened) {
    const auto folder = std::filesystem::temp_directory_path() / "orvantix_shell_no_library";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    writePpm(folder / "a.ppm", gradientPicture(4, 4));
    FakePlatform platform;
    // Both folders of the setup point to one fresh directory.
    Application app(platform, ApplicationSetup{folder, folder});
    app.start();
    ASSERT_EQ(platform.messages.size(), 1u);
    // The missing library is reported once, under the caption "DLL", and start-up continues.
    EXPECT_EQ(platform.messages[0].caption, "DLL");
    EXPECT_EQ(platform.appliedPlacements.size(), 1u);  // start-up went on

    platform.openResults.push_back(FakePlatform::chosen((folder / "a.ppm").string()));
    app.command(command::kOpen);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_NE(platform.messages[1].text.find("a.ppm"), std::string::npos);
    EXPECT_TRUE(app.picture().empty());
    // Nothing was loaded or modified, so closing asks no question.
    EXPECT_TRUE(app.closeRequested());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvantix::shell::testing
