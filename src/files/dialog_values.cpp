/*
 * Reads and writes the dialog values file as five line records. They hold, in order: the stamp
 * with the resize values, the batch size numbers with the conversion pattern, the manual balance
 * switches, the batch switches, and the batch prefix, suffix and subfolder name. Batch values are
 * spread over records 2, 4 and 5, so joinRecords assembles the file from separate builders. Two
 * forms are written: the values as held, and one whose batch part is all defaults written with
 * right-aligned texts. parseDialogValues reads the records back with the same widths and order.
 */
#include "files/dialog_values.h"

#include "files/fixed_columns.h"
#include "files/safe_replace.h"
#include "files/values_in_range.h"

#include <vector>

namespace orvantix::files {
namespace {

constexpr std::size_t kPatternWidth = 30;
constexpr std::size_t kAffixWidth = 10;
constexpr std::size_t kSubfolderWidth = 255;
// The parser refuses a text with fewer than five records, and records after the fifth are not
// read.
constexpr std::size_t kRecordCount = 5;

// Each width here must equal the one passed to readInteger for the same field in
// parseDialogValues.
std::string resizeRecord(int stamp, const ResizeDialogValues& r) {
    RecordWriter record;
    record.integer(stamp, 5).separator().integer(r.method, 1).separator();
    record.integer(r.sizeMode, 1).separator().integer(r.rectangleChoice, 1).separator();
    record.integer(r.customWidth, 5).separator().integer(r.customHeight, 5).separator();
    record.integer(r.percent, 3);
    return record.record();
}

// The numbers of record 2; the pattern follows in the caller's alignment.
RecordWriter batchSizeRecord(const BatchValues& b) {
    RecordWriter record;
    record.integer(b.method, 1).separator().integer(b.sizeMode, 1).separator();
    record.integer(b.rectangleChoice, 1).separator().integer(b.customWidth, 5).separator();
    record.integer(b.customHeight, 5).separator().integer(b.percent, 3).separator();
    // The record ends with a separator, so the caller's text call follows directly as the last
    // field.
    record.integer(b.destinationType, 1).separator();
    return record;
}

std::string balanceRecord(const ManualBalanceSwitches& s) {
    RecordWriter record;
    record.integer(s.blackAndWhite, 1).separator().integer(s.red, 1).separator();
    record.integer(s.green, 1).separator().integer(s.blue, 1).separator();
    record.integer(s.showAll, 1);
    return record.record();
}

std::string switchesRecord(const BatchValues& b) {
    RecordWriter record;
    record.integer(b.overwrite, 1).separator().integer(b.createSubfolder, 1).separator();
    record.integer(b.usePrefix, 1).separator().integer(b.useSuffix, 1);
    return record.record();
}

struct BatchRecords {
    std::string size;
    std::string names;
};

// The texts are written in their fixed widths and read back with their padding. The batch naming
// code trims that padding through batchText.
BatchRecords batchRecords(const BatchValues& b) {
    RecordWriter names;
    names.text(b.prefix, kAffixWidth).separator().text(b.suffix, kAffixWidth).separator();
    names.text(b.subfolderName, kSubfolderWidth);
    return {batchSizeRecord(b).text(b.convertToPattern, kPatternWidth).record(), names.record()};
}

// The defaults are written with rightAlignedText where batchRecords uses text. The default form
// differs only in this layout of the batch texts, not in the numbers.
BatchRecords defaultBatchRecords() {
    const BatchValues b;
    RecordWriter names;
    names.rightAlignedText(b.prefix, kAffixWidth).separator();
    names.rightAlignedText(b.suffix, kAffixWidth).separator();
    names.rightAlignedText(b.subfolderName, kSubfolderWidth);
    return {batchSizeRecord(b).rightAlignedText(b.convertToPattern, kPatternWidth).record(),
            names.record()};
}

// The switches come as their own argument so that the default form can pair values' resize and
// balance records with default batch switches and texts.
std::string joinRecords(const DialogValues& values, const BatchValues& switches,
                        const BatchRecords& batch) {
    return resizeRecord(values.stamp, values.resize) + "\n" + batch.size + "\n" +
           balanceRecord(values.balance) + "\n" + switchesRecord(switches) + "\n" + batch.names +
           "\n";
}

// The first field of a record passes false, because no separator comes before it.
int readInteger(RecordReader& record, std::size_t width, bool separatorBefore = true) {
    if (separatorBefore) record.separator();
    return static_cast<int>(record.integer(width));
}

}  // namespace

std::string formatDialogValues(const DialogValues& values) {
    return joinRecords(values, values.batch, batchRecords(values.batch));
}

// Keeps the stamp, resize and balance of `values`, but every batch value, switches included, is
// the default.
std::string formatDialogValuesWithDefaultBatch(const DialogValues& values) {
    return joinRecords(values, BatchValues{}, defaultBatchRecords());
}

std::optional<DialogValues> parseDialogValues(std::string_view text) {
    const std::vector<std::string_view> records = splitRecords(text);
    if (records.size() < kRecordCount) return std::nullopt;
    DialogValues v;
    try {
        RecordReader resize(records[0]);
        // The stamp is read here but not checked. The start-up loader compares it with
        // kDataFileStamp.
        v.stamp = readInteger(resize, 5, false);
        v.resize.method = readInteger(resize, 1);
        v.resize.sizeMode = readInteger(resize, 1);
        v.resize.rectangleChoice = readInteger(resize, 1);
        v.resize.customWidth = readInteger(resize, 5);
        v.resize.customHeight = readInteger(resize, 5);
        v.resize.percent = readInteger(resize, 3);

        RecordReader batch(records[1]);
        v.batch.method = readInteger(batch, 1, false);
        v.batch.sizeMode = readInteger(batch, 1);
        v.batch.rectangleChoice = readInteger(batch, 1);
        v.batch.customWidth = readInteger(batch, 5);
        v.batch.customHeight = readInteger(batch, 5);
        v.batch.percent = readInteger(batch, 3);
        v.batch.destinationType = readInteger(batch, 1);
        // The pattern follows the destination type after one more separator and fills the rest of
        // record 2.
        batch.separator();
        v.batch.convertToPattern = batch.text(kPatternWidth);

        RecordReader balance(records[2]);
        v.balance.blackAndWhite = readInteger(balance, 1, false);
        v.balance.red = readInteger(balance, 1);
        v.balance.green = readInteger(balance, 1);
        v.balance.blue = readInteger(balance, 1);
        v.balance.showAll = readInteger(balance, 1);

        RecordReader switches(records[3]);
        v.batch.overwrite = readInteger(switches, 1, false);
        v.batch.createSubfolder = readInteger(switches, 1);
        v.batch.usePrefix = readInteger(switches, 1);
        v.batch.useSuffix = readInteger(switches, 1);

        RecordReader names(records[4]);
        // Record 5 opens with a text, so no separator is read before it.
        v.batch.prefix = names.text(kAffixWidth);
        names.separator();
        v.batch.suffix = names.text(kAffixWidth);
        names.separator();
        v.batch.subfolderName = names.text(kSubfolderWidth);
    } catch (const DamagedRecord&) {
        return std::nullopt;
    }
    return v;
}

std::optional<DialogValues> readDialogValuesFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = readDataFile(file);
    // An empty file counts like a missing one and is never parsed.
    if (!text || text->empty()) return std::nullopt;
    const std::optional<DialogValues> stored = parseDialogValues(*text);
    if (!stored) return std::nullopt;
    return dialogValuesInRange(*stored);
}

FileOutcome writeDialogValuesFile(const std::filesystem::path& file, const DialogValues& values) {
    return replaceFileContents(file, formatDialogValues(values), Links::ReplaceTheName);
}

FileOutcome writeDialogValuesFileWithDefaultBatch(const std::filesystem::path& file,
                                                  const DialogValues& values) {
    return replaceFileContents(file, formatDialogValuesWithDefaultBatch(values), Links::ReplaceTheName);
}

DialogValues loadDialogValuesAtStartUp(const std::filesystem::path& file, FileOutcome* outcome) {
    if (outcome != nullptr) *outcome = FileOutcome::success();
    const std::optional<DialogValues> stored = readDialogValuesFile(file);
    if (stored && stored->stamp == kDataFileStamp) return *stored;
    // The defaults go through the same format and parse as a stored file. So the returned values
    // match what the next start-up reads back, padding included, even when the write fails. The
    // dereference relies on the default text always parsing.
    const std::string defaults = formatDialogValuesWithDefaultBatch(DialogValues{});
    const FileOutcome written = replaceFileContents(file, defaults, Links::ReplaceTheName);
    if (outcome != nullptr) *outcome = written;
    return *parseDialogValues(defaults);
}

}  // namespace orvantix::files
