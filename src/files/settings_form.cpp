/*
 * Keeps the Settings dialog's state between its widgets and the configuration. Each box's shown
 * text sits in m_texts, while accepted values go straight into the program's own Configuration,
 * and the dot size is kept only here. edited() checks each change and either stores the value or
 * puts the last accepted text back, and focusLeft() clamps the linked resolution pair.
 * setToDefault(), accept() and cancel() end in a write through writeConfigurationFile(), and after
 * accept() or cancel() the input and button methods return at once.
 */
#include "files/settings_form.h"

#include "files/text_fields.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace orvantix::files {
namespace {

/// An edit box is read into a field of this many characters.
constexpr std::size_t kBoxTextLength = 100;
// Length of a stored suffix field: accepted suffixes are kept blank-padded to 5 characters, and
// the edit check allows 0 to 5, so an empty suffix is accepted.
constexpr std::size_t kSuffixLength = 5;

// The dot size in micrometres is this divided by dots per inch: 300 dots per inch gives 84.666…,
// shown as "84.67".
constexpr double kMicrometresPerInch = 25400.0;
// The two ends of the resolution range, as pairs that the clamping sets together.
constexpr double kLowestDotsPerInch = 30.0;
constexpr double kLargestDotSize = 846.0;
constexpr double kHighestDotsPerInch = 999.99;
constexpr double kSmallestDotSize = 25.41;

// The enumerators carry control numbers, not positions, so the index is found by searching
// kSettingsBoxes; every enumerator appears there, giving 0 to 8.
std::size_t indexOf(SettingsBox box) {
    return static_cast<std::size_t>(std::find(kSettingsBoxes.begin(), kSettingsBoxes.end(), box) -
                                    kSettingsBoxes.begin());
}

bool isSuffixBox(SettingsBox box) {
    return box == SettingsBox::SaveSuffix || box == SettingsBox::Suffix3x5 ||
           box == SettingsBox::Suffix4x6 || box == SettingsBox::CustomPrintSuffix;
}

// Callers pass only the four suffix boxes, so the default branch serves SaveSuffix.
std::string& suffixOf(Configuration& settings, SettingsBox box) {
    switch (box) {
        case SettingsBox::Suffix3x5: return settings.suffix3x5;
        case SettingsBox::Suffix4x6: return settings.suffix4x6;
        case SettingsBox::CustomPrintSuffix: return settings.customPrintSuffix;
        default: return settings.saveSuffix;
    }
}

int& integerOf(Configuration& settings, SettingsBox box) {
    switch (box) {
        case SettingsBox::CustomPrintWidth: return settings.customPrintWidth;
        case SettingsBox::CustomPrintHeight: return settings.customPrintHeight;
        default: return settings.jpegQuality;
    }
}

// Rounding is for display only: 84.6666 shows as "84.67", while the stored value keeps its full
// precision.
std::string twoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

/// The box's text as the program reads it: at most 100 characters, without the blanks after the
/// last character that is not one.
std::string_view readBox(std::string_view text) {
    text = text.substr(0, kBoxTextLength);
    // Only trailing blanks go here; leading blanks stay and count toward the length checks.
    return text.substr(0, trimmedLength(text));
}

// Accepts plain fixed notation only, with no exponent, and the whole text must be used: "12.5"
// passes, while " 12.5", "12.5x" and an empty text give nothing.
std::optional<double> parseReal(std::string_view text) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> parseDigits(std::string_view text) {
    // Only digits are allowed, so a sign that from_chars would take is refused; a value too large
    // for int comes back as an error and gives nothing.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// A resolution text passes when it has 1 to 6 characters, only digits and at most one point, at
/// most two digits after the point, and a value above 0.
std::optional<double> checkedResolution(std::string_view text) {
    const std::string_view read = readBox(text);
    if (!trimmedLengthWithin(1, 6, read)) return std::nullopt;
    // A leading blank survives readBox and fails here, so " 300" is refused.
    if (read.find_first_not_of("1234567890.") != std::string_view::npos) return std::nullopt;
    const std::size_t point = read.find('.');
    if (point != std::string_view::npos) {
        if (read.find('.', point + 1) != std::string_view::npos) return std::nullopt;
        // Counts the characters after the point: "12.345" has 3 and is refused, while "12.34"
        // passes.
        if (read.size() - point - 1 > 2) return std::nullopt;
    }
    // A failed parse, as for ".", becomes 0 and is then refused by the test below, just as "0.00"
    // is.
    const double value = parseReal(read).value_or(0.0);
    if (!(value > 0.0)) return std::nullopt;
    return value;
}

/// A number box passes with 1 to 3 characters holding a value from `minimum` to `maximum`.
std::optional<int> checkedInteger(std::string_view text, int minimum, int maximum) {
    const std::string_view read = readBox(text);
    if (!trimmedLengthWithin(1, 3, read)) return std::nullopt;
    // Unlike the resolution check, blanks around the digits are allowed: " 85" has a trimmed
    // length of 3 and reads as 85.
    const std::optional<int> value = parseDigits(withoutSurroundingBlanks(read));
    if (!value || *value < minimum || *value > maximum) return std::nullopt;
    return value;
}

/// The first value of a box read in free format: blanks before it are skipped and it ends at the
/// first blank, comma or slash.
std::string_view firstValue(std::string_view text) {
    // min turns the npos of an all-blank text into its length, so the result is empty. A separator
    // that is not found keeps the rest: "  300, 2" gives "300".
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    text.remove_prefix(start);
    return text.substr(0, text.find_first_of(" ,/"));
}

}  // namespace

// m_opened is copied before any edit, for cancel(). m_dotSize comes from the argument and is set
// before the loop below, which needs it for the dot-size box.
SettingsForm::SettingsForm(Configuration& settings, ResolutionFocus& focusMark, std::filesystem::path configurationFile)
    : m_settings(settings),
      m_opened(settings),
      m_focusMark(focusMark),
      m_file(std::move(configurationFile)),
      m_dotSize(kMicrometresPerInch / settings.printingResolution) {
    for (const SettingsBox box : kSettingsBoxes) showValue(box);
}

const std::string& SettingsForm::text(SettingsBox box) const {
    return m_texts[indexOf(box)];
}

std::string& SettingsForm::shown(SettingsBox box) {
    return m_texts[indexOf(box)];
}

std::string SettingsForm::valueText(SettingsBox box) const {
    switch (box) {
        case SettingsBox::DotsPerInch: return twoDecimals(m_settings.printingResolution);
        case SettingsBox::DotSize: return twoDecimals(m_dotSize);
        case SettingsBox::JpegQuality:
        case SettingsBox::CustomPrintWidth:
        case SettingsBox::CustomPrintHeight: return std::to_string(integerOf(m_settings, box));
        default: {
            const std::string& suffix = suffixOf(m_settings, box);
            // The box shows a stored suffix without its padding: "_Opt " shows as "_Opt".
            return suffix.substr(0, trimmedLength(suffix));
        }
    }
}

void SettingsForm::edited(SettingsBox box, std::string_view text) {
    // After accept() or cancel(), the widgets' reports change nothing.
    if (m_closed) return;
    if (box == SettingsBox::DotsPerInch || box == SettingsBox::DotSize) {
        editResolution(box, text);
        return;
    }
    if (isSuffixBox(box)) {
        // The length check counts leading blanks, so "    ab" (6) is refused though it holds two
        // characters. An accepted suffix is stored stripped and padded to 5, while the box keeps
        // the typed text.
        if (trimmedLengthWithin(0, static_cast<int>(kSuffixLength), readBox(text)) &&
            fitsInFileName(readBox(text))) {
            suffixOf(m_settings, box) =
                fitToField(withoutSurroundingBlanks(readBox(text)), kSuffixLength);
            shown(box) = text;
        } else {
            showValue(box);
        }
        return;
    }
    const int minimum = 1;
    // JPEG quality runs 1 to 100 and custom print width and height 1 to 999; the 3-character limit
    // of checkedInteger also caps them at 999.
    const int maximum = box == SettingsBox::JpegQuality ? 100 : 999;
    if (const std::optional<int> value = checkedInteger(text, minimum, maximum)) {
        integerOf(m_settings, box) = *value;
        shown(box) = text;
    } else {
        showValue(box);
    }
}

void SettingsForm::editResolution(SettingsBox box, std::string_view text) {
    const bool dotsPerInch = box == SettingsBox::DotsPerInch;
    if (m_focusMark != (dotsPerInch ? ResolutionFocus::DotsPerInch : ResolutionFocus::DotSize)) {
        // Not the box the user is in: its text is the program's, and it drives nothing.
        shown(box) = text;
        return;
    }
    const std::optional<double> value = checkedResolution(text);
    if (!value) {
        showValue(box);
        return;
    }
    shown(box) = text;
    if (dotsPerInch) {
        m_settings.printingResolution = *value;
        // Typing 300 dots per inch gives a dot size of 84.666…, stored in full and shown as
        // "84.67".
        m_dotSize = kMicrometresPerInch / *value;
        showValue(SettingsBox::DotSize);
    } else {
        m_dotSize = *value;
        m_settings.printingResolution = kMicrometresPerInch / *value;
        showValue(SettingsBox::DotsPerInch);
    }
}

void SettingsForm::focusEntered(SettingsBox box) {
    if (m_closed) return;
    // Remembered so that accept() can leave this box first. The focus mark, unlike m_focused,
    // belongs to the application and remains after the form.
    m_focused = box;
    if (box == SettingsBox::DotsPerInch) m_focusMark = ResolutionFocus::DotsPerInch;
    if (box == SettingsBox::DotSize) m_focusMark = ResolutionFocus::DotSize;
}

void SettingsForm::focusLeft(SettingsBox box) {
    if (m_closed) return;
    // Cleared only when the box left is the one remembered, so a report for another box keeps the
    // current one.
    if (m_focused == box) m_focused.reset();
    const auto setPair = [this](double dotsPerInch, double dotSize) {
        m_settings.printingResolution = dotsPerInch;
        m_dotSize = dotSize;
    };
    if (box != SettingsBox::DotSize) {
        // The dot size is checked first. Typing 20 dots per inch makes it 1270, above 846, so
        // leaving the box sets 30 and 846. A dot size of exactly 25.41 is reset to the same pair.
        const bool tooFine = m_dotSize <= kSmallestDotSize;
        const bool tooCoarse = m_dotSize > kLargestDotSize;
        if (tooFine) setPair(kHighestDotsPerInch, kSmallestDotSize);
        if (tooCoarse) setPair(kLowestDotsPerInch, kLargestDotSize);
        if (tooFine || tooCoarse) {
            showValue(SettingsBox::DotsPerInch);
            showValue(SettingsBox::DotSize);
            return;
        }
    }
    // A dot size of 10 makes 2540 dots per inch, so leaving the dot-size box sets 999.99 and
    // 25.41. Both boxes are rewritten even without a clamp, so a typed "300" becomes "300.00".
    if (box != SettingsBox::DotsPerInch) {
        if (m_settings.printingResolution < kLowestDotsPerInch)
            setPair(kLowestDotsPerInch, kLargestDotSize);
        else if (m_settings.printingResolution > kHighestDotsPerInch)
            setPair(kHighestDotsPerInch, kSmallestDotSize);
        showValue(SettingsBox::DotsPerInch);
        showValue(SettingsBox::DotSize);
    }
}

void SettingsForm::leaveFocusedBox() {
    if (m_focused) focusLeft(*m_focused);
}

void SettingsForm::matchClicked() {
    if (m_closed) return;
    // 1 becomes 0, and any other value becomes 1.
    m_settings.matchPrinterResolution = matchChecked() ? 0 : 1;
}

std::optional<MessageBoxRequest> SettingsForm::setToDefault() {
    if (m_closed) return std::nullopt;
    // Only the values the dialog edits are copied from the defaults; the stamp and window
    // placement of the settings stay as they are.
    const Configuration defaults;
    m_settings.jpegQuality = defaults.jpegQuality;
    m_settings.printingResolution = defaults.printingResolution;
    m_settings.saveSuffix = defaults.saveSuffix;
    m_settings.suffix3x5 = defaults.suffix3x5;
    m_settings.suffix4x6 = defaults.suffix4x6;
    m_settings.customPrintSuffix = defaults.customPrintSuffix;
    m_settings.customPrintWidth = defaults.customPrintWidth;
    m_settings.customPrintHeight = defaults.customPrintHeight;
    m_settings.matchPrinterResolution = defaults.matchPrinterResolution;
    m_dotSize = kMicrometresPerInch / defaults.printingResolution;
    for (const SettingsBox box : kSettingsBoxes) showValue(box);
    // The form stays open, and the m_fileWritten flag set by a successful write makes a later
    // cancel() write the opening values back.
    return writeFile();
}

std::optional<MessageBoxRequest> SettingsForm::accept() {
    if (m_closed) return std::nullopt;
    // Leaving the box first applies the resolution clamp to a value typed just before OK. Of the
    // resolutions, only the dots-per-inch box is read back below, since the dot size is not part
    // of the configuration.
    leaveFocusedBox();
    // A box whose first value cannot be read keeps the value it had.
    if (const auto value = parseReal(firstValue(text(SettingsBox::DotsPerInch))))
        m_settings.printingResolution = *value;
    for (const SettingsBox box :
         {SettingsBox::JpegQuality, SettingsBox::CustomPrintWidth, SettingsBox::CustomPrintHeight})
        if (const auto value = parseDigits(firstValue(text(box))))
            integerOf(m_settings, box) = *value;
    // The free-format read cuts a suffix at a blank, comma or slash: "_a,b", which edited()
    // accepts, is stored as "_a", and an empty box stores five blanks.
    for (const SettingsBox box : {SettingsBox::SaveSuffix, SettingsBox::Suffix3x5,
                                  SettingsBox::Suffix4x6, SettingsBox::CustomPrintSuffix})
        suffixOf(m_settings, box) = fitToField(firstValue(text(box)), kSuffixLength);
    // The form closes before the write, so it is closed even when the write fails and a message is
    // returned.
    m_closed = true;
    return writeFile();
}

std::optional<MessageBoxRequest> SettingsForm::cancel() {
    if (m_closed) return std::nullopt;
    m_closed = true;
    // Assigns into the program's own configuration object, so the opening values are live again at
    // once.
    m_settings = m_opened;
    m_dotSize = kMicrometresPerInch / m_settings.printingResolution;
    for (const SettingsBox box : kSettingsBoxes) showValue(box);
    // While the form is open, only a successful setToDefault() can have set the flag, since
    // accept() closes the form.
    if (!m_fileWritten) return std::nullopt;
    // Writes m_opened unchanged, with its stamp and window placement, unlike writeFile().
    const FileOutcome outcome = writeConfigurationFile(m_file, m_opened);
    if (outcome.ok()) return std::nullopt;
    return settingsNotSavedMessage(m_file, outcome);
}

std::optional<MessageBoxRequest> SettingsForm::writeFile() {
    // Works on a copy so that the stamp and default placement reach only the file, not the
    // program's settings.
    Configuration stored = m_settings;
    stored.stamp = kDataFileStamp;
    stored.placement = WindowPlacement();
    const FileOutcome outcome = writeConfigurationFile(m_file, stored);
    if (outcome.ok()) {
        m_fileWritten = true;
        return std::nullopt;
    }
    return settingsNotSavedMessage(m_file, outcome);
}

MessageBoxRequest settingsNotSavedMessage(const std::filesystem::path& file,
                                          const FileOutcome& outcome) {
    return {"The settings could not be saved in " + file.string() + ":\n" + outcome.error,
            "Settings", MessageButtons::Ok, MessageIcon::Warning, true};
}

}  // namespace orvantix::files
