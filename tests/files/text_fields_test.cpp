/*
 * Pins down the fixed-width text helpers and the common-dialog error messages. substring, left and
 * replace return text padded with blanks to a field length, and cut to it when longer; substring
 * and left also report a status of 0 or -1 through an out parameter. trimmedLength and
 * trimmedLengthWithin count only the blank character as blank. commonDialogError maps an error
 * code and an optional platform reason to a message box request, or to nothing for code 0.
 */
#include "files/common_dialog_error.h"
#include "files/text_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace orvantix::files {
namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }
// Pads the expected text to the field length, the form every helper returns.
std::string field(const std::string& text, std::size_t length = kShortFieldLength) {
    return text + blanks(length - text.size());
}

TEST(TextFieldsTest, TrimmedLengthCountsOnlyTheBlankAsBlank) {
    // Leading and trailing blanks are dropped before counting, while NUL and tab stay ordinary
    // characters.
    EXPECT_EQ(trimmedLength(""), 0u);
    EXPECT_EQ(trimmedLength("    "), 0u);
    EXPECT_EQ(trimmedLength("  5  "), 3u);
    EXPECT_EQ(trimmedLength(std::string("ab\0  ", 5)), 3u);  // a NUL is an ordinary character
    EXPECT_EQ(trimmedLength("ab\t "), 3u);
}

TEST(TextFieldsTest, SubstringAndLeftFollowTheirStatusRules) {
    struct Case {
        const char* name;
        std::string text;
        int start;  // 0 marks a LEFT case
        int count;
        std::string expected;
        int status;
    };
    // Start is 1-based and counts leading blanks. A start past the trimmed text gives status -1,
    // and a count of 0 or less gives an empty field with status 0. left gives -1 when the count
    // exceeds the trimmed length, so "abc   " with count 4 fails just like "abc".
    const Case cases[] = {
        {"part beyond the end reads blanks", "abc", 2, 5, "bc", 0},
        {"start after the text", "abc", 4, 1, "", -1},
        {"start on an all-blank field", blanks(10), 1, 3, "", -1},
        {"count 0", "abc", 1, 0, "", 0},
        {"negative count", "abc", 1, -4, "", 0},
        {"start counts leading blanks", "  abc", 3, 2, "ab", 0},
        {"left exact", "abc", 0, 3, "abc", 0},
        {"left beyond the text", "abc", 0, 4, "", -1},
        {"left beyond the text with blanks after it", "abc   ", 0, 4, "", -1},
        {"left negative count", "abc", 0, -1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is preset to 99, so a call that leaves it untouched is caught.
        int status = 99;
        const std::string result = c.start == 0 ? left(c.text, c.count, status)
                                                : substring(c.text, c.start, c.count, status);
        EXPECT_EQ(result, field(c.expected));
        EXPECT_EQ(status, c.status);
    }
}

TEST(TextFieldsTest, SubstringResultIsCutToItsField) {
    int status = 1;
    const std::string longText(40000, 'x');
    // A count far beyond the field still yields exactly kShortFieldLength characters.
    // substringOfLongText below gives kLongFieldLength.
    EXPECT_EQ(substring(longText, 1, 1000, status), std::string(kShortFieldLength, 'x'));
    const std::string selection = substringOfLongText(longText, 2, 35000, status);
    EXPECT_EQ(selection, std::string(kLongFieldLength, 'x'));
    EXPECT_EQ(status, 0);
    // The edit-box idiom: a control text with its NUL and garbage behind it, cut to its count.
    EXPECT_EQ(substringOfLongText(std::string("a.jpg\0zz", 8), 1, 5, status),
              field("a.jpg", kLongFieldLength));
}

TEST(TextFieldsTest, ReplaceRemovesCommasAndTheBlanksBesideThem) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // A comma is removed together with the blanks on either side, so " 1 , 200 " gives "1200". A
    // blank not beside a comma, as in "12 34", stays.
    const Case cases[] = {
        {"1,200", "1200"}, {" 1 , 200 ", "1200"}, {"600,", "600"},  {",5", "5"},
        {",", ""},         {"1,2,3", "123"},      {"12 34", "12 34"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(replace(c.text, ',', ""), field(c.expected));
    }
}

TEST(TextFieldsTest, ReplaceWorksOnTheFirstHundredCharacters) {
    // Leading blanks are not counted, so the first hundred characters are the 99 nines and the
    // first comma.
    const std::string text = "  " + std::string(99, '9') + ",1,2";
    // Cut to 100 characters before replacing: "9...9," loses its comma and the rest.
    EXPECT_EQ(replace(text, ',', ""), field(std::string(99, '9')));
    // The optional fourth argument sets the field length, here 5.
    EXPECT_EQ(replace("1,2", ',', "x", 5), "1x2  ");
}

TEST(TextFieldsTest, ReplaceRefusesAReplacementThatWouldLoopForever) {
    // A replacement that contains the target again, or removing the blank itself, is refused with
    // an exception.
    EXPECT_THROW(replace("1,2", ',', ",,"), std::invalid_argument);
    EXPECT_THROW(replace("1 2", ' ', ""), std::invalid_argument);
}

TEST(TextFieldsTest, TrimmedLengthWithinChecksTheTrimmedLength) {
    // The range is inclusive and applies to the trimmed length: "  5" plus blanks has length 1. An
    // all-blank field passes only when the minimum is 0.
    EXPECT_TRUE(trimmedLengthWithin(1, 3, "  5" + blanks(97)));
    EXPECT_TRUE(trimmedLengthWithin(1, 3, "5" + blanks(99)));
    EXPECT_FALSE(trimmedLengthWithin(1, 3, blanks(100)));
    EXPECT_TRUE(trimmedLengthWithin(0, 5, blanks(100)));
    EXPECT_FALSE(trimmedLengthWithin(1, 5, "123456"));
}

TEST(CommonDialogErrorTest, CancelShowsNothingAndErrorsShowTheirText) {
    // Code 0 stands for a dialog closed without error, so it gives no message.
    EXPECT_FALSE(commonDialogError(0).has_value());
    const auto invalidName = commonDialogError(12290);
    ASSERT_TRUE(invalidName.has_value());
    EXPECT_EQ(invalidName->text, "A filename is invalid.");
    EXPECT_EQ(invalidName->caption, "Cannot Open This Dialog");
    EXPECT_EQ(invalidName->icon, MessageIcon::Warning);
    EXPECT_EQ(invalidName->buttons, MessageButtons::Ok);
    EXPECT_FALSE(invalidName->owned);

    EXPECT_EQ(commonDialogError(0x3003)->text,
              "The buffer for a filename is too small. (This buffer is pointed to by the "
              "lpstrFile member of the structure for a common dialog box.)");
    EXPECT_EQ(commonDialogError(11)->text.back(), 'n');  // the hook text has no full stop
    // Codes with no text of their own, here 12 and -3, fall back to the generic text.
    EXPECT_EQ(commonDialogError(12)->text, "Unknown error number");
    EXPECT_EQ(commonDialogError(-3)->text, "Unknown error number");
}

// The platform's reason for a failure is never dropped: it follows the code's text, and stands
// alone where the code has no text ("Unknown error number" said nothing about what happened).
TEST(CommonDialogErrorTest, ThePlatformsReasonIsPartOfTheMessage) {
    const std::string reason = "The dialog reported a file type that is not one of its own.";
    const struct {
        int code;
        std::string reason;
        std::string text;
    } cases[] = {
        {0xFFFF, reason, reason},
        {12, reason, reason},
        {0xFFFF, "", "Unknown error number"},
        {12290, reason, "A filename is invalid.\n\n" + reason},
        {12290, "", "A filename is invalid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " / " + c.reason);
        // An unknown code shows the reason alone, and a known code puts the reason after its own
        // text and a blank line. An empty reason leaves the code's text unchanged.
        const auto box = commonDialogError(c.code, c.reason);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->caption, kCommonDialogErrorCaption);
    }
    EXPECT_FALSE(commonDialogError(0, reason).has_value());  // a cancelled dialog says nothing
}

}  // namespace
}  // namespace orvantix::files
