/*
 * Holds the Batch Processing dialog's state without widgets. Edits write straight into the shared
 * BatchValues, while m_texts mirrors what each box shows, indexed by the box's place in
 * kBatchBoxes. Each user action checks its input and either stores both the value and the typed
 * text or leaves both as they were. The save-option toggles keep Overwrite exclusive of the other
 * three. The chosen files are sorted and joined into the list text. accept checks the selection,
 * the save options and the subfolder name before it requests a run; accept, cancel and
 * setToDefault all write the values file and turn a failed write into a warning message.
 */
#include "files/batch_form.h"

#include "files/batch_naming.h"
#include "files/save_filters.h"
#include "files/text_fields.h"

#include <algorithm>
#include <cctype>

namespace orvantix::files {
namespace {

// Longest text each box accepts: width and height, prefix and suffix, subfolder name.
constexpr std::size_t kNumberLength = 5;
constexpr std::size_t kAffixLength = 10;
constexpr std::size_t kSubfolderLength = 255;

// All five enum values are in kBatchBoxes, so the index always falls inside m_texts.
std::size_t indexOf(BatchBox box) {
    return static_cast<std::size_t>(
        std::find(kBatchBoxes.begin(), kBatchBoxes.end(), box) - kBatchBoxes.begin());
}

bool isNumberBox(BatchBox box) {
    return box == BatchBox::CustomWidth || box == BatchBox::CustomHeight;
}

std::size_t longestText(BatchBox box) {
    if (isNumberBox(box)) return kNumberLength;
    return box == BatchBox::SubfolderName ? kSubfolderLength : kAffixLength;
}

// A width or height: digits once the commas are gone (thousands separators), not 0.
std::optional<int> sizeValue(std::string_view text) {
    const std::string digits = withoutSurroundingBlanks(replace(text, ',', ""));
    if (digits.empty()) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value == 0) return std::nullopt;
    return value;
}

std::string lowered(const std::string& text) {
    std::string result = text;
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Name order with letter case aside, as folders are listed; ties in byte order so the order
// never depends on how the files were picked.
bool comesBefore(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Example: "a.png" comes before "B.png"; "A.png" and "a.png" tie once lowered, and byte order
    // puts "A.png" first.
    const std::string la = lowered(a.string());
    const std::string lb = lowered(b.string());
    return la != lb ? la < lb : a.string() < b.string();
}

MessageBoxRequest dialogMessage(const char* text) {
    return {text, kBatchDialogCaption, MessageButtons::Ok, MessageIcon::None, true};
}

std::vector<std::string> sortedConvertEntries() {
    std::vector<std::string> entries;
    for (const SaveFilter& filter : saveFilters()) entries.push_back(filter.convertPattern);
    // A plain byte sort, so the list order does not follow the order of saveFilters().
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

BatchForm::BatchForm(DialogValues& values, std::filesystem::path valuesFile)
    : m_values(values), m_file(std::move(valuesFile)) {
    // Runs before showValues, writing into the shared values, so the boxes and checks open
    // consistent with each other.
    if (batch().overwrite == 1) {
        values.batch.createSubfolder = 0;
        values.batch.usePrefix = 0;
        values.batch.useSuffix = 0;
    }
    showValues();
}

std::span<const std::string> BatchForm::convertEntries() {
    // Built once, on the first call, and shared by every form.
    static const std::vector<std::string> entries = sortedConvertEntries();
    return entries;
}

const std::string& BatchForm::text(BatchBox box) const { return m_texts[indexOf(box)]; }

std::string& BatchForm::shown(BatchBox box) { return m_texts[indexOf(box)]; }

std::string BatchForm::valueText(BatchBox box) const {
    switch (box) {
        case BatchBox::CustomWidth: return std::to_string(batch().customWidth);
        case BatchBox::CustomHeight: return std::to_string(batch().customHeight);
        case BatchBox::SubfolderName: return withoutSurroundingBlanks(batch().subfolderName);
        case BatchBox::Prefix: return withoutSurroundingBlanks(batch().prefix);
        case BatchBox::Suffix: return withoutSurroundingBlanks(batch().suffix);
    }
    return {};
}

void BatchForm::showValues() {
    for (const BatchBox box : kBatchBoxes) shown(box) = valueText(box);
}

bool BatchForm::boxEnabled(BatchBox box) const {
    switch (box) {
        case BatchBox::CustomWidth:
        // The custom boxes are usable only in fit mode with preset 4 (custom) chosen.
        case BatchBox::CustomHeight: return fitChecked() && rectangleChoice() == 4;
        case BatchBox::SubfolderName: return saveOptionChecked(BatchSaveOption::CreateSubfolder);
        case BatchBox::Prefix: return saveOptionChecked(BatchSaveOption::UsePrefix);
        case BatchBox::Suffix: return saveOptionChecked(BatchSaveOption::UseSuffix);
    }
    return false;
}

bool BatchForm::saveOptionChecked(BatchSaveOption option) const {
    switch (option) {
        case BatchSaveOption::Overwrite: return batch().overwrite == 1;
        case BatchSaveOption::CreateSubfolder: return batch().createSubfolder == 1;
        case BatchSaveOption::UsePrefix: return batch().usePrefix == 1;
        case BatchSaveOption::UseSuffix: return batch().useSuffix == 1;
    }
    return false;
}

bool BatchForm::anySaveOption() const {
    return std::any_of(kBatchSaveOptions.begin(), kBatchSaveOptions.end(),
                       [this](BatchSaveOption option) { return saveOptionChecked(option); });
}

std::optional<std::size_t> BatchForm::convertSelection() const {
    const std::string pattern = withoutSurroundingBlanks(batch().convertToPattern);
    const std::span<const std::string> entries = convertEntries();
    // A linear search; a pattern missing from the list, as from a damaged values file, selects
    // nothing.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == pattern) return i;
    return std::nullopt;
}

void BatchForm::edited(BatchBox box, std::string_view text) {
    // Every box is length-checked first, with the number boxes limited to 5 characters and the
    // others by kind.
    const bool lengthFits = trimmedLengthWithin(1, static_cast<int>(longestText(box)), text);
    if (isNumberBox(box)) {
        const std::optional<int> value = lengthFits ? sizeValue(text) : std::nullopt;
        // A refused number leaves both the value and the shown text alone. An accepted one is
        // shown as typed ("1,200") but stored as 1200.
        if (value) {
            (box == BatchBox::CustomWidth ? values().customWidth : values().customHeight) = *value;
            shown(box) = std::string(text);
        }
        return;
    }
    // A refused name keeps the box's last accepted text and value.
    if (!lengthFits || !fitsInFileName(text)) return;
    // The value is stored trimmed, while the box keeps the text exactly as typed.
    const std::string stored = withoutSurroundingBlanks(text);
    switch (box) {
        case BatchBox::SubfolderName: values().subfolderName = stored; break;
        case BatchBox::Prefix: values().prefix = stored; break;
        case BatchBox::Suffix: values().suffix = stored; break;
        default: break;
    }
    shown(box) = std::string(text);
}

void BatchForm::saveOptionClicked(BatchSaveOption option) {
    BatchValues& v = values();
    if (option == BatchSaveOption::Overwrite) {
        // Turning overwrite on clears the other three; turning it off leaves them all off.
        v.overwrite = v.overwrite == 1 ? 0 : 1;
        if (v.overwrite == 1) {
            v.createSubfolder = 0;
            v.usePrefix = 0;
            v.useSuffix = 0;
        }
        return;
    }
    // Any option other than the first two selects the suffix flag.
    int& on = option == BatchSaveOption::CreateSubfolder ? v.createSubfolder
              : option == BatchSaveOption::UsePrefix     ? v.usePrefix
                                                         : v.useSuffix;
    on = on == 1 ? 0 : 1;
    // Turning an option off leaves overwrite as it was, so all four can end up off; accept refuses
    // that case.
    if (on == 1) v.overwrite = 0;
}

void BatchForm::fitClicked() { values().sizeMode = 1; }

void BatchForm::percentClicked() { values().sizeMode = 2; }

void BatchForm::presetChosen(int choice) {
    // Out-of-range choices are ignored and the previous preset stays.
    if (choice >= 1 && choice <= 4) values().rectangleChoice = choice;
}

void BatchForm::methodChosen(int method) {
    if (method == 1 || method == 2) values().method = method;
}

void BatchForm::keepTypeChosen() { values().destinationType = 0; }

void BatchForm::convertChosen() { values().destinationType = 1; }

void BatchForm::convertEntryChosen(std::size_t entry) {
    const std::span<const std::string> entries = convertEntries();
    if (entry < entries.size()) values().convertToPattern = entries[entry];
}

void BatchForm::sliderMoved(int position) {
    // The lower clamp is 1, not the slider's minimum of 0, so percent never becomes 0.
    values().percent = std::clamp(position, 1, kSliderMaximum);
}

void BatchForm::filesChosen(std::vector<std::filesystem::path> files) {
    // An empty choice keeps the previous selection; any other choice replaces it completely.
    if (files.empty()) return;
    std::sort(files.begin(), files.end(), comesBefore);
    std::string list;
    for (const std::filesystem::path& file : files) {
        if (!list.empty()) list += '\n';
        list += file.string();
    }
    m_selection = std::move(files);
    m_listText = std::move(list);
}

std::optional<MessageBoxRequest> BatchForm::notSaved(const FileOutcome& outcome) const {
    if (outcome.ok()) return std::nullopt;
    return MessageBoxRequest{"The Batch Processing settings could not be saved in " +
                                 m_file.string() + ":\n" + outcome.error,
                             kBatchDialogCaption, MessageButtons::Ok,
                             MessageIcon::Warning, true};
}

std::optional<MessageBoxRequest> BatchForm::setToDefault() {
    // Resets only the batch record; the other records of m_values are written back unchanged.
    values() = BatchValues{};
    showValues();
    return notSaved(writeDialogValuesFileWithDefaultBatch(m_file, m_values));
}

BatchForm::Closing BatchForm::accept() {
    if (m_selection.empty()) return {false, dialogMessage(kNoFilesSelectedText)};
    if (!anySaveOption()) return {false, dialogMessage(kNoSaveOptionText)};
    // The subfolder name is checked only when a subfolder is wanted and overwrite is off.
    if (saveOptionChecked(BatchSaveOption::CreateSubfolder) &&
        !saveOptionChecked(BatchSaveOption::Overwrite) && !isSubfolderName(batch().subfolderName))
        return {false, dialogMessage(kSubfolderOutsideText)};
    // Set before the write, so a values file that cannot be saved still closes the dialog with a
    // run requested.
    m_runRequested = true;
    return {true, notSaved(writeDialogValuesFile(m_file, m_values))};
}

BatchForm::Closing BatchForm::cancel() {
    // Clears any earlier request, so Cancel never leads to a run.
    m_runRequested = false;
    return {true, notSaved(writeDialogValuesFile(m_file, m_values))};
}

}  // namespace orvantix::files
