/*
 * Reads and writes the configuration file. Its first line is one fixed-column record of numbers
 * and suffix texts, and its second part holds eleven placement integers separated by blanks.
 * formatConfiguration and parseConfiguration mirror each other field by field through RecordWriter
 * and RecordReader, so widths and order must change in both together. readConfigurationFile adds
 * the file read and configurationInRange. loadConfigurationAtStartUp replaces the file with
 * defaults whenever that read fails or the stamp differs.
 */
#include "files/configuration.h"

#include "files/fixed_columns.h"
#include "files/safe_replace.h"
#include "files/values_in_range.h"

#include <sstream>

namespace orvantix::files {
namespace {

// Every suffix field is five columns wide. A suffix read back keeps its padding blanks, as in the
// default "_Opt ".
constexpr std::size_t kSuffixWidth = 5;

// The order of these eleven values must match the pointer list in parsePlacement, or a saved
// placement would read back with its fields swapped.
std::string formatPlacement(const WindowPlacement& p) {
    std::ostringstream line;
    line << p.showCommand << ' ' << p.length << ' ' << p.flags << ' ' << p.minimizedX << ' '
         << p.minimizedY << ' ' << p.maximizedX << ' ' << p.maximizedY << ' ' << p.normalLeft
         << ' ' << p.normalTop << ' ' << p.normalRight << ' ' << p.normalBottom;
    return line.str();
}

// Each of the eleven words must be a whole integer. A word such as "12x" leaves `used` short of
// its length and is refused, and a word outside int makes stoi throw, which is caught. Words after
// the eleventh are not read.
std::optional<WindowPlacement> parsePlacement(std::string_view text) {
    std::istringstream stream{std::string(text)};
    WindowPlacement p;
    for (int* value : {&p.showCommand, &p.length, &p.flags, &p.minimizedX, &p.minimizedY,
                       &p.maximizedX, &p.maximizedY, &p.normalLeft, &p.normalTop, &p.normalRight,
                       &p.normalBottom}) {
        std::string word;
        // The stream skips any blanks and line breaks between words. Running out before the
        // eleventh word means the placement is damaged.
        if (!(stream >> word)) return std::nullopt;
        std::size_t used = 0;
        try {
            *value = std::stoi(word, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (used != word.size()) return std::nullopt;
    }
    return p;
}

}  // namespace

DerivedSettings deriveSettings(const Configuration& configuration) {
    // For example, 300 dots per inch gives 25400 / 300, about 84.67 micrometres per dot. Only a
    // stored 1 turns the match switch on.
    return {25400.0 / configuration.printingResolution, configuration.matchPrinterResolution == 1};
}

std::string formatConfiguration(const Configuration& c) {
    RecordWriter record;
    // The widths here must equal those read in parseConfiguration, in the same order.
    record.integer(c.stamp, 5).separator().integer(c.jpegQuality, 3).separator();
    record.real(c.printingResolution, 6, 2).separator();
    record.text(c.saveSuffix, kSuffixWidth).separator().text(c.suffix3x5, kSuffixWidth).separator();
    record.text(c.suffix4x6, kSuffixWidth).separator();
    record.text(c.customPrintSuffix, kSuffixWidth).separator();
    record.integer(c.matchPrinterResolution, 3).separator();
    record.integer(c.customPrintWidth, 3).separator().integer(c.customPrintHeight, 3);
    return record.record() + "\n" + formatPlacement(c.placement) + "\n";
}

std::optional<Configuration> parseConfiguration(std::string_view text) {
    // Only the text up to the first line feed is record 1, and everything after it is the
    // placement.
    const std::size_t end = text.find('\n');
    std::string_view first = text.substr(0, end);
    // A carriage return before the line feed is dropped, so a file with CR LF line endings still
    // reads.
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    Configuration c;
    try {
        RecordReader record(first);
        c.stamp = static_cast<int>(record.integer(5));
        record.separator();
        c.jpegQuality = static_cast<int>(record.integer(3));
        record.separator();
        c.printingResolution = record.real(6, 2);
        record.separator();
        c.saveSuffix = record.text(kSuffixWidth);
        record.separator();
        c.suffix3x5 = record.text(kSuffixWidth);
        record.separator();
        c.suffix4x6 = record.text(kSuffixWidth);
        record.separator();
        c.customPrintSuffix = record.text(kSuffixWidth);
        record.separator();
        c.matchPrinterResolution = static_cast<int>(record.integer(3));
        record.separator();
        c.customPrintWidth = static_cast<int>(record.integer(3));
        record.separator();
        c.customPrintHeight = static_cast<int>(record.integer(3));
    } catch (const DamagedRecord&) {
        return std::nullopt;
    }
    // A file with a good record but no line feed is still refused, because the placement is
    // required.
    if (end == std::string_view::npos) return std::nullopt;
    const std::optional<WindowPlacement> placement = parsePlacement(text.substr(end + 1));
    if (!placement) return std::nullopt;
    c.placement = *placement;
    return c;
}

std::optional<Configuration> readConfigurationFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = readDataFile(file);
    if (!text) return std::nullopt;
    const std::optional<Configuration> stored = parseConfiguration(*text);
    if (!stored) return std::nullopt;
    // Out-of-range values are replaced only in the returned copy, and the file on disk is left as
    // it is.
    return configurationInRange(*stored);
}

FileOutcome writeConfigurationFile(const std::filesystem::path& file,
                                   const Configuration& configuration) {
    return replaceFileContents(file, formatConfiguration(configuration), Links::ReplaceTheName);
}

Configuration loadConfigurationAtStartUp(const std::filesystem::path& file, FileOutcome* outcome) {
    // Success is set first, so that when the stored file is good and nothing is written, the
    // caller still sees an outcome.
    if (outcome != nullptr) *outcome = FileOutcome::success();
    const std::optional<Configuration> stored = readConfigurationFile(file);
    // A readable file with another stamp is treated like a damaged one and rewritten.
    if (stored && stored->stamp == kDataFileStamp) return *stored;
    const Configuration defaults;
    const FileOutcome written = writeConfigurationFile(file, defaults);
    // The result of the write is only reported. The defaults are returned even when the write
    // failed.
    if (outcome != nullptr) *outcome = written;
    return defaults;
}

}  // namespace orvantix::files
