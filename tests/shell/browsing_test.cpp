/*
 * Checks that stepping through a folder works: opening a picture lists the picture files beside
 * it, and Next, Previous, First and Last move through that list. The fixture drives everything:
 * addPicture writes a netpbm file into the pictures folder, openThroughDialog opens a path through
 * the scripted file dialog, and app->command runs a menu command. The fake platform records what
 * the user would see, such as the caption, messages, progress bar, wait cursor and file dialog
 * requests. Answers queued in platform.answers reply to the save question that comes before
 * leaving a changed picture. When the platform shows no file dialog result, the dialog counts as
 * cancelled.
 */
#include "support/application_fixture.h"

#include <fstream>

namespace orvantix::shell::testing {
namespace {

using namespace command;

class BrowsingTest : public ApplicationTest {
protected:
    // The tests compare this with bare file names, so the title holds the name without its folder.
    std::string currentName() const { return app->currentFileTitle(); }
};

TEST_F(BrowsingTest, OpenListsTheFolderAndNextAndPreviousWrap) {
    // c.txt is left out because its name is not a picture name. Case is ignored when sorting, so
    // D.ppm comes after b.PPM.
    addPicture("a.ppm", 4, 3);
    const std::string b = addPicture("b.PPM", 5, 3);
    std::ofstream(picturePath("c.txt")) << "not a picture";
    addPicture("D.ppm", 6, 3);

    openThroughDialog(b);
    ASSERT_NE(app->folderList(), nullptr);
    EXPECT_EQ(app->folderList()->names(), (std::vector<std::string>{"a.ppm", "b.PPM", "D.ppm"}));
    // The index counts from one: b.PPM is the second of three names.
    EXPECT_EQ(app->folderList()->currentIndex(), 2);
    EXPECT_EQ(platform.lastProgress(), 90);
    EXPECT_FALSE(platform.progressOpen);

    struct Move {
        int command;
        const char* name;
        int width;
    };
    // Traced from b.PPM: Next gives D, Next wraps to a, Previous wraps back to D, First gives a,
    // Last gives D and Previous gives b. The widths 4, 5 and 6 prove that each file was actually
    // read.
    const Move moves[] = {{kNext, "D.ppm", 6},  {kNext, "a.ppm", 4}, {kPrevious, "D.ppm", 6},
                          {kFirst, "a.ppm", 4}, {kLast, "D.ppm", 6}, {kPrevious, "b.PPM", 5}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        app->command(move.command);
        EXPECT_EQ(currentName(), move.name);
        EXPECT_EQ(app->picture().width(), move.width);
        EXPECT_EQ(platform.caption, std::string(" Orvantix:   ") + move.name + " ");
        EXPECT_EQ(app->currentFilePath(), picturePath(move.name).string());
    }
    // The moves end on b.PPM, so the index is back at 2.
    EXPECT_EQ(app->folderList()->currentIndex(), 2);
}

// Previous and Next read the folder when they run: a picture added after Open is stepped to, one
// removed is passed over, and names come in the order file managers show them (img2 before img10).
TEST_F(BrowsingTest, StepsSeeTheFolderAsItIsNowInNaturalOrder) {
    addPicture("img1.ppm", 1, 1);
    addPicture("img10.ppm", 10, 1);
    openThroughDialog(addPicture("IMG2.ppm", 2, 1));
    // IMG2 falls between img1 and img10 because case is ignored and digits are compared as
    // numbers.
    EXPECT_EQ(app->folderList()->names(), (std::vector<std::string>{"img1.ppm", "IMG2.ppm", "img10.ppm"}));

    addPicture("img3.ppm", 3, 1);
    // img3 did not exist at Open, yet Next reaches it, so the folder is read again at each step.
    app->command(kNext);
    EXPECT_EQ(currentName(), "img3.ppm");
    EXPECT_EQ(app->picture().width(), 3);

    // The picture on display is deleted and another added: the steps start where it stood.
    std::filesystem::remove(picturePath("img3.ppm"));
    addPicture("img4.ppm", 4, 1);
    // img3 has gone, but its name still marks where to start. Previous from there lands on IMG2,
    // not on img4.
    app->command(kPrevious);
    EXPECT_EQ(currentName(), "IMG2.ppm");
    std::filesystem::remove(picturePath("IMG2.ppm"));
    // IMG2 is now the picture on display, and it is removed as well. Next from its place reaches
    // img4.
    app->command(kNext);
    EXPECT_EQ(currentName(), "img4.ppm");
    app->command(kNext);
    EXPECT_EQ(currentName(), "img10.ppm");
    EXPECT_EQ(app->folderList()->names(), (std::vector<std::string>{"img1.ppm", "img4.ppm", "img10.ppm"}));
    // There are three names and the last one is current, so the index is 3.
    EXPECT_EQ(app->folderList()->currentIndex(), 3);
    EXPECT_EQ(platform.caption, " Orvantix:   img10.ppm ");
}

TEST_F(BrowsingTest, BrowsingEmptiesTheHistory) {
    addPicture("b.ppm");
    openThroughDialog(addPicture("a.ppm"));
    app->command(kAutoBalance);
    platform.answers.push_back(MessageAnswer::No);
    // No throws the balance away. Loading b leaves only the opened state in the history, and
    // Undo's menu text goes back to the plain one.
    app->command(kNext);
    EXPECT_EQ(currentName(), "b.ppm");
    EXPECT_EQ(app->history().position(), 1);
    EXPECT_FALSE(menuEnabled(kUndo));
    EXPECT_FALSE(app->flags().pictureModified);
    EXPECT_EQ(platform.menuTexts.at(kUndo), "Undo Last Command");
}

TEST_F(BrowsingTest, CancellingTheSaveQuestionKeepsTheChangedPicture) {
    addPicture("b.ppm");
    openThroughDialog(addPicture("a.ppm"));
    app->command(kRotateLeft);
    const Image turned = app->picture().copy();
    // Each command asks first. After Cancel the turned picture and both history steps remain, and
    // Open requests no file dialog, so the count stays at the one request from openThroughDialog.
    for (int command : {kNext, kPrevious, kOpen, kClose}) {
        SCOPED_TRACE(command);
        platform.answers.push_back(MessageAnswer::Cancel);
        app->command(command);
        EXPECT_EQ(platform.messages.back().text, "Do you want to save changes to a.ppm?");
        EXPECT_TRUE(app->picture() == turned);
        EXPECT_EQ(app->history().position(), 2);
        EXPECT_EQ(platform.openRequests.size(), 1u);
    }
}

TEST_F(BrowsingTest, CancellingTheOpenDialogChangesNothing) {
    openThroughDialog(addPicture("a.ppm"));
    app->command(kAutoBalance);
    platform.answers.push_back(MessageAnswer::No);
    // Answering No does not discard the edit by itself. With the file dialog cancelled, two
    // history steps remain and Undo stays enabled.
    app->command(kOpen);  // no scripted result: cancelled
    ASSERT_EQ(platform.openRequests.size(), 2u);
    const FileDialogRequest& request = platform.openRequests.back();
    ASSERT_EQ(request.filters.size(), 16u);
    EXPECT_EQ(request.filters[0].description, "All available formats (*.*)");
    EXPECT_EQ(request.filters[13].pattern, "*.TIFF;*.TIF;");
    EXPECT_EQ(request.selectedFilter, 1);
    EXPECT_EQ(app->history().position(), 2);
    EXPECT_TRUE(menuEnabled(kUndo));
    EXPECT_EQ(currentName(), "a.ppm");
}

TEST_F(BrowsingTest, AnUnreadableFileIsNamedAndNothingChanges) {
    const std::string good = addPicture("a.ppm");
    openThroughDialog(good);
    app->command(kRotateRight);
    const Image turned = app->picture().copy();
    // This file is written after a.ppm was opened, so the list made at that Open holds only a.ppm.
    std::ofstream(picturePath("broken.png")) << "this is not a PNG";

    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {{"broken", picturePath("broken.png").string()},
                          {"missing", picturePath("missing.png").string()}};
    // For a bad file and for a missing one alike, the failure names the path. The shown picture
    // keeps its pixels, path, history, modified flag and caption, and both the progress bar and
    // the wait cursor are undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.answers.push_back(MessageAnswer::No);  // do not save the turn
        openThroughDialog(c.path);
        ASSERT_FALSE(platform.messages.empty());
        EXPECT_NE(platform.messages.back().text.find(c.path), std::string::npos);
        EXPECT_TRUE(app->picture() == turned);
        EXPECT_EQ(app->currentFilePath(), good);
        EXPECT_EQ(app->history().position(), 2);
        EXPECT_TRUE(app->flags().pictureModified);
        EXPECT_EQ(app->folderList()->count(), 1);
        EXPECT_EQ(platform.caption, " Orvantix:   a.ppm ");
        EXPECT_FALSE(platform.progressOpen);
        EXPECT_EQ(platform.waitDepth, 0);
    }
}

TEST_F(BrowsingTest, NextSkipsVanishedAndUnreadableFiles) {
    openThroughDialog(addPicture("a.ppm", 4, 4));
    // Listed at Open, then gone or broken.
    const std::string b = addPicture("b.ppm");
    addPicture("d.ppm", 7, 2);
    // Opening c lists all four files. b is then deleted and d is cut down to its header, both
    // after the listing.
    openThroughDialog(addPicture("c.ppm", 3, 3));  // lists a, b, c, d
    std::filesystem::remove(b);
    std::ofstream(picturePath("d.ppm"), std::ios::trunc) << "P6\n";

    app->command(kNext);  // d is broken: on to a
    EXPECT_EQ(currentName(), "a.ppm");
    app->command(kNext);  // b has gone: on to c
    EXPECT_EQ(currentName(), "c.ppm");
    // Files are skipped silently, with no message.
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(BrowsingTest, NoReadablePictureLeftIsSaidAndChangesNothing) {
    // A picture whose name is not a picture name: the list holds only the other file.
    writePpm(picturePath("plain.dat"), gradientPicture(5, 5));
    const std::string other = addPicture("other.ppm");
    // plain.dat is read by its content but kept out of the list. The list holds only other.ppm,
    // and the index is 0 because the picture on display is not listed.
    openThroughDialog(picturePath("plain.dat").string());
    ASSERT_EQ(app->folderList()->count(), 1);
    EXPECT_EQ(app->folderList()->currentIndex(), 0);
    std::filesystem::remove(other);
    app->command(kRotateLeft);
    app->command(kViewOriginalImage);

    platform.answers.push_back(MessageAnswer::No);  // do not save the turn
    // With other.ppm gone there is nowhere to step. The save question is followed by a notice, and
    // the turned picture, the original-image view and both history steps remain even though No was
    // answered.
    app->command(kPrevious);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_NE(platform.messages[1].text.find("no other picture"), std::string::npos);
    EXPECT_EQ(currentName(), "plain.dat");
    EXPECT_TRUE(app->buffers().originalShown());  // still showing what it showed
    EXPECT_EQ(app->history().position(), 2);
    EXPECT_FALSE(platform.progressOpen);
}

TEST_F(BrowsingTest, AnEmptyListIsSaid) {
    writePpm(picturePath("plain.dat"), gradientPicture(5, 5));
    openThroughDialog(picturePath("plain.dat").string());
    EXPECT_EQ(app->folderList()->count(), 0);
    // An empty list gives a single message and leaves the picture as it was.
    app->command(kNext);
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(app->picture().width(), 5);
}

TEST_F(BrowsingTest, CloseReturnsToTheEmptyWindow) {
    addPicture("b.ppm");
    openThroughDialog(addPicture("a.ppm"));
    app->command(kAutoBalance);
    platform.answers.push_back(MessageAnswer::No);
    // Close also drops the folder list and sets the view mode back to fit-to-window.
    app->command(kClose);
    EXPECT_TRUE(app->picture().empty());
    EXPECT_EQ(app->folderList(), nullptr);
    EXPECT_FALSE(app->flags().pictureModified);
    EXPECT_EQ(app->viewMode(), ViewMode::FitToWindow);
    app->command(kNext);  // no folder list: nothing happens
    EXPECT_TRUE(app->picture().empty());
    // The one message is the earlier save question, so Next without a list stays silent.
    EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_F(BrowsingTest, AnUnreadableFileIsNamedOnce) {
    std::filesystem::create_directories(picturePath("folder.png"));
    std::ofstream(picturePath("empty.png"));
    std::ofstream(picturePath("text.png")) << "this is not a picture";
    std::ofstream(picturePath("short.ppm")) << "P6\n40 30\n255\n" << std::string(50, 'x');
    // A missing file, a folder, an empty file, text and a truncated netpbm picture each fail in a
    // different way. Each still gives exactly one message: the fixed prefix, the path once, then a
    // non-empty reason.
    for (const char* name : {"missing.png", "folder.png", "empty.png", "text.png", "short.ppm"}) {
        SCOPED_TRACE(name);
        platform.messages.clear();
        const std::string path = picturePath(name).string();
        openThroughDialog(path);
        ASSERT_EQ(platform.messages.size(), 1u);
        const std::string& text = platform.messages[0].text;
        EXPECT_EQ(text.rfind("The picture " + path + " cannot be opened: ", 0), 0u) << text;
        EXPECT_EQ(text.find(path), text.rfind(path)) << text;
        EXPECT_GT(text.size(), ("The picture " + path + " cannot be opened: ").size()) << text;
    }
}

TEST_F(BrowsingTest, JpegFilesAreOfferedByOpenAndReachedByNext) {
    app->command(kOpen);  // cancelled: only the request is looked at
    ASSERT_EQ(platform.openRequests.size(), 1u);
    const std::vector<FileFilter>& filters = platform.openRequests[0].filters;
    ASSERT_EQ(filters.size(), 16u);
    // Both the all-formats entry and the JPEG entry include the *.JPEG; pattern.
    for (const std::size_t i : {std::size_t{0}, std::size_t{4}}) {
        SCOPED_TRACE(filters[i].description);
        EXPECT_NE(filters[i].pattern.find("*.JPEG;"), std::string::npos);
    }
    EXPECT_EQ(filters[0].description, "All available formats (*.*)");
    EXPECT_EQ(filters[4].description, "JPEG Image (*.JPG)");

    // The library knows a picture by its content, so a netpbm picture serves under any name.
    writePpm(picturePath("b.jpeg"), gradientPicture(7, 3));
    writePpm(picturePath("c.JPEG"), gradientPicture(9, 3));
    openThroughDialog(addPicture("a.ppm", 5, 3));
    EXPECT_EQ(app->folderList()->names(), (std::vector<std::string>{"a.ppm", "b.jpeg", "c.JPEG"}));
    app->command(kNext);
    EXPECT_EQ(currentName(), "b.jpeg");
    app->command(kNext);
    EXPECT_EQ(currentName(), "c.JPEG");
    // A width of 9 shows that c.JPEG was actually decoded.
    EXPECT_EQ(app->picture().width(), 9);
}

TEST_F(BrowsingTest, OpenStartsInTheCurrentPicturesFolder) {
    const std::filesystem::path other = folder / "other";
    std::filesystem::create_directories(other);
    const auto startFolder = [this] {
        app->command(kOpen);  // cancelled: only the request is looked at
        return platform.openRequests.back().initialFolder;
    };

    EXPECT_EQ(startFolder(), "");  // nothing used yet: the platform's default
    openThroughDialog(addPicture("a.ppm"));
    EXPECT_EQ(startFolder(), picturePath("a.ppm").parent_path().string());

    // Saved elsewhere: the picture now lives there.
    platform.saveResults.push_back(FakePlatform::chosen((other / "b").string(), 9));
    app->command(kSaveAs);
    // The chosen name has no extension, and the saved file gets .ppm added to it.
    ASSERT_EQ(app->currentFilePath(), (other / "b.ppm").string());
    EXPECT_EQ(startFolder(), other.string());

    // Closed: the folder used last.
    app->command(kClose);
    EXPECT_EQ(startFolder(), other.string());

    // A file chosen elsewhere that cannot be read still moves the folder used last.
    openThroughDialog(picturePath("missing.png").string());
    EXPECT_EQ(startFolder(), picturePath("missing.png").parent_path().string());

    // A folder that has gone is no place to start.
    std::filesystem::remove_all(folder / "pictures");
    // The last folder was removed, so the request carries neither an initial folder nor an initial
    // path.
    EXPECT_EQ(startFolder(), "");
    EXPECT_TRUE(platform.openRequests.back().initialPath.empty());
}

}  // namespace
}  // namespace orvantix::shell::testing
