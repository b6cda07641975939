/*
 * Writes and reads fixed-column text records. RecordWriter appends fields of given widths to one
 * string. RecordReader walks a record with a column cursor that each field call moves by its
 * width, so reads must use the same order and widths as the writes. Numbers stand right-aligned
 * and ignore blanks when read back, while text fields keep every column. splitRecords cuts a
 * file's contents into the lines that RecordReader takes one at a time.
 */
#include "files/fixed_columns.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvantix::files {
namespace {

// The field without its blanks, which a fixed-column number may hold anywhere.
std::string withoutBlanks(std::string_view field) {
    // Blanks are dropped wherever they stand, so " 1 2" packs to "12".
    std::string packed;
    for (const char c : field)
        if (c != ' ') packed.push_back(c);
    return packed;
}

// True only when there is at least one digit and, if allowPoint, at most one point: "." and ""
// fail, and so does "1.2.3", at its second point.
bool isDigits(std::string_view text, bool allowPoint) {
    bool seenDigit = false;
    bool seenPoint = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else if (c == '.' && allowPoint && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    return seenDigit;
}

// Only one leading sign is removed, so "+-5" leaves "-5", which isDigits then refuses.
std::string_view withoutSign(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return text;
}

}  // namespace

RecordWriter& RecordWriter::integer(long long value, std::size_t width) {
    std::string digits = std::to_string(value);
    // The minus sign counts toward the width: -100 needs 4 columns, and 12345 in width 4 becomes
    // "****".
    if (digits.size() > width) digits.assign(width, '*');
    return rightAlignedText(digits, width);
}

RecordWriter& RecordWriter::real(double value, std::size_t width, int decimals) {
    char buffer[64];
    // The value is rounded to `decimals` places, so 299.999 with 2 gives "300.00"; infinities and
    // NaN give asterisks below.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string digits = buffer;
    if (digits.size() > width || !std::isfinite(value)) digits.assign(width, '*');
    return rightAlignedText(digits, width);
}

RecordWriter& RecordWriter::text(std::string_view value, std::size_t width) {
    // Longer text is cut, and shorter text is padded, so "ab" in width 4 gives "ab  ".
    std::string field(value.substr(0, width));
    field.resize(width, ' ');
    m_record += field;
    return *this;
}

RecordWriter& RecordWriter::rightAlignedText(std::string_view value, std::size_t width) {
    value = value.substr(0, width);
    // The value was cut to `width` just before, so this subtraction cannot wrap.
    m_record.append(width - value.size(), ' ');
    m_record += value;
    return *this;
}

RecordWriter& RecordWriter::separator() {
    m_record += ' ';
    return *this;
}

std::string_view RecordReader::take(std::size_t width) {
    // The start is clamped to the record's end, so a field past a short record reads empty.
    // m_column still advances, so later fields stay aligned.
    const std::size_t from = std::min(m_column, m_record.size());
    m_column += width;
    return m_record.substr(from, std::min(width, m_record.size() - from));
}

long long RecordReader::integer(std::size_t width) {
    const std::string packed = withoutBlanks(take(width));
    if (packed.empty()) return 0;
    if (!isDigits(withoutSign(packed), false)) throw DamagedRecord("not an integer: " + packed);
    errno = 0;
    // errno is cleared just before, so ERANGE here can only come from this call.
    const long long value = std::strtoll(packed.c_str(), nullptr, 10);
    if (errno == ERANGE) throw DamagedRecord("integer out of range: " + packed);
    return value;
}

double RecordReader::real(std::size_t width, int decimals) {
    const std::string packed = withoutBlanks(take(width));
    if (packed.empty()) return 0.0;
    if (!isDigits(withoutSign(packed), true)) throw DamagedRecord("not a number: " + packed);
    const double value = std::strtod(packed.c_str(), nullptr);
    if (packed.find('.') != std::string::npos) return value;
    // Without a point the last `decimals` digits are the fraction: "30000" with 2 decimals reads
    // 300.0, while "300.5" is read as written.
    return value / std::pow(10.0, decimals);
}

std::string RecordReader::text(std::size_t width) {
    std::string field(take(width));
    // Padding makes a field cut off by a short record read as full-width blanks.
    field.resize(width, ' ');
    return field;
}

void RecordReader::separator() { take(1); }

std::vector<std::string_view> splitRecords(std::string_view contents) {
    std::vector<std::string_view> records;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        records.push_back(line);
        // A last line without a line feed is kept. A final line feed adds no empty record, since
        // the loop ends on empty contents: "a\nb\n" gives two records, and "a\n\nb" gives three.
        if (end == std::string_view::npos) break;
        contents.remove_prefix(end + 1);
    }
    return records;
}

}  // namespace orvantix::files
