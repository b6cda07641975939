#include "geometry/resize_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace orvantix::geometry {
namespace {

// Only this much of a field's text is read, and only the start of that is checked.
constexpr std::size_t kReadLength = 100;
constexpr std::size_t kCheckedLength = 25;
constexpr std::size_t kLongestSize = 5;
constexpr std::size_t kLongestPercent = 4;

std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The number a field holds, its thousands separators ignored; nothing unless it is a run of
// digits (surrounding blanks allowed) that fits an int.
std::optional<int> numberOf(std::string_view text) {
    std::string digits;
    for (char c : trimmedBlanks(text.substr(0, std::min(text.size(), kReadLength))))
        if (c != ',') digits.push_back(c);
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The field check: 1 to 5 characters (1 to 4 for a percent) among the first 25, blanks around
// them aside, holding a positive number. "00" is refused like "0": a size of no pixels is never
// taken.
std::optional<int> checkedValue(std::string_view text, bool percent) {
    const std::string_view read = text.substr(0, std::min(text.size(), kReadLength));
    const std::string_view checked =
        trimmedBlanks(read.substr(0, std::min(read.size(), kCheckedLength)));
    if (checked.empty() || checked.size() > (percent ? kLongestPercent : kLongestSize))
        return std::nullopt;
    const std::optional<int> value = numberOf(read);
    if (!value || *value == 0) return std::nullopt;
    return value;
}

// The nearest integer, halves away from zero; a linked size beyond any picture stops at the
// largest int, which no picture can have.
int nearestSize(double value) {
    return static_cast<int>(std::lround(std::min(value, double{std::numeric_limits<int>::max()})));
}

int upDownClamped(int value) {
    return std::clamp(value, ResizeForm::kUpDownMinimum, ResizeForm::kUpDownMaximum);
}

}  // namespace

PictureSize resizeTargetOfDialog(PictureSize current, const SizeChoice& choice,
                                 PictureSize dialogTarget) {
    if (static_cast<SizeMode>(choice.sizeMode) == SizeMode::ExactSize) return dialogTarget;
    return resizeTarget(current, choice);
}

ResizeForm::ResizeForm(PictureSize picture, const ResizeSettings& settings,
                       std::optional<ResizeField> activeField, StoreSettings store)
    : m_picture(picture), m_settings(settings), m_activeField(activeField),
      m_store(std::move(store)) {
    writeSizeField(ResizeField::Width, picture.width);
    writeSizeField(ResizeField::Height, picture.height);
    writeSizeField(ResizeField::WidthPercent, 100);
    writeSizeField(ResizeField::HeightPercent, 100);
    m_writtenWidth = picture.width;
    m_writtenHeight = picture.height;
    m_writtenPercent = 100;
    m_fields[index(ResizeField::Width)].lastValid = picture.width;
    m_fields[index(ResizeField::Height)].lastValid = picture.height;
    m_fields[index(ResizeField::WidthPercent)].lastValid = 100;
    m_fields[index(ResizeField::HeightPercent)].lastValid = 100;
    const SizeChoice& choice = settings.choice;
    for (auto [field, value] : {std::pair{ResizeField::CustomWidth, choice.customWidth},
                                std::pair{ResizeField::CustomHeight, choice.customHeight}}) {
        m_fields[index(field)].text = std::to_string(value);
        m_fields[index(field)].lastValid = value;
    }
    m_sliderPosition = std::clamp(settings.choice.percent, kSliderMinimum, kSliderMaximum);

    // The three modes are one choice: exactly one box is ticked, and each control is live only
    // in its own mode. A stored mode this dialog does not know is taken as the exact size.
    const int mode = settings.choice.sizeMode >= 0 && settings.choice.sizeMode <= 2 ? settings.choice.sizeMode : 0;
    m_settings.choice.sizeMode = mode;
    m_modeChecked[static_cast<std::size_t>(mode)] = true;
    applySizeModeControls(mode);
}

void ResizeForm::focusEntered(ResizeField field) {
    if (isSizeField(field)) m_activeField = field;
}

void ResizeForm::textEdited(ResizeField field, std::string_view text) {
    m_fields[index(field)].text = std::string(text);
    // A size field that is not the active one is being written by the form or its up-down;
    // checking it would link the fields back and forth.
    if (!isSizeField(field) || field == m_activeField) checkAndTake(field);
}

void ResizeForm::stepUpDown(ResizeField field, int steps) {
    if (!isSizeField(field) || !m_upDownsEnabled) return;
    // The buddy edit takes the focus when its arrows are clicked, unless it is disabled.
    if (m_sizeFieldsEnabled) m_activeField = field;
    Field& target = m_fields[index(field)];
    // The arrows start from what the field shows when that is a number they can hold.
    const std::optional<int> shown = numberOf(target.text);
    const bool usable = shown && *shown >= kUpDownMinimum && *shown <= kUpDownMaximum;
    const int from = usable ? *shown : target.position;
    const int to = upDownClamped(from + steps);
    if (to == from) return;
    target.position = to;
    target.text = withThousandsSeparators(to);
    if (field == m_activeField) checkAndTake(field);
}

void ResizeForm::sizeModeClicked(SizeMode mode) {
    const int modeNumber = static_cast<int>(mode);
    m_settings.choice.sizeMode = modeNumber;
    // A click on the ticked box leaves it ticked: there is always one mode.
    m_modeChecked = {};
    m_modeChecked[static_cast<std::size_t>(modeNumber)] = true;
    applySizeModeControls(modeNumber);
}

void ResizeForm::applySizeModeControls(int mode) {
    m_sizeFieldsEnabled = mode == 0;
    m_upDownsEnabled = mode == 0;
    m_radiosEnabled = mode == 1;
    m_customFieldsEnabled = mode == 1 && m_settings.choice.rectangleChoice == 4;
    m_sliderEnabled = mode == 2;
}

void ResizeForm::rectangleChosen(int choice) {
    m_settings.choice.rectangleChoice = choice;
    m_customFieldsEnabled = choice == 4;
}

void ResizeForm::methodChosen(int method) {
    m_settings.method = method;
    if (m_store) m_store(m_settings);
}

void ResizeForm::sliderMoved(int position) {
    // The slider cannot select 0 percent: it goes back to 1.
    m_settings.choice.percent = std::max(position, 1);
    m_sliderPosition = m_settings.choice.percent;
}

void ResizeForm::accept() {
    if (m_store) m_store(m_settings);
    switch (m_settings.choice.sizeMode) {
        case 0:
            m_target = {numberOf(text(ResizeField::Width)).value_or(0),
                        numberOf(text(ResizeField::Height)).value_or(0)};
            break;
        case 1:
        case 2:
            m_target = {1, 1};
            break;
        default:
            m_target = {};
            break;
    }
}

void ResizeForm::cancel() {
    if (m_store) m_store(m_settings);
    m_target = {};
}

void ResizeForm::checkAndTake(ResizeField field) {
    Field& checked = m_fields[index(field)];
    const bool percent = field == ResizeField::WidthPercent || field == ResizeField::HeightPercent;
    if (const std::optional<int> value = checkedValue(checked.text, percent)) {
        checked.lastValid = *value;
    } else {
        // The restored text is itself a change of the field, and it is valid.
        checked.text = std::to_string(checked.lastValid);
    }
    switch (field) {
        case ResizeField::CustomWidth: m_settings.choice.customWidth = checked.lastValid; break;
        case ResizeField::CustomHeight: m_settings.choice.customHeight = checked.lastValid; break;
        default: linkAspect(field, checked.lastValid); break;
    }
}

void ResizeForm::linkAspect(ResizeField changed, int value) {
    const auto w0 = static_cast<double>(m_picture.width);
    const auto h0 = static_cast<double>(m_picture.height);
    int width = 0;
    int height = 0;
    int percent = value;
    switch (changed) {
        case ResizeField::Width:
            width = value;
            height = nearestSize(value * h0 / w0);
            percent = static_cast<int>(std::int64_t{value} * 100 / m_picture.width);
            break;
        case ResizeField::Height:
            width = nearestSize(value * w0 / h0);
            height = value;
            percent = static_cast<int>(std::int64_t{value} * 100 / m_picture.height);
            break;
        default:
            width = nearestSize(w0 * value / 100);
            height = nearestSize(h0 * value / 100);
            break;
    }
    // The field being typed in already shows its value; writing it again would move the caret.
    const auto rewrite = [&](ResizeField field, int newValue, int& written) {
        if (newValue == written) return;
        if (field != changed) writeSizeField(field, newValue);
        written = newValue;
    };
    rewrite(ResizeField::Width, width, m_writtenWidth);
    rewrite(ResizeField::Height, height, m_writtenHeight);
    if (percent != m_writtenPercent) {
        for (ResizeField field : {ResizeField::WidthPercent, ResizeField::HeightPercent})
            if (field != changed) writeSizeField(field, percent);
        m_writtenPercent = percent;
    }
}

void ResizeForm::writeSizeField(ResizeField field, int value) {
    Field& written = m_fields[index(field)];
    written.position = upDownClamped(value);
    written.text = withThousandsSeparators(value);
}

bool ResizeForm::acceptsTyping(std::string_view before, std::string_view after) {
    if (!std::all_of(after.begin(), after.end(),
                     [](char c) { return c == ',' || (c >= '0' && c <= '9'); }))
        return false;
    return std::count(after.begin(), after.end(), ',') <=
           std::count(before.begin(), before.end(), ',');
}

std::string ResizeForm::withThousandsSeparators(int value) {
    const std::string digits = std::to_string(value);
    const std::size_t firstDigit = value < 0 ? 1 : 0;
    std::string separated = digits.substr(0, firstDigit);
    for (std::size_t at = firstDigit; at < digits.size(); ++at) {
        if (at > firstDigit && (digits.size() - at) % 3 == 0) separated.push_back(',');
        separated.push_back(digits[at]);
    }
    return separated;
}

}  // namespace orvantix::geometry
