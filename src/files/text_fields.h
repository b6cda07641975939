#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvantix::files {

/// Helpers for the program's fixed-length texts: a value padded on the right with blanks
/// (character 32) to its field length. Only the blank counts as blank: NUL and other control
/// characters are ordinary characters. Positions are 1-based.

/// Field length of the results of substring() and left().
inline constexpr std::size_t kShortFieldLength = 256;
/// Field length of the results of substringOfLongText() (the batch selection and list texts).
inline constexpr std::size_t kLongFieldLength = 33000;
/// Width of the work area of replace(): longer texts are cut to it before replacing.
inline constexpr std::size_t kReplaceWorkLength = 100;

/// Status of substring() and left() when the requested part lies beyond the text.
inline constexpr int kBeyondText = -1;

/// The position of the last character that is not a blank; 0 for an all-blank or empty text.
std::size_t trimmedLength(std::string_view text);

/// The text without leading and trailing blanks.
std::string withoutSurroundingBlanks(std::string_view text);

/// The text cut or padded on the right with blanks to exactly `length` characters.
std::string fitToField(std::string_view text, std::size_t length);

/// `count` characters of `text` from position `start` (at least 1), positions beyond the end
/// reading as blanks, in a 256-character field. A negative count is taken as 0. When `start`
/// lies beyond the trimmed length, the field is all blank and `status` is -1; otherwise
/// `status` is 0 (also for a count of 0, which gives an all-blank field).
std::string substring(std::string_view text, int start, int count, int& status);

/// substring() for long texts, with a 33000-character result field.
std::string substringOfLongText(std::string_view text, int start, int count, int& status);

/// The first `count` characters of `text` in a 256-character field. A negative count is taken
/// as 0; a count beyond the trimmed length gives an all-blank field and `status` -1, else 0.
std::string left(std::string_view text, int count, int& status);

/// Removes every `target` from `text` and puts `replacement` in its place; the blanks next to
/// each removed target disappear with it ("1 , 200" gives "1200"). The text, without its
/// surrounding blanks, is first cut to 100 characters; the result is blank-padded to
/// `resultLength`. Throws std::invalid_argument when `target` is a blank or `replacement`
/// contains it: the search would find its own output again forever.
std::string replace(std::string_view text, char target, std::string_view replacement,
                    std::size_t resultLength = kShortFieldLength);

/// True when minimum <= trimmed length of `text` <= maximum: the length check of the dialogs'
/// edit boxes.
bool trimmedLengthWithin(int minimum, int maximum, std::string_view text);

/// True when `text` can become part of a file name: no folder separator (it would lead into
/// another folder) and no control character (a name no one could type again).
bool fitsInFileName(std::string_view text);

}  // namespace orvantix::files
