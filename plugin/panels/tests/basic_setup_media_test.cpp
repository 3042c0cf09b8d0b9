// The basic setup panel's media: the two-level menu by category, the medium shown on the closed
// pop-up, the user's choice (read before the menu is rebuilt under it), the ink-system alerts,
// the borderless-medium dialog's choice, and the list made again for another printer.
#include <gtest/gtest.h>

#include <algorithm>

#include "basic_setup_fixture.h"
#include "helpers/kstat.h"
#include "media/media_category.h"
#include "media/media_list.h"

namespace basic_setup_test {
namespace {

constexpr std::uint16_t kOthersCategory = 9;
constexpr char kCaution[] = "caution.tiff";

/// Every medium of the media menu, by identifier.
std::vector<int> mediaInMenu(const std::vector<ui::MenuItem>& menu) {
    std::vector<int> media;
    for (const ui::MenuItem& category : menu) {
        for (const ui::MenuItem& medium : category.submenu) {
            media.push_back(medium.tag);
        }
    }
    std::sort(media.begin(), media.end());
    return media;
}

const std::vector<ui::MenuItem>& menuOf(RecordingPort& port) {
    return port.control(Panel::kLayout, Panel::kMediumPopup).menu;
}

class MediaTest : public BasicSetupTest {
  protected:
    /// The media the open database lists for the menu, by identifier.
    std::vector<int> listableMedia() {
        MenuDataArray list = nullptr;
        KMenu::NewMenuData(&list);
        ConstructMediaList(model.getMediaData(), machine.bundle(), kStat::Get_RegionCode(), 1, 0,
                           list);
        std::vector<int> media;
        for (std::int32_t row = 1; row <= static_cast<std::int32_t>(list->array()->size()); ++row) {
            std::int32_t id = 0;
            KMenu::GetMenuData(list, nullptr, &id, nullptr, nullptr, nullptr, row);
            media.push_back(id);
        }
        KMenu::DisposeMenuData(&list);
        std::sort(media.begin(), media.end());
        return media;
    }
    /// The title of the stored medium's item in the menu.
    std::string storedMediumTitle() {
        for (const ui::MenuItem& category : menuOf(port)) {
            if (const ui::MenuItem* item = ui::findMenuItem(category.submenu, {model.mediumID()})) {
                return item->title;
            }
        }
        return "?";
    }
};

TEST_F(MediaTest, AMediumWithoutCategoryIsListedAndMarkedUnderOthers) {
    openFor(kInkChangePrinter);
    ASSERT_EQ(GetMediaCategoryID(factsOf(kUncategorisedMedium).qdxaID), 0);
    const ui::MenuItem* others = ui::findMenuItem(menuOf(port), {kOthersCategory});
    ASSERT_NE(others, nullptr);
    EXPECT_EQ(others->title, "STEXT_CAT_OTHERS_KEY");
    ASSERT_NE(ui::findMenuItem(others->submenu, {kUncategorisedMedium}), nullptr);
    const std::string name = ui::findMenuItem(others->submenu, {kUncategorisedMedium})->title;

    ASSERT_TRUE(chooseMedium(kUncategorisedMedium));
    EXPECT_EQ(model.mediumID(), kUncategorisedMedium);
    EXPECT_EQ(model.mediumName(), name);
    EXPECT_EQ(panel->getSelectMediumMenu(), kUncategorisedMedium);
    const ui::MenuItem shown = shownMedium();
    EXPECT_EQ(shown.tag, kOthersCategory);
    EXPECT_EQ(shown.title, name);
    EXPECT_TRUE(shown.checked);
    EXPECT_TRUE(ui::findMenuItem(shown.submenu, {kUncategorisedMedium})->checked);
    // The medium was validated: its input resolution, quality and the rest followed.
    EXPECT_NE(std::find(log.begin(), log.end(), "note:kChangeColorNotification"), log.end());
}

TEST_F(MediaTest, EveryCategoryHoldsItsMediaAndOnlyTheStoredMediumIsMarked) {
    openFor(kInkChangePrinter);
    std::vector<int> listed;
    int marked = 0;
    for (const ui::MenuItem& category : menuOf(port)) {
        for (const ui::MenuItem& medium : category.submenu) {
            const std::uint16_t expected = GetMediaCategoryID(factsOf(medium.tag).qdxaID);
            EXPECT_EQ(category.tag, expected == 0 ? kOthersCategory : expected) << medium.title;
            marked += medium.checked ? 1 : 0;
            listed.push_back(medium.tag);
        }
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, listableMedia());
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(shownMedium().title, storedMediumTitle());
}

TEST_F(MediaTest, PickingTheStoredMediumChangesNothingAndValidatesNothing) {
    openFor(kInkChangePrinter);
    model.setInkImpact(1);  // a validation would switch it off with an alert
    const auto before = model.mediumID();
    ASSERT_TRUE(chooseMedium(before));
    EXPECT_EQ(model.mediumID(), before);
    EXPECT_EQ(model.inkImpact(), 1);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(shownMedium().checked);
}

// The chosen item is read before the menu it belongs to is rebuilt: its caution picture, which
// only the chosen item carries at that moment, reaches the category item.
TEST_F(MediaTest, TheChosenMediumKeepsItsCautionPictureOnTheClosedPopUp) {
    openFor(kInkChangePrinter, /*inkSystem=*/1);
    ASSERT_EQ(factsOf(kMatteMedium).inkSystem, 3);
    ASSERT_TRUE(chooseMedium(kMatteMedium));
    const ui::MenuItem shown = shownMedium();
    EXPECT_EQ(shown.picture, kCaution);
    EXPECT_EQ(shown.title, model.mediumName());
    EXPECT_EQ(model.mediumID(), kMatteMedium);
    // Ink system 1 is neither black ink: the caution shows, no alert.
    EXPECT_EQ(std::count(log.begin(), log.end(), "alert:MESS_ERR_INK_NEED_MATTE"), 0);
}

TEST_F(MediaTest, AMediumForTheOtherBlackInkCautionsAndIsStillTaken) {
    struct Case {
        std::int32_t inkSystem;
        std::int16_t medium;
        const char* alert;
    };
    for (const Case& c : {Case{2, kMatteMedium, "alert:MESS_ERR_INK_NEED_MATTE"},
                          Case{3, k600ppiMedium, "alert:MESS_ERR_INK_NEED_PHOTO"}}) {
        SCOPED_TRACE(c.alert);
        openFor(kInkChangePrinter, c.inkSystem);
        port.alerts.clear();
        ASSERT_TRUE(chooseMedium(c.medium));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.alert);
        // A caution, as the medium's caution picture: no error.
        ASSERT_FALSE(port.alerts.empty());
        EXPECT_EQ(port.alerts.front().style, ui::AlertStyle::warning);
        EXPECT_EQ(model.mediumID(), c.medium);
        EXPECT_EQ(shownMedium().picture, kCaution);
    }
}

TEST_F(MediaTest, APrinterWithoutInkChangeShowsNoCautionAndNoAlert) {
    openFor(kLegacyPrinter, /*inkSystem=*/2);
    ASSERT_TRUE(chooseMedium(kMatteMedium));
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& e) { return e.starts_with("alert:MESS_ERR_INK"); }),
        0);
    EXPECT_TRUE(shownMedium().picture.empty());
}

TEST_F(MediaTest, AStoredMediumTheMenuLacksSelectsTheFirstItem) {
    openFor(kInkChangePrinter);
    port.control(Panel::kLayout, Panel::kMediumPopup).selectedItem = -1;
    model.setMediumID(9999);
    panel->initControls();
    EXPECT_EQ(port.selectedMenuIndex(Panel::kLayout, Panel::kMediumPopup), 0);
    EXPECT_EQ(panel->getSelectMediumMenu(), 9999);
}

TEST_F(MediaTest, TheMediaListIsMadeAgainForANewPrinterOrInkSystem) {
    openFor(kInkChangePrinter, 1);
    const std::vector<int> first = mediaInMenu(menuOf(port));
    ASSERT_NE(std::find(first.begin(), first.end(), kRollMirrorMedium), first.end());

    openFor(kLaboPrinter, 1);  // the main dialog reopens the new printer's database
    const std::vector<int> labo = mediaInMenu(menuOf(port));
    EXPECT_EQ(labo, listableMedia());
    EXPECT_EQ(std::find(labo.begin(), labo.end(), kRollMirrorMedium), labo.end());
    EXPECT_EQ(shownMedium().title, storedMediumTitle());

    openFor(kInkChangePrinter, 2);  // same printer, other black ink: other media
    EXPECT_EQ(mediaInMenu(menuOf(port)), (std::vector<int>{k600ppiMedium, kMatteMedium}));
}

TEST_F(MediaTest, TheBorderlessMediumDialogsChoiceIsStoredMarkedAndValidated) {
    openFor(kInkChangePrinter, 2);
    const auto stored = model.mediumID();
    panel->changeMedium(stored, "Ignored");
    EXPECT_TRUE(log.empty());
    EXPECT_NE(model.mediumName(), "Ignored");

    const std::int16_t other = stored == kMatteMedium ? k600ppiMedium : kMatteMedium;
    panel->changeMedium(other, "Borderless Matte");
    EXPECT_EQ(model.mediumID(), other);
    EXPECT_EQ(model.mediumName(), "Borderless Matte");
    EXPECT_EQ(panel->getSelectMediumMenu(), other);
    EXPECT_TRUE(ui::findMenuItem(shownMedium().submenu, {other})->checked);
    EXPECT_NE(std::find(log.begin(), log.end(), "note:kChangeColorNotification"), log.end());

    // Without a name the medium takes the one the media menu shows, never the previous one's.
    panel->changeMedium(stored, "");
    EXPECT_EQ(model.mediumID(), stored);
    EXPECT_EQ(model.mediumName(), storedMediumTitle());
}

}  // namespace
}  // namespace basic_setup_test
