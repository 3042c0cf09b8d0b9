/*
 * Checks the table that gives an error code its alert's message key and style, and the function
 * that exchanges a printing error for a more exact code by the printer's status. The expected rows
 * are compared one by one and then by count, so that a changed, missing or added row is noticed.
 * Zero and codes without a row are tested apart, since zero gives no alert while the others give
 * the one for undefined errors.
 */
#include "dialogs/error_codes.h"

#include <gtest/gtest.h>

namespace {

using dialogs::ErrorAlertForCode;
using ui::AlertStyle;

struct Row {
    std::int64_t code;
    const char* key;
    AlertStyle style;
};

// Every code the alerts know, written out as numbers so that the named constants are checked too.
constexpr Row kRows[] = {
    {1001, "MESS_ERR_WRITE_FILE", AlertStyle::critical},
    {1003, "MESS_ERR_WRITE_FILE", AlertStyle::critical},
    {1009, "MESS_FILE_LOCK_ALERT", AlertStyle::critical},
    {1010, "MESS_FILE_LOCK_ALERT", AlertStyle::critical},
    {2000, "MESS_ERR_MEM_ALLOC", AlertStyle::critical},
    {0x10100, "MESS_CHECKPRINTER_ALERT", AlertStyle::informational},
    {0x40103, "MESS_ERR_MEM_ALLOC", AlertStyle::critical},
    {0x50104, "MESS_PRINT_CANCELED", AlertStyle::informational},
    {0x80107, "MESS_NONE_DRIVER_ALERT", AlertStyle::critical},
    {0x90108, "MESS_NOT_FIND_FILE", AlertStyle::critical},
    {0xD010C, "MESS_INPUTTEXT_LONG_ERR", AlertStyle::critical},
    {0x1A0119, "MESS_PRINTING_ERROR", AlertStyle::critical},
    {0x1D011C, "MESS_USER_MEDIA_SETTING_LIMIT", AlertStyle::critical},
    {0x1E011D, "MESS_USER_MEDIA_SETTING_CHANGE_ERROR", AlertStyle::critical},
    {0x1F011E, "MESS_USER_MEDIA_NAME_NOTHING", AlertStyle::critical},
    {0x210120, "MESS_SAME_MEDIA_NAME", AlertStyle::critical},
    {0x220121, "MESS_SAME_USER_MEDIA_NAME", AlertStyle::critical},
    {0x230122, "MESS_INVALID_VALUE", AlertStyle::critical},
    {0x290128, "MESS_ERR_NOT_DEFINE", AlertStyle::critical},
    {0x2F012E, "MESS_MSG_IMAGE_HEIGHT_OVER", AlertStyle::critical},
    {0x350134, "MESS_ERR_WRITE_FILE", AlertStyle::critical},
    {0x360135, "MESS_ERR_TONARA", AlertStyle::critical},
    {0x430142, "MESS_NOTFOUND_PROFILE_ALERT", AlertStyle::critical},
    {0x440143, "MESS_FILE_LOCK_ALERT", AlertStyle::critical},
    {0x450144, "MESS_ERR_JOB_READ", AlertStyle::critical},
    {0x450145, "MESS_ERR_JOB_ENTRY", AlertStyle::critical},
    {0x470146, "MESS_PRINTING_ERROR_OFFLINE", AlertStyle::critical},
    {0x480147, "MESS_PRINTING_ERROR_ANOTHERUSER", AlertStyle::critical},
    {0x490148, "MESS_PRINTING_ERROR_PRINTER", AlertStyle::critical},
    {0x4A0149, "MESS_PRINTING_ERROR_NO_ANSWER", AlertStyle::critical},
    {0x4B014A, "MESS_PRINTING_ERROR_CONNECTION_LOST", AlertStyle::critical},
    {0x4C014B, "MESS_PRINTING_ERROR_REFUSED", AlertStyle::critical},
    {0x4D014C, "MESS_PRINTING_ERROR_DISK_FULL", AlertStyle::critical},
    {0x4E014D, "MESS_SPOOLED_SENDER_CANNOT_RUN", AlertStyle::warning},
    {0x4F014E, "MESS_SPOOLED_SENDER_NO_ANSWER", AlertStyle::warning},
    {0x50014F, "MESS_SPOOLED_SENDER_UNREACHABLE", AlertStyle::warning},
    {0x510150, "MESS_SPOOLED_QUEUE_STOPPED", AlertStyle::warning},
    {0x520151, "MESS_SPOOL_FOLDER_REFUSED", AlertStyle::critical},
    {0x530152, "MESS_SPOOLED_JOB_DELETED", AlertStyle::informational},
    {0x540153, "MESS_SPOOL_FILE_FAILED", AlertStyle::critical},
};

TEST(ErrorAlertTable, EveryCodeHasItsKeyAndKind) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.code);
        const auto alert = ErrorAlertForCode(row.code);
        // The assertion leaves the test before an empty optional would be read below.
        ASSERT_TRUE(alert.has_value());
        EXPECT_STREQ(alert->messageKey, row.key);
        EXPECT_EQ(alert->style, row.style);
    }
    // And the table holds no row beyond these.
    EXPECT_EQ(dialogs::ErrorAlertTable().size(), std::size(kRows));
}

TEST(ErrorAlertTable, RegularCodesFollowTheirForm) {
    // The upper 16 bits hold n and the lower ones 0xFF + n: for 4 that is 0x4 and 0x103, together
    // 0x40103.
    EXPECT_EQ(dialogs::PlugInErrorCode(4), 0x40103);
    EXPECT_EQ(dialogs::PlugInErrorCode(9), 0x90108);
    EXPECT_EQ(dialogs::kErrJobEntry, 0x450145);
    // The job entry code breaks the form. Its upper half is that of 69 (0x45) and its lower half
    // that of 70 (0x145), whereas the regular code of 70 is 0x460145. It therefore has to stay a
    // constant of its own.
    EXPECT_NE(dialogs::kErrJobEntry, dialogs::PlugInErrorCode(70));
}

// Zero must give an empty optional and not the alert for undefined errors, or a successful result
// would bring up an alert.
TEST(ErrorAlertTable, ZeroShowsNothing) {
    EXPECT_FALSE(ErrorAlertForCode(0).has_value());
}

// Each code catches a particular wrong lookup. 1002 lies between two known codes and would match a
// range test; −0x50104 would match if the sign were dropped. The last has 0x50104 in its low 32
// bits, so a lookup that narrowed the code would report a cancelled print. The casts give the list
// a single element type, which the loop needs.
TEST(ErrorAlertTable, CodesTheTableLacksAreUndefinedAndCritical) {
    // The regular code of n = 6, negatives, a neighbour of a plain code, a code past 32 bits.
    for (const std::int64_t code :
         {std::int64_t{dialogs::PlugInErrorCode(6)}, std::int64_t{-1}, std::int64_t{-0x50104},
          std::int64_t{1002}, std::int64_t{0x50104} + (std::int64_t{1} << 32)}) {
        SCOPED_TRACE(code);
        const auto alert = ErrorAlertForCode(code);
        ASSERT_TRUE(alert.has_value());
        EXPECT_STREQ(alert->messageKey, "MESS_ERR_NOT_DEFINE");
        EXPECT_EQ(alert->style, AlertStyle::critical);
    }
}

// A printing error is told by what the printer was last reported doing; every other result, and
// a printing error with any other status, as it is.
TEST(ErrorAlertTable, APrintingErrorIsToldByThePrintersLastStatus) {
    struct Case {
        std::int64_t result;
        std::int32_t status;
        std::int64_t shown;
    };
    // Only 0x1A0119 is exchanged, and only for the statuses 3, 4 and 5, which lead to the offline,
    // other-user and printer alerts. Statuses 2 and 6 test both ends of that range. The rows with
    // another result and status 3 show that the result is looked at before the status, and that
    // success stays zero.
    const Case cases[] = {
        {0x1A0119, 3, 0x470146},
        {0x1A0119, 4, 0x480147},
        {0x1A0119, 5, 0x490148},
        {0x1A0119, 0, 0x1A0119},
        {0x1A0119, 1, 0x1A0119},
        {0x1A0119, 2, 0x1A0119},
        {0x1A0119, 6, 0x1A0119},
        {0x50104, 3, 0x50104},
        {0x10100, 3, 0x10100},
        {0x4A0149, 2, 0x4A0149},
        // The core's own account stands over the offline status a silent printer was shown with.
        {0x4A0149, 3, 0x4A0149},
        {0x4B014A, 3, 0x4B014A},
        {0, 3, 0},
    };
    for (const Case& c : cases) {
        // The trace names the result in hexadecimal, as the table above writes it, because a
        // failing case has no name of its own.
        SCOPED_TRACE(testing::Message() << std::hex << c.result << " after " << c.status);
        EXPECT_EQ(dialogs::PrintResultCode(c.result, c.status), c.shown);
    }
}

}  // namespace
