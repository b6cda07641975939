/*
 * Checks that Help Topics is enabled and opens index.html both with no picture and with an edited
 * one. With the edited picture, help must leave the modified flag, the history position and the
 * message list as they were, and must stay enabled.
 */
#include "support/application_fixture.h"

namespace orvantix::shell::testing {
namespace {

using namespace command;

class HelpCommandTest : public ApplicationTest {};

TEST_F(HelpCommandTest, HelpTopicsOpensTheContentsPageWithOrWithoutAPicture) {
    EXPECT_TRUE(menuEnabled(kHelpTopics));
    app->command(kHelpTopics);
    EXPECT_EQ(platform.helpShown, std::vector<std::string>{"index.html"});

    // With a changed picture the help changes nothing about it and asks nothing.
    openThroughDialog(addPicture("a.ppm"));
    app->command(kAutoBalance);
    // The position is taken after the edit, so a help call that moved the history would show up in
    // the comparison below.
    const int historyPosition = app->history().position();
    app->command(kHelpTopics);
    EXPECT_EQ(platform.helpShown.size(), 2u);
    EXPECT_EQ(platform.helpShown.back(), "index.html");
    // An empty message list means help asked no save question about the changed picture.
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(app->flags().pictureModified);
    EXPECT_EQ(app->history().position(), historyPosition);
    EXPECT_TRUE(menuEnabled(kHelpTopics));
}

}  // namespace
}  // namespace orvantix::shell::testing
