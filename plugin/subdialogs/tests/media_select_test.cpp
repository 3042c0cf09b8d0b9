// The borderless medium dialog through the scripted port, over the real media databases and the
// shipped model-information bundle: only borderless media listed, in database order and the
// first one selected, the medium OK takes, and OK without a medium answered as Cancel.
#include "subdialogs/media_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation_test_support.h"
#include "mediadb/media_db.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kMediaSelect;
using Names = std::vector<std::string>;
using subdialogs_test::kMainWindow;

constexpr const char* kDialog = kMediaSelect::kLayout;
constexpr std::int32_t kRegionEnglish = 0;
constexpr std::int32_t kRegionJapan = 14;
/// An ink system that no medium of the shipped databases is made for.
constexpr std::uint32_t kUnusedInkSystem = 4;
// Passed with kUnusedInkSystem to OpenMediaDB2, so that the database opened for the empty-list
// case offers the dialog no medium.
constexpr std::uint16_t kInkFilterMode = 2;

// Deliberately smaller than the 64x64 icon view and not square, so centring gives a different
// offset on each axis. Four bytes per pixel make 32 * 24 * 4 = 3072 bytes, all 0xC0.
ui::RgbaImage cautionIcon() {
    ui::RgbaImage icon;
    icon.width = 32;
    icon.height = 24;
    icon.pixels.assign(static_cast<std::size_t>(icon.width * icon.height) * 4, 0xC0);
    return icon;
}

// Holds the port, the databases and the resources that one dialog needs. A test builds its own
// kMediaSelect on `port`, calls run() with what the user does, then reads the dialog's getters
// together with `listed` and `selectedAtOpening`, which run() fills in.
class MediaSelect : public testing::Test {
  protected:
    MediaSelect() {
        port.layouts.insert(kDialog);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        // The main window is key before any dialog opens, so a test can check that it is key again
        // afterwards.
        port.key = kMainWindow;
        port.pictures["caution.tiff"] = cautionIcon();
        port.control(kDialog, kMediaSelect::kIconView).size = {64, 64};
    }
    // A fatal failure here keeps the test body from running, so the tests can use resources_
    // without checking it for null.
    void SetUp() override {
        ASSERT_TRUE(atlas_.ready());
        ASSERT_NE(resources_, nullptr);
    }

    /// Shows the dialog over `database` for `region`; the user acts while it runs, after the
    /// listed names and the selected row are noted. The dialog's answer.
    std::uint8_t run(kMediaSelect& dialog, std::uint8_t* database, std::function<void()> acts,
                     std::int32_t region = kRegionEnglish) {
        // The port calls this from inside show(), while the dialog is modal. The closure stays in
        // the port after run() returns, with references to the caller's locals if `acts` captured
        // any; the next run() replaces it.
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            port.runPosted();
            // Taken before `acts`, which may move the selection and ends the dialog.
            listed = names();
            selectedAtOpening = table().selectedRow;
            acts();
        };
        return dialog.show(strings, resources_.get(), region, database);
    }
    ScriptedPort::Control& table() { return port.control(kDialog, kMediaSelect::kMediaView); }
    // Reads the cells as the table would draw them, row by row from the "media" column, so the
    // result shows both the content and the order of the list.
    Names names() {
        Names shown;
        for (int row = 0; row < table().rowCount; ++row) {
            shown.push_back(port.shownCell(kDialog, kMediaSelect::kMediaView, "media", row).text);
        }
        return shown;
    }
    void click(const char* name) { port.click(kDialog, name); }
    // Searches the whole log, which grows from one dialog to the next; a test that shows several
    // must clear port.log before each, or an earlier stop would count.
    bool stopped() const {
        return std::find(port.log.begin(), port.log.end(), "stopModal PLMediaSelect") !=
               port.log.end();
    }

    // Declared first, so it is constructed before the atlas and the databases and destroyed after
    // them.
    testsupport::ScopedVariable language_{"LANGUAGE", "en"};
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    foundationtest::DriverRoot root_;
    foundationtest::OpenDatabase sl7000_{"MDB_SL7000.mdb"};
    foundationtest::OpenDatabase fixture_{"MDB_FOUNDATION.mdb"};
    std::unique_ptr<cf::Bundle> resources_ = cf::Bundle::open(DIALOG_RESOURCES);
    ScriptedPort port;
    TableStrings strings;
    Names listed;
    // Starts at kNoRow, so an expectation of row 0 fails if the dialog never ran its modal loop.
    int selectedAtOpening = ui::kNoRow;
};

TEST_F(MediaSelect, ListsOnlyBorderlessMediaInDatabaseOrderWithTheFirstSelected) {
    struct Case {
        const char* database;
        std::uint8_t* data;
        Names names;
        std::int16_t firstID;
    };
    // The fixture database's 302 cannot be printed borderless; Washi Paper is for region 14 only.
    const Names sl7000{
        "Plain Paper",         "Coated Paper", "Premium Glossy Photo",         "Proofing Paper",
        "Fine Art Velvet",     "Canvas Cloth", "Custom Paper \u00e0 la carte", "Na\u00efve Board",
        "UnKnown Paper : 112",
    };
    // The two databases number their media differently, from 301 and from 101, so the first ID
    // also shows that the dialog read the database it was given.
    const Case cases[] = {
        {"MDB_FOUNDATION",
         fixture_.data(),
         {"Optimised Gloss", "Manual Sheet", "Semimatte Proof"},
         301},
        {"MDB_SL7000", sl7000_.data(), sl7000, 101},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.database);
        kMediaSelect dialog(port);
        EXPECT_EQ(run(dialog, each.data, [this] { click(subdialogs::kOkButton); }), 1);
        EXPECT_EQ(listed, each.names);
        EXPECT_EQ(selectedAtOpening, 0);
        EXPECT_EQ(dialog.getMediumID(), each.firstID);
        EXPECT_EQ(dialog.getMediumName(), each.names.front());
    }
    // The dialog fills the "media" column alone; a cell of another column stays empty, even for a
    // row that exists.
    EXPECT_EQ(port.shownCell(kDialog, kMediaSelect::kMediaView, "other", 0), ui::TableCell{});

    // The region given, not the user's, decides: region 14 also gets its own Washi Paper.
    kMediaSelect japan(port);
    run(
        japan, sl7000_.data(),
        [this] {
            // In region 0 row 8 is medium 112. Medium 110 comes before it in the database, so with
            // the region's own paper listed row 8 becomes 110.
            port.clickRow(kDialog, kMediaSelect::kMediaView, 8);
            click(subdialogs::kOkButton);
        },
        kRegionJapan);
    EXPECT_EQ(listed.size(), sl7000.size() + 1);
    EXPECT_EQ(japan.getMediumID(), 110);
    EXPECT_EQ(japan.getMediumName(), "Washi Paper");
}

TEST_F(MediaSelect, ShowsTheMessageAndTheCautionIconCentred) {
    kMediaSelect dialog(port);
    run(dialog, sl7000_.data(), [this] { click(subdialogs::kCancelButton); });
    // Expected texts are the string keys, not their wording, so a changed translation does not
    // affect these checks.
    EXPECT_EQ(port.control(kDialog, kMediaSelect::kMessText).text, "MESS_NOT_SUPPORTED_RIMLESS");
    EXPECT_EQ(port.control(kDialog, subdialogs::kOkButton).text, "STEXT_OK_BUTTON");
    EXPECT_EQ(port.control(kDialog, subdialogs::kCancelButton).text, "STEXT_CANCEL_BUTTON");
    const auto& icon = port.control(kDialog, kMediaSelect::kIconView);
    EXPECT_EQ(icon.marker.pixels, cautionIcon().pixels);
    // Half of what the icon leaves free in the view: (64 - 32) / 2 = 16 across and (64 - 24) / 2 =
    // 20 down.
    EXPECT_EQ(icon.markerOrigin.x, 16);
    EXPECT_EQ(icon.markerOrigin.y, 20);
    EXPECT_EQ(port.key, kMainWindow);
}

TEST_F(MediaSelect, OkTakesTheRowTheUserSelectedAndCancelTakesNone) {
    struct Case {
        int row;
        const char* button;
        std::uint8_t answer;
        std::int16_t mediumID;
        // Empty after Cancel, which differs from a medium whose name is an empty string.
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {2, subdialogs::kOkButton, 1, 103, "Premium Glossy Photo"},
        {8, subdialogs::kOkButton, 1, 112, "UnKnown Paper : 112"},
        {2, subdialogs::kCancelButton, 0, 0, std::nullopt},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.row) + " " + each.button);
        kMediaSelect dialog(port);
        EXPECT_EQ(run(dialog, sl7000_.data(),
                      [&] {
                          // The row is clicked in the Cancel case too, so its ID 0 shows that
                          // Cancel drops a selection that was really there.
                          port.clickRow(kDialog, kMediaSelect::kMediaView, each.row);
                          click(each.button);
                      }),
                  each.answer);
        EXPECT_EQ(dialog.getMediumID(), each.mediumID);
        EXPECT_EQ(dialog.getMediumName(), each.name);
    }
}

// Neither an empty list nor a cleared selection may hand the opener medium 0: OK ends the dialog
// as Cancel does.
TEST_F(MediaSelect, OkWithoutASelectedMediumAnswersZeroLikeCancel) {
    // Opened by hand rather than through an OpenDatabase member, so this test has to close it
    // itself.
    std::uint8_t* noBorderless = nullptr;
    ASSERT_TRUE(OpenMediaDB2("MDB_SL7000.mdb", &noBorderless, kUnusedInkSystem, kInkFilterMode));
    struct Case {
        const char* what;
        std::uint8_t* data;
        bool clearsSelection;
        std::size_t listed;
    };
    const Case cases[] = {
        {"empty list", noBorderless, false, 0},
        {"selection cleared", sl7000_.data(), true, 9},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // All cases share the port, and stopped() would otherwise find the stop of the case
        // before.
        port.log.clear();
        kMediaSelect dialog(port);
        // Row 0 would be a valid selection, so the check against kNoRow fails if the callback
        // never gets here.
        int selectedAtOk = 0;
        EXPECT_EQ(run(dialog, each.data,
                      [&] {
                          // With the full list the dialog opens on row 0, so the selection has to
                          // be cleared first; the empty list has none to clear.
                          if (each.clearsSelection) {
                              port.clickRow(kDialog, kMediaSelect::kMediaView, ui::kNoRow);
                          }
                          selectedAtOk = table().selectedRow;
                          click(subdialogs::kOkButton);
                      }),
                  0);
        EXPECT_EQ(listed.size(), each.listed);
        EXPECT_EQ(selectedAtOk, ui::kNoRow);
        EXPECT_TRUE(stopped());
        EXPECT_EQ(dialog.getMediumID(), 0);
        EXPECT_EQ(dialog.getMediumName(), std::nullopt);
    }
    // The checks since the database was opened are all EXPECT, which do not leave the test, so a
    // failed one still reaches this close.
    CloseMediaDB(&noBorderless);
}

}  // namespace
