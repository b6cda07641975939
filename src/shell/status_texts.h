#pragma once

#include <cstdint>
#include <string>

namespace orvantix::shell {

/// Part 0 of the status bar when nothing is highlighted, and for popup titles.
inline constexpr const char* kReadyText = " Ready";

/// The status text of a command (menu help and tooltips) from the command registry; empty for
/// a number the registry does not hold.
std::string commandHelpText(int number);

/// Status part 0 while the menu item `number` is highlighted: its status text cut to 79
/// characters, " Ready" for numbers below 200 (popup titles among them), and "Ready " for
/// numbers the registry does not hold.
std::string menuHelpText(int number);

/// The tooltip of a toolbar button other than Undo and Redo (whose tips name the history's
/// commands): its status text cut to 24 characters.
std::string buttonTooltip(int number);

/// Which form of the picture text the status bar shows.
enum class PictureTextForm { Original, Modified, Empty };

/// The picture text of status part 1, whole (the status bar elides what does not fit, and its
/// tooltip then shows it all):
/// Original: "Original File: <title>       Picture size: <w>x<h> pixels. ";
/// Modified: "File *: <title>      Picture size: <w>x<h> pixels. "; Empty: "".
std::string pictureText(PictureTextForm form, const std::string& title, std::int32_t width, std::int32_t height);

/// The main window's caption while a picture is open: " Orvantix:   " + title + " ", with the
/// title trimmed and cut to 100 characters.
std::string pictureCaption(const std::string& title);

/// The caption with no picture open.
inline constexpr const char* kEmptyCaption = " Orvantix";

/// The save-changes question for the current title (trimmed, at most 69 characters).
std::string saveChangesQuestion(const std::string& title);

}  // namespace orvantix::shell
