#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvantix::files {

/// A record that cannot be read as its layout says (a letter in a number field, too few
/// free-format values).
class DamagedRecord : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Builds one fixed-column record field by field.
class RecordWriter {
public:
    /// An integer right-aligned in `width` columns; a value that does not fit gives `width`
    /// asterisks, which the reader refuses.
    RecordWriter& integer(long long value, std::size_t width);
    /// A real number in `width` columns with `decimals` decimals (300.00 for F6.2).
    RecordWriter& real(double value, std::size_t width, int decimals);
    /// A text in exactly `width` columns: cut, or padded with blanks on the right.
    RecordWriter& text(std::string_view value, std::size_t width);
    /// A text in exactly `width` columns: cut, or padded with blanks on the left. This is how
    /// a default constant shorter than its field is written.
    RecordWriter& rightAlignedText(std::string_view value, std::size_t width);
    /// One blank column between two fields.
    RecordWriter& separator();

    const std::string& record() const { return m_record; }

private:
    std::string m_record;
};

/// Reads one fixed-column record field by field. Columns beyond the end of a short record read
/// as blanks; a blank integer field reads as 0. Blanks inside a number are ignored.
class RecordReader {
public:
    explicit RecordReader(std::string_view record) : m_record(record) {}

    /// Throws DamagedRecord for anything but an optional sign and digits.
    long long integer(std::size_t width);
    /// A number with an optional point; without one the last `decimals` digits are decimals.
    double real(std::size_t width, int decimals);
    /// All `width` columns, blanks included.
    std::string text(std::size_t width);
    /// Skips the blank column between two fields.
    void separator();

private:
    std::string_view take(std::size_t width);

    std::string_view m_record;
    std::size_t m_column = 0;
};

/// The lines of a data file, without their line terminators (a carriage return before the
/// line feed is dropped too, so files written with either convention read alike).
std::vector<std::string_view> splitRecords(std::string_view contents);

}  // namespace orvantix::files
