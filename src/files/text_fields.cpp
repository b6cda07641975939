/*
 * Helpers for blank-padded fixed-length text. trimmedLength() underlies every length check and
 * fitToField() cuts or pads each result, while substring(), substringOfLongText() and left() share
 * one routine and differ only in field length.
 */
#include "files/text_fields.h"

#include <algorithm>
#include <stdexcept>

namespace orvantix::files {
namespace {

std::string substringInField(std::string_view text, int start, int count, int& status,
                             std::size_t fieldLength) {
    status = 0;
    count = std::max(count, 0);
    // The start is measured against the trimmed length, so a position inside trailing blanks
    // counts as beyond the text: "abc  " with start 4 gives status -1.
    if (start < 1 || static_cast<std::size_t>(start) > trimmedLength(text)) {
        status = kBeyondText;
        return std::string(fieldLength, ' ');
    }
    const auto from = static_cast<std::size_t>(start) - 1;
    // substr stops at the end of the text and fitToField pads: "abc" from 2 for 5 gives "bc"
    // followed by 254 blanks.
    return fitToField(text.substr(from, static_cast<std::size_t>(count)), fieldLength);
}

}  // namespace

std::size_t trimmedLength(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : last + 1;
}

std::string withoutSurroundingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, trimmedLength(text) - first));
}

std::string fitToField(std::string_view text, std::size_t length) {
    std::string field(text.substr(0, length));
    field.resize(length, ' ');
    return field;
}

std::string substring(std::string_view text, int start, int count, int& status) {
    return substringInField(text, start, count, status, kShortFieldLength);
}

std::string substringOfLongText(std::string_view text, int start, int count, int& status) {
    return substringInField(text, start, count, status, kLongFieldLength);
}

std::string left(std::string_view text, int count, int& status) {
    status = 0;
    count = std::max(count, 0);
    // A count equal to the trimmed length is allowed, and a count of 0 gives an all-blank field
    // with status 0.
    if (static_cast<std::size_t>(count) > trimmedLength(text)) {
        status = kBeyondText;
        return std::string(kShortFieldLength, ' ');
    }
    return fitToField(text.substr(0, static_cast<std::size_t>(count)), kShortFieldLength);
}

std::string replace(std::string_view text, char target, std::string_view replacement,
                    std::size_t resultLength) {
    if (target == ' ' || replacement.find(target) != std::string_view::npos)
        throw std::invalid_argument("replace: the replacement must not bring the target back");
    std::string work = fitToField(withoutSurroundingBlanks(text), kReplaceWorkLength);
    const std::string middle = withoutSurroundingBlanks(replacement);
    // Each pass searches from the start and removes one target along with the blanks around it: "1
    // , 200" splits into "1" and "200", giving "1200". Using the trimmed length keeps the padding
    // out of the tail.
    for (std::size_t at = work.find(target); at != std::string::npos; at = work.find(target)) {
        const std::size_t length = trimmedLength(work);
        const std::string head = withoutSurroundingBlanks(std::string_view(work).substr(0, at));
        const std::string tail =
            withoutSurroundingBlanks(std::string_view(work).substr(at + 1, length - at - 1));
        // The joined text is cut to 100 again, so a replacement longer than one character can push
        // the end of the text out.
        work = fitToField(head + middle + tail, kReplaceWorkLength);
    }
    return fitToField(work, resultLength);
}

bool trimmedLengthWithin(int minimum, int maximum, std::string_view text) {
    // The comparison is done in long long, so a negative minimum works against the unsigned
    // length.
    const auto length = static_cast<long long>(trimmedLength(text));
    return minimum <= length && length <= maximum;
}

bool fitsInFileName(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || byte < 0x20 || byte == 0x7f;
    });
}

}  // namespace orvantix::files
