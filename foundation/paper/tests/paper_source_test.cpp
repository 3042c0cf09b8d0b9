// Paper source checks, menu keys, the source a medium can use and the feed menus of the shipped
// models and of a fixture model whose source order lists the 3 mm feed without the flag for it.
#include "paper/paper_source.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation_test_support.h"
#include "paper_models.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"

namespace {

using foundationtest::DriverRoot;
using foundationtest::Menu;
using foundationtest::MenuRow;
using foundationtest::OpenDatabase;

using papertest::kLargeFormatModel;
using papertest::kLegacy;
using papertest::kMediumFormatModel;
constexpr std::int32_t kTenSourcesNo3mmFlag = 13;  // fixture: medium format, flag unset

TEST(PaperSource, ChecksOfTheCodes) {
    struct Case {
        std::int32_t code;
        bool manual, manual3mm, roll;
    };
    // The checks compare whole codes and do not test bits: 128 | 512 is 640, which is neither a
    // manual feed nor a roll. The 3 mm feed 16 does not count as a manual feed either.
    const Case cases[] = {
        {0, false, false, false},         {1, false, false, false},    {2, false, false, false},
        {4, false, false, false},         {16, false, true, false},    {128, true, false, false},
        {256, false, false, true},        {512, false, false, true},   {1024, false, false, true},
        {2048, false, false, true},       {4096, false, false, false}, {8192, true, false, false},
        {128 | 512, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectManualFeed(c.code), c.manual) << c.code;
        EXPECT_EQ(SelectManualFeed3mm(c.code), c.manual3mm) << c.code;
        EXPECT_EQ(SelectRoll(c.code), c.roll) << c.code;
    }
}

struct KeyCase {
    std::int32_t model;
    std::int32_t code;
    const char* key;  // null: no menu item
};

// A refused source must return 0 and also set the key to null. The key starts as "untouched", and
// EXPECT_STREQ takes two null pointers as equal but fails for null against text, so a key left
// alone is caught.
void expectKeys(std::initializer_list<KeyCase> cases) {
    for (const auto& c : cases) {
        const char* key = "untouched";
        EXPECT_EQ(AddPaperSourceMenu(c.model, c.code, &key), c.key != nullptr ? 1 : 0)
            << c.model << "/" << c.code;
        EXPECT_STREQ(key, c.key) << c.model << "/" << c.code;
    }
}

TEST(PaperSourceMenuKeys, ShippedModels) {
    testsupport::ModelAtlasHost host(ATLAS_SHIPPED_SHELL);
    ASSERT_TRUE(host.ready());
    // The key for 128 and 8192 depends on the model: cut paper for the large-format and legacy
    // models, manual feed for the medium-format one. Of the four roll codes only 512 has a menu
    // item, though SelectRoll accepts 256, 1024 and 2048 too.
    expectKeys({
        {kLargeFormatModel, 1, "FEED_CASSETTE_AUTO"},
        {kLargeFormatModel, 2, "FEED_CASSETTE"},
        {kLargeFormatModel, 4, "FEED_CASSETTE_2"},
        {kLargeFormatModel, 16, nullptr},  // no 3 mm flag
        {kLargeFormatModel, 128, "FEED_CUTPAPER"},
        {kLargeFormatModel, 8192, "FEED_CUTPAPER"},
        {kLargeFormatModel, 512, "FEED_ROLLPAPER"},
        {kLargeFormatModel, 256, nullptr},
        {kLargeFormatModel, 1024, nullptr},
        {kLargeFormatModel, 2048, nullptr},
        {kLargeFormatModel, 0, nullptr},
        {kLegacy, 128, "FEED_CUTPAPER"},
        {kMediumFormatModel, 16, "FEED_MANUAL3MM"},
        {kMediumFormatModel, 128, "FEED_MANUAL"},
        {kMediumFormatModel, 8192, "FEED_MANUAL"},
    });
}

// A missing flag is stored as -1 cut to eight bits, which is 255. A plain test for non-zero would
// then offer the feed, so this pins the comparison with 1.
TEST(PaperSourceMenuKeys, ThreeMillimetreFeedNeedsTheFlagSetToOne) {
    testsupport::ModelAtlasHost host(ATLAS_FIXTURE_SHELL);
    ASSERT_TRUE(host.ready());
    // The fixture model lacks the flag (read as 255) and the format word (read as medium format).
    expectKeys({{kTenSourcesNo3mmFlag, 16, nullptr}, {kTenSourcesNo3mmFlag, 128, "FEED_MANUAL"}});
}

// The swap to another manual feed applies only when a manual feed was asked for. Medium 303 asked
// for 128 gives 8192, but asked for 512 it gives its default 16, although it takes 8192 as well.
TEST(ValidatePaperSource, RequestedSourceElseTheManualFeedTheMediumTakesElseItsDefault) {
    // Declared before the databases, so it is in place when they open and is destroyed after them.
    DriverRoot root;
    OpenDatabase sl7000("MDB_SL7000.mdb");
    OpenDatabase fixture("MDB_FOUNDATION.mdb");
    ASSERT_TRUE(sl7000.opened());
    ASSERT_TRUE(fixture.opened());
    struct Case {
        std::uint8_t* db;
        std::int16_t medium;
        std::uint16_t requested, expected;
    };
    // Medium 102 asked for 2 shows the last step: 2 is neither taken nor a manual feed, so the
    // answer is 16 and not the manual feed 128. Medium 101 asked for 128 has no manual feed to
    // swap to and falls through to 512.
    const Case cases[] = {
        // 303 takes 16 and 8192, its default 16.
        {fixture.data(), 303, 128, 8192},
        {fixture.data(), 303, 512, 16},
        {fixture.data(), 303, 8192, 8192},
        {fixture.data(), 303, 16, 16},
        // 102 takes 512, 128 and 16.
        {sl7000.data(), 102, 8192, 128},
        {sl7000.data(), 102, 512, 512},
        {sl7000.data(), 102, 2, 16},
        // 105 takes 128 and 8192, its default 128; 101 only 512.
        {sl7000.data(), 105, 8192, 8192},
        {sl7000.data(), 105, 512, 128},
        {sl7000.data(), 101, 128, 512},
        // An unknown medium has neither sources nor a default.
        {sl7000.data(), 999, 512, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validatePaperSource(c.db, c.medium, c.requested), c.expected)
            << c.medium << " asked for " << c.requested;
    }
}

// Members are built from top to bottom, so the driver root exists before the strings are loaded.
// The language is pinned to English because the tests compare the visible row titles.
class FeedList : public ::testing::Test {
  protected:
    DriverRoot root_;
    std::unique_ptr<cf::Bundle> strings_ = foundationtest::pluginStrings();
    testsupport::ScopedVariable language_{"LANGUAGE", "en"};
};

// A row appears only if the model's order lists the source and the medium takes it, and the
// model's order decides the sequence. Medium 103 takes 16, but the large-format order has no 16;
// the legacy order also lacks 8192, which leaves two rows.
TEST_F(FeedList, RowsFollowTheModelsOrderAndTheMediumsSources) {
    testsupport::ModelAtlasHost host(ATLAS_SHIPPED_SHELL);
    ASSERT_TRUE(host.ready());
    OpenDatabase sl7000("MDB_SL7000.mdb");
    OpenDatabase sl5000("MDB_SL5000.mdb");
    struct Case {
        std::int32_t model;
        std::uint8_t* db;
        std::int16_t medium;
        std::vector<MenuRow> rows;
    };
    const Case cases[] = {
        // Order 512, 128, 8192; medium 103 takes 16, 128, 512 and 8192.
        {kLargeFormatModel,
         sl7000.data(),
         103,
         {{"Roll Paper", 512, 0, 0, true},
          {"Cut Sheet", 128, 0, 0, true},
          {"Cut Sheet", 8192, 0, 0, true}}},
        // Order 512, 128.
        {kLegacy,
         sl7000.data(),
         103,
         {{"Roll Paper", 512, 0, 0, true}, {"Cut Sheet", 128, 0, 0, true}}},
        // Order 2, 1, 512, 16, 128, 8192; medium 204 takes 16, 128 and 512, medium 201 2 and 512.
        {kMediumFormatModel,
         sl5000.data(),
         204,
         {{"Roll Paper", 512, 0, 0, true},
          {"Manual Feed (3 mm)", 16, 0, 0, true},
          {"Manual Feed", 128, 0, 0, true}}},
        {kMediumFormatModel,
         sl5000.data(),
         201,
         {{"Cassette", 2, 0, 0, true}, {"Roll Paper", 512, 0, 0, true}}},
        // A medium the database does not know supports nothing.
        {kMediumFormatModel, sl5000.data(), 999, {}},
    };
    for (const auto& c : cases) {
        // A new menu for each case, so that the rows compared come from that call alone.
        Menu menu;
        // The return value is the number of rows offered, checked beside the rows themselves so
        // that the two cannot drift apart.
        EXPECT_EQ(ConstructFeedList(c.db, c.model, strings_.get(), c.medium, 0, menu.get()),
                  static_cast<std::int16_t>(c.rows.size()));
        EXPECT_EQ(menu.rows(), c.rows) << "model " << c.model << " medium " << c.medium;
    }
}

// Medium 103 takes 16 and the order lists it, so the flag is the only thing that keeps it out.
// That leaves 128, 512 and 8192, three rows.
TEST_F(FeedList, ThreeMillimetreFeedIsLeftOutWithoutTheFlag) {
    testsupport::ModelAtlasHost host(ATLAS_FIXTURE_SHELL);
    ASSERT_TRUE(host.ready());
    OpenDatabase sl7000("MDB_SL7000.mdb");
    // The fixture model's order holds twelve codes (16 among the first ten, 128 twice); the
    // record keeps the first ten, so 16 and 128 each come once.
    Menu menu;
    EXPECT_EQ(
        ConstructFeedList(sl7000.data(), kTenSourcesNo3mmFlag, strings_.get(), 103, 0, menu.get()),
        3);
    EXPECT_EQ(menu.rows(), (std::vector<MenuRow>{{"Manual Feed", 128, 0, 0, true},
                                                 {"Roll Paper", 512, 0, 0, true},
                                                 {"Manual Feed", 8192, 0, 0, true}}));
}

// Without a database neither the medium nor the model's order is consulted for the row: medium 101
// takes only 512 in the shipped database, yet the single row offered is 128.
TEST_F(FeedList, WithoutDatabaseOnlyTheManualFeedInTheUsersLanguage) {
    foundationtest::NoModelAtlas none;
    Menu english;
    EXPECT_EQ(ConstructFeedList(nullptr, kLargeFormatModel, strings_.get(), 101, 0, english.get()),
              1);
    EXPECT_EQ(english.rows(), (std::vector<MenuRow>{{"Manual Feed", 128, 0, 0, true}}));

    // Covers the fixture's "en" for the rest of the test. The strings object is the same as
    // before, so the language has to be looked up when the list is built and not when the bundle
    // was loaded.
    testsupport::ScopedVariable french("LANGUAGE", "fr");
    Menu menu;
    EXPECT_EQ(ConstructFeedList(nullptr, kLargeFormatModel, strings_.get(), 101, 0, menu.get()), 1);
    EXPECT_EQ(menu.rows(), (std::vector<MenuRow>{{"Alimentation manuelle", 128, 0, 0, true}}));

    // A bundle without the text shows the key.
    Menu keyOnly;
    ConstructFeedList(nullptr, kLargeFormatModel, nullptr, 101, 0, keyOnly.get());
    EXPECT_EQ(keyOnly.rows(), (std::vector<MenuRow>{{"FEED_MANUAL", 128, 0, 0, true}}));

    // With no menu to fill, the count is 0, although the same call with a menu reports one row.
    EXPECT_EQ(ConstructFeedList(nullptr, kLargeFormatModel, strings_.get(), 101, 0, nullptr), 0);
}

// Differs from the case without a database: here the medium's sources are known but the model's
// order is not, so the list stays empty and no manual feed is put in its place.
TEST_F(FeedList, WithoutModelInformationNoSourceIsOffered) {
    foundationtest::NoModelAtlas none;
    OpenDatabase sl7000("MDB_SL7000.mdb");
    Menu menu;
    EXPECT_EQ(
        ConstructFeedList(sl7000.data(), kLargeFormatModel, strings_.get(), 103, 0, menu.get()), 0);
    EXPECT_TRUE(menu.rows().empty());
}

}  // namespace
