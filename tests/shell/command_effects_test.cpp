// Every command a user can reach does something: in each of a few states, every command whose
// menu item or button is enabled is run from that state, and it must change something the user
// can see or will see (picture, view, texts, a dialog, a question) in at least one of them.
#include "support/application_fixture.h"
#include "shell/commands.h"

#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace orvantix::shell::testing {
namespace {

using namespace command;

/// What the user can see of the application and the platform.
struct Observed {
    std::string caption;
    std::array<std::string, 3> statusTexts;
    std::map<int, std::string> menuTexts;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    int viewMode = 0;
    bool statusBarVisible = true;
    std::size_t messages = 0;
    std::size_t openDialogs = 0;
    std::size_t saveDialogs = 0;
    std::size_t dialogs = 0;
    std::size_t prints = 0;
    std::size_t helpPages = 0;
    int clipboardCopies = 0;
    int closeRequests = 0;
    bool toolWindow = false;
    std::vector<bool> buttons;

    auto tied() const {
        return std::tie(caption, statusTexts, menuTexts, pixels, width, height, viewMode,
                        statusBarVisible, messages, openDialogs, saveDialogs, dialogs, prints,
                        helpPages, clipboardCopies, closeRequests, toolWindow, buttons);
    }
    friend bool operator==(const Observed& a, const Observed& b) { return a.tied() == b.tied(); }
};

class CommandEffectsTest : public ApplicationTest {
protected:
    Observed observe() const {
        Observed seen;
        seen.caption = platform.caption;
        seen.statusTexts = platform.statusTexts;
        seen.menuTexts = platform.menuTexts;
        const Image& picture = app->picture();
        seen.pixels.assign(picture.data(), picture.data() + picture.byteCount());
        seen.width = picture.width();
        seen.height = picture.height();
        seen.viewMode = static_cast<int>(app->viewMode());
        seen.statusBarVisible = platform.statusBarVisible;
        seen.messages = platform.messages.size();
        seen.openDialogs = platform.openRequests.size();
        seen.saveDialogs = platform.saveRequests.size();
        seen.dialogs = platform.dialogsShown.size();
        seen.prints = platform.printJobs.size();
        seen.helpPages = platform.helpShown.size();
        seen.clipboardCopies = platform.clipboardCopies;
        seen.closeRequests = platform.closeRequests;
        seen.toolWindow = platform.toolWindow != nullptr;
        for (const ToolbarButton& button : platform.toolbar) seen.buttons.push_back(button.enabled);
        return seen;
    }

    /// Whether the user can reach `number` now: its menu item or its button is enabled.
    bool reachable(int number) {
        app->menuAboutToOpen();
        const auto item = platform.menuEnabled.find(number);
        const ToolbarButton* button = platform.button(number);
        return (item != platform.menuEnabled.end() && item->second) ||
               (button != nullptr && button->enabled);
    }
};

TEST_F(CommandEffectsTest, EveryReachableCommandChangesSomethingAndNoOtherIsReachable) {
    // Two pictures, so Previous and Next have somewhere to go; every dialog is cancelled and
    // every question answered with its safest button.
    const std::vector<std::pair<const char*, std::function<void()>>> states = {
        {"no picture", [] {}},
        {"changed twice, once undone, fitted",
         [&] {
             openThroughDialog(picturePath("a.ppm").string());
             app->command(kAutoBalance);
             app->command(kRotateLeft);
             app->command(kUndo);
         }},
        {"the same at original size",
         [&] {
             openThroughDialog(picturePath("a.ppm").string());
             app->command(kAutoBalance);
             app->command(kRotateLeft);
             app->command(kUndo);
             app->command(kOriginalSize);
         }},
        {"the original on display",
         [&] {
             openThroughDialog(picturePath("a.ppm").string());
             app->command(kAutoBalance);
             app->command(kViewOriginalImage);
         }},
    };

    std::set<int> reachedSomewhere;
    std::set<int> changedSomewhere;
    for (const CommandRow& info : commandRows()) {
        SCOPED_TRACE(info.number);
        for (const auto& [stateName, enter] : states) {
            SCOPED_TRACE(stateName);
            // A fresh application, platform and folder for each run.
            app.reset();
            platform = FakePlatform();
            SetUp();
            addPicture("a.ppm", 24, 16);
            addPicture("b.ppm", 20, 30);
            enter();
            const bool canReach = reachable(info.number);
            if (!canReach) continue;
            reachedSomewhere.insert(info.number);
            const Observed before = observe();
            app->command(info.number);
            if (!(observe() == before)) changedSomewhere.insert(info.number);
        }
    }
    EXPECT_EQ(changedSomewhere, reachedSomewhere)
        << "a reachable command changed nothing in any state where it could be reached";
    EXPECT_FALSE(reachedSomewhere.empty());
}

}  // namespace
}  // namespace orvantix::shell::testing
