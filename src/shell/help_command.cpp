#include "shell/application.h"

namespace orvantix::shell {

namespace {
/// The help's contents page; the pages are compiled into the program.
constexpr char kHelpContents[] = "index.html";
}  // namespace

void Application::helpTopics() { m_platform.showHelp(kHelpContents); }

}  // namespace orvantix::shell
