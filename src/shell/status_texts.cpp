/*
 * Builds the status-bar, tooltip, caption and question strings from the command registry and the
 * picture's title, cutting each to a fixed length.
 */
#include "shell/status_texts.h"

#include "shell/commands.h"

namespace orvantix::shell {

namespace {

// Drops leading and trailing spaces only, not other blanks; an empty title or one of spaces alone
// gives an empty string, and "  a b " becomes "a b".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Menu help and tooltips are read into buffers of 80 and 25 characters, NUL included.
constexpr std::size_t kMenuHelpLength = 79;
constexpr std::size_t kTooltipLength = 24;
constexpr std::size_t kQuestionTitleLength = 69;
constexpr std::size_t kCaptionTitleLength = 100;

}  // namespace

std::string commandHelpText(int number) {
    const CommandRow* row = findCommand(number);
    return row == nullptr ? std::string() : std::string(row->statusText);
}

std::string menuHelpText(int number) {
    if (number < 200) return kReadyText;
    const std::string text = commandHelpText(number);
    // A registered number whose status text is empty also gives this text, with its space after
    // the word.
    if (text.empty()) return "Ready ";
    return text.substr(0, kMenuHelpLength);
}

std::string buttonTooltip(int number) { return commandHelpText(number).substr(0, kTooltipLength); }

std::string pictureText(PictureTextForm form, const std::string& title, std::int32_t width, std::int32_t height) {
    // A 640 by 480 picture gives "640x480 pixels. ", its trailing space kept.
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + " pixels. ";
    std::string text;
    switch (form) {
    case PictureTextForm::Original: text = "Original File: " + title + "       Picture size: " + size; break;
    case PictureTextForm::Modified: text = "File *: " + title + "      Picture size: " + size; break;
    case PictureTextForm::Empty: break;
    }
    return text;
}

std::string pictureCaption(const std::string& title) {
    return " Orvantix:   " + trimmed(title).substr(0, kCaptionTitleLength) + " ";
}

std::string saveChangesQuestion(const std::string& title) {
    return "Do you want to save changes to " + trimmed(title).substr(0, kQuestionTitleLength) + "?";
}

}  // namespace orvantix::shell
