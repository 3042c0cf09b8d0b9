// The conversion tables of the core, each checked entry by entry with its default.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/core_error.h"

namespace {

// Checks five status conversions of the core from tables: a test walks rows of input and expected
// output and prints the input on failure, which names the broken entry. Besides the mapped codes
// the rows hold strays such as -1 or 99, which pin what an unlisted code becomes. Rows are
// compared with EXPECT_EQ, so one wrong entry does not hide the ones after it. Input and output
// types are separate because the first three conversions turn signed statuses into unsigned core
// codes, while the last two stay signed.
template <typename In, typename Out>
struct Row {
    In in;
    Out out;
};

TEST(CoreErrorTables, TicketLibraryCodes) {
    const Row<int, std::uint32_t> rows[] = {
        {0, 0}, {1, 15}, {2, 2}, {3, 0}, {4, 15}, {5, 15}, {-1, 15}, {99, 15},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ConvertTktLibErrToCoreErr(row.in), row.out) << row.in;
    }
}

TEST(CoreErrorTables, GlueCodes) {
    const Row<std::int32_t, std::uint32_t> rows[] = {
        {0, 0},    {15851, 2}, {15831, 3},  {15832, 4},  {4150, 5},  {4157, 6}, {4112, 7},
        {4156, 8}, {4131, 9},  {15834, 10}, {15850, 11}, {4203, 13}, {-1, 12},  {1, 12},
        {12, 12},  {4097, 12}, {4128, 12},  {15852, 12}, {107, 12},  {54, 12},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ConvertGlueErrToCoreErr(row.in), row.out) << row.in;
    }
}

// The channel table is narrower than the glue table: 15831 and 15851 become 3 and 2 there but fall
// to 12 here.
TEST(CoreErrorTables, ChannelStatuses) {
    const Row<std::int32_t, std::uint32_t> rows[] = {
        {0, 0},     {4150, 5},   {4157, 6},   {4112, 7}, {4156, 8},
        {4131, 9},  {4203, 13},  {4204, 16},  {-1, 12},  {4128, 12},
        {4097, 12}, {15831, 12}, {15851, 12}, {60, 12},  {108, 12},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LocalConvertCaioErrToCoreErr(row.in), row.out) << row.in;
    }
}

TEST(CoreErrorTables, ProtocolStatusesByTheirLow16Bits) {
    const Row<std::int32_t, std::int32_t> rows[] = {
        {0, 0},           {1, 0},       {11, 0},      {12, 15834},  {13, 0}, {33, 0},
        {34, 34},         {36, 36},     {4156, 4156}, {0x10000, 0},  // only the low 16 bits count
        {0x1000C, 15834}, {0x20021, 0},                              // 33
        {0xFFFF, -1},                                                // widened with its sign
        {0x8000, -32768}, {-5, -5},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CheckQDXAErr(row.in), row.out) << row.in;
    }
}

// Only -1 and 4203 are rewritten in these rows; the other codes, 0 included, come back unchanged.
TEST(CoreErrorTables, ControlResults) {
    const Row<std::int32_t, std::int32_t> rows[] = {
        {-1, 23998},    {4203, 16001},  {0, 0},         {4156, 4156},
        {4150, 4150},   {15831, 15831}, {15832, 15832}, {15834, 15834},
        {15850, 15850}, {15851, 15851}, {5, 5},         {-2, -2},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ConvertGlueErrToControlErr(row.in), row.out) << row.in;
    }
}

}  // namespace
