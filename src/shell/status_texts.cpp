#include "shell/status_texts.h"

#include <map>

namespace orvantix::shell {

namespace {

const std::map<int, std::string>& stringTable() {
    static const std::map<int, std::string> texts = {
        {0, " "},
        {16, "Close..."},
        {30001, "Exit"},
        {30003, "Open ..."},
        {30005, "Save As ..."},
        {30006, "Print ..."},
        {30010, "Copy"},
        {30015, "About Orvantix"},
        {30016, "Original Size"},
        {30018, "Fit To Window"},
        {30020, "Auto Balance"},
        {30023, "AutoFocus"},
        {30024, "Resize..."},
        {30025, "Red Eye Correction"},
        {30032, "View Original Image"},
        {30033, "View Modified Image"},
        {30034, "BlackAndWhite/Sepia"},
        {30040, "Crop"},
        {30041, "Select"},
        {30042, "Settings ..."},
        {30047, "Print Custom Size"},
        {30048, "Print_4x6"},
        {30049, "Print_3x5"},
        {30050, "Rotate Selection"},
        {30051, "Apply Changes"},
        {30052, "Rotate Left"},
        {30053, "Rotate Right"},
        {30057, "Help Topics"},
        {30058, "Undo Last Command"},
        {30059, "Redo Last Command"},
        {30060, "Revert"},
        {30063, "Close..."},
        {30065, "Auto Noise Reduction"},
        {30068, "Previous image"},
        {30069, "Next image"},
        {30070, "Manual Balance ..."},
        {30075, "Batch Resize..."},
        {30077, "Manual Noise Reduction ..."},
        {30078, "Magnifying Glass"},
    };
    return texts;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The status bar keeps the picture text in a fixed buffer of this many characters.
constexpr std::size_t kPictureTextCapacity = 100;
// Menu help and tooltips are read into buffers of 80 and 25 characters, NUL included.
constexpr std::size_t kMenuHelpLength = 79;
constexpr std::size_t kTooltipLength = 24;
constexpr std::size_t kQuestionTitleLength = 69;
constexpr std::size_t kCaptionTitleLength = 100;

}  // namespace

std::string commandHelpText(int number) {
    const auto& texts = stringTable();
    auto it = texts.find(number);
    return it == texts.end() ? std::string() : it->second;
}

std::string menuHelpText(int number) {
    if (number < 200) return kReadyText;
    const std::string text = commandHelpText(number);
    if (text.empty()) return "Ready ";
    return text.substr(0, kMenuHelpLength);
}

std::string buttonTooltip(int number) { return commandHelpText(number).substr(0, kTooltipLength); }

std::string shortenedTitle(const std::string& title) {
    const auto dot = title.find('.');
    if (dot == std::string::npos) return title.substr(0, 3);
    return title.substr(0, dot + 4);
}

std::string pictureText(PictureTextForm form, const std::string& shortTitle, std::int32_t width,
                        std::int32_t height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + " pixels. ";
    std::string text;
    switch (form) {
        case PictureTextForm::Original:
            text = "Original File: " + shortTitle + "       Picture size: " + size;
            break;
        case PictureTextForm::Modified:
            text = "File *: " + shortTitle + "      Picture size: " + size;
            break;
        case PictureTextForm::Empty: break;
    }
    return text.substr(0, kPictureTextCapacity);
}

std::string pictureCaption(const std::string& title) {
    return " Orvantix:   " + trimmed(title).substr(0, kCaptionTitleLength) + " ";
}

std::string saveChangesQuestion(const std::string& title) {
    return "Do you want to save changes to " + trimmed(title).substr(0, kQuestionTitleLength) + "?";
}

}  // namespace orvantix::shell
