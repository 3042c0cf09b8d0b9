// The dialogs the page setup panel opens, with the scripted user answering them: borderless
// printing and the fit to the roll width through the roll width dialog, the roll options, the
// custom paper sizes with the unit chosen there, and the printer's default page settings for
// either host with the centred position they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialog_notifications.h"
#include "page_setup_fixture.h"
#include "patched_model_atlas.h"
#include "subdialogs/custom_paper_setting.h"
#include "subdialogs/roll_dialogs.h"

namespace page_setup_test {
namespace {

using basic_setup_test::kInkChangePrinter;
using subdialogs::kCustomPaperSetting;
using subdialogs::kRollPaperOption;
using subdialogs::kRollWidthSelect;

constexpr char kMainWindow[] = "PLMainUI";
constexpr std::uint8_t kPhotoApplication = 2;

class PageSetupDialogs : public PageSetupTest {
  protected:
    PageSetupDialogs() {
        for (const char* layout : {kMainWindow, kRollWidthSelect::kLayout,
                                   kRollPaperOption::kLayout, kCustomPaperSetting::kLayout}) {
            port.layouts.insert(layout);
        }
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
    }
    /// What the user does in the dialog `window` once it runs.
    void whileRunning(const char* window, std::function<void()> acts) {
        port.userDuringModalRun = [this, window, acts = std::move(acts)] {
            port.runPosted();
            port.key = window;
            acts();
        };
    }
    /// The tag of the last item of a dialog's pop-up.
    int lastTag(const char* window, const char* popUp) {
        return port.control(window, popUp).menu.back().tag;
    }
    void closeWith(const char* window, bool ok) {
        port.click(window, ok ? subdialogs::kOkButton : subdialogs::kCancelButton);
    }
    /// When the roll width dialog runs, the user chooses its last width, noted in `*chosen`, and
    /// closes it with OK (`ok`) or Cancel.
    void chooseLastRollWidth(bool ok, int* chosen) {
        whileRunning(kRollWidthSelect::kLayout, [this, ok, chosen] {
            *chosen = lastTag(kRollWidthSelect::kLayout, kRollWidthSelect::kRollPaperWidthMenu);
            EXPECT_TRUE(port.chooseMenuItem(kRollWidthSelect::kLayout,
                                            kRollWidthSelect::kRollPaperWidthMenu, {*chosen}));
            closeWith(kRollWidthSelect::kLayout, ok);
        });
    }
};

TEST_F(PageSetupDialogs, BorderlessPrintingNeedsARollWidthFromItsDialog) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        openFor(kInkChangePrinter, [](Model& m) {
            m.setPaperSource(kRoll);
            m.setAutoCut(kRollPaperOption::kAutoCutLinePrint);
        });
        const RollWidthValues before = [&] {
            RollWidthValues width;
            model.getRollPaperWidth(&width);
            return width;
        }();
        int chosen = 0;
        chooseLastRollWidth(ok, &chosen);
        port.clickCheckBox(Panel::kLayout, Panel::kNoFrameChk);

        EXPECT_EQ(model.noFrame(), ok ? 1 : 0);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kNoFrameChk).checked, ok);
        RollWidthValues after;
        model.getRollPaperWidth(&after);
        EXPECT_EQ(after.rollPaperWidthID, ok ? chosen : before.rollPaperWidthID);
        // A cut line cannot be printed without margins.
        EXPECT_EQ(model.autoCut(),
                  ok ? kRollPaperOption::kAutoCutPanel : kRollPaperOption::kAutoCutLinePrint);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kExpansionReductionChk).enabled, !ok);
        const std::vector<std::string> announced{"note:kChangeCaptionEnableNotification",
                                                 "note:kChangePreviewFrameSizeNotification"};
        EXPECT_EQ(logged("note:"), ok ? announced : std::vector<std::string>{});
    }
    // Turning it off again needs no dialog.
    port.userDuringModalRun = [] { ADD_FAILURE() << "no dialog"; };
    port.clickCheckBox(Panel::kLayout, Panel::kNoFrameChk);
    EXPECT_EQ(model.noFrame(), 0);
}

// Fitting to the roll width asks for the width; Cancel leaves the fit the image had, its radio
// and its size, and OK fits the image to the chosen width.
TEST_F(PageSetupDialogs, FittingToTheRollWidthNeedsAWidthFromItsDialog) {
    constexpr std::int32_t kFitMagnification = 2;
    constexpr std::int32_t kFitRollWidth = 1;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        openFor(kInkChangePrinter, [](Model& m) {
            m.setPaperSource(kRoll);
            m.setExpansionReduction(1);
            m.setFitType(kFitMagnification);
        });
        const std::string sizeBefore = port.control(Panel::kLayout, Panel::kOutputImageSize).text;
        int chosen = 0;
        chooseLastRollWidth(ok, &chosen);
        port.control(Panel::kLayout, Panel::kFitRollWidthRadio).checked = true;
        port.click(Panel::kLayout, Panel::kFitRollWidthRadio);

        EXPECT_EQ(model.fitType(), ok ? kFitRollWidth : kFitMagnification);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kFitRollWidthRadio).checked, ok);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kFitMagnificationRadio).checked, !ok);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kMagnificationEText).enabled, !ok);
        RollWidthValues after;
        model.getRollPaperWidth(&after);
        if (ok) {
            EXPECT_EQ(after.rollPaperWidthID, chosen);
            EXPECT_NE(port.control(Panel::kLayout, Panel::kOutputImageSize).text, sizeBefore);
        } else {
            EXPECT_EQ(port.control(Panel::kLayout, Panel::kOutputImageSize).text, sizeBefore);
        }
    }
}

TEST_F(PageSetupDialogs, RollOptionsAreStoredOnlyWhenConfirmed) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        openFor(kInkChangePrinter, [](Model& m) {
            m.setPaperSource(kRoll);
            m.setAutoCut(kRollPaperOption::kAutoCutPanel);
        });
        whileRunning(kRollPaperOption::kLayout, [&] {
            EXPECT_TRUE(port.chooseMenuItem(kRollPaperOption::kLayout,
                                            kRollPaperOption::kAutoCutMenu,
                                            {kRollPaperOption::kAutoCutNone}));
            closeWith(kRollPaperOption::kLayout, ok);
        });
        port.click(Panel::kLayout, Panel::kRollOptionButton);
        EXPECT_EQ(model.autoCut(),
                  ok ? kRollPaperOption::kAutoCutNone : kRollPaperOption::kAutoCutPanel);
        EXPECT_EQ(logged("note:"),
                  ok ? std::vector<std::string>{"note:kChangePreviewFrameSizeNotification"}
                     : std::vector<std::string>{});
    }
}

TEST_F(PageSetupDialogs, CustomSizesReachTheMenuAndTheUnitOnlyAfterOK) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        openFor(kInkChangePrinter, [](Model& m) {
            m.setPaperSource(kRoll);
            m.setUnit(2);
            m.createCustomPaper();
        });
        whileRunning(kCustomPaperSetting::kLayout, [&] {
            // The dialog edits the model's list in place; a size registered there stays.
            KMenu::AddMenuData(model.getCustomPaper(), "Panorama", 30000, 3000, 9000, 1);
            // The inch radio clicked, which turns the millimetre one off, as on the screen.
            port.control(kCustomPaperSetting::kLayout, kCustomPaperSetting::kUnitRadioMM).checked =
                false;
            port.control(kCustomPaperSetting::kLayout, kCustomPaperSetting::kUnitRadioINCH)
                .checked = true;
            port.click(kCustomPaperSetting::kLayout, kCustomPaperSetting::kUnitRadioINCH);
            closeWith(kCustomPaperSetting::kLayout, ok);
        });
        port.click(Panel::kLayout, Panel::kCustomSizeButton);
        const auto tags = paperMenuTags();
        EXPECT_NE(std::find(tags.begin(), tags.end(), 30000), tags.end());
        EXPECT_EQ(model.unit(), ok ? 4 : 2);
        EXPECT_EQ(logged("note:"), ok ? std::vector<std::string>{"note:kChangeUnitNotification"}
                                      : std::vector<std::string>{});
    }
}

TEST_F(PageSetupDialogs, DefaultsTakeThePhotoApplicationsOwnEnlargement) {
    // The 7440's defaults with an enlargement of their own for the photo application.
    const std::string file = "SL-7440/SL7440_UIDefault.xml";
    dialogs_test::PatchedModelAtlas patched(ATLAS_SHIPPED_SHELL,
                                            {{file, "<key>Enlarged_ReducedPrinting_VPX</key>",
                                              "<integer>0</integer>", "<integer>1</integer>"},
                                             {file, "<key>Enlarged_ReducedMethod_VPX</key>",
                                              "<integer>0</integer>", "<integer>2</integer>"}});
    ASSERT_TRUE(patched.ready());
    struct Case {
        std::uint8_t host;
        std::uint8_t expansion;
        std::int32_t fitType;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{kPhotoApplication, 1, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.host));
        openFor(kInkChangePrinter, [&](Model& m) {
            m.setCallApplicationType(c.host);
            m.setExpansionReduction(1);
            m.setFitType(1);
        });
        port.click(Panel::kLayout, Panel::kDefaultButton);
        EXPECT_EQ(model.expansionReduction(), c.expansion);
        EXPECT_EQ(model.fitType(), c.fitType);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kExpansionReductionChk).checked,
                  c.expansion != 0);
        EXPECT_EQ(logged("strip:"), std::vector<std::string>{"strip:validatePreviewMenu"});
        // The caption and the preview laid out anew; then, when the image is centred, the
        // preview measures it and the fields show it.
        const auto notes = logged("note:");
        const auto laidOut =
            std::find(notes.rbegin(), notes.rend(), "note:kChangePreviewFrameSizeNotification");
        ASSERT_NE(laidOut, notes.rend());
        ASSERT_NE(std::next(laidOut), notes.rend());
        EXPECT_EQ(*std::next(laidOut), "note:kChangeCaptionEnableNotification");
        EXPECT_TRUE(std::all_of(notes.rbegin(), laidOut, [](const std::string& note) {
            return note == "note:kGetLeftOrCenterPositionNotification" ||
                   note == "note:kSetPositionValueNotification";
        }));
    }
}

// The printer's defaults centre the image: the position fields show where the preview puts the
// centred image, as the print does, not the corner position of the left layout. So does a centred
// image turned sideways; and both also while the roll preview shows and leaves the fields off,
// greyed, but still saying where the image prints on the sheet that preview shows.
TEST_F(PageSetupDialogs, CentringShowsThePositionThePreviewMeasuresWhicheverPreviewShows) {
    constexpr std::int32_t kCentre = 1;
    constexpr std::int32_t kCustom = 2;
    // What the preview measures for the centred image, in hundredths of a millimetre.
    constexpr std::int32_t kCentredTop = 26440;
    constexpr std::int32_t kCentredLeft = 16630;
    constexpr std::int32_t kLayoutPreview = 0;
    constexpr std::int32_t kRollPreview = 2;
    struct Case {
        const char* pressed;
        std::int32_t layoutBefore;
    };
    for (const Case c :
         {Case{Panel::kDefaultButton, kCustom}, Case{Panel::kPrintSideRadio, kCentre}}) {
        for (const std::int32_t shown : {kLayoutPreview, kRollPreview}) {
            SCOPED_TRACE(testing::Message() << c.pressed << " in preview " << shown);
            openFor(kInkChangePrinter, [&](Model& m) {
                m.setPaperSource(kRoll);
                m.setPreviewSelect(shown);
                m.setPrintLayout(c.layoutBefore);
                m.setPrintLayoutTop(10000);
                m.setPrintLayoutLeft(8000);
            });
            const auto preview = cf::NotificationCenter::defaultCenter().addObserver(
                dialogs::kGetLeftOrCenterPositionNotification, nullptr,
                [this](const cf::Notification&) {
                    if (model.printLayout() == kCentre) {
                        model.setPrintLayoutTop(kCentredTop);
                        model.setPrintLayoutLeft(kCentredLeft);
                    }
                });
            port.click(Panel::kLayout, c.pressed);

            ASSERT_EQ(model.printLayout(), kCentre);
            EXPECT_EQ(port.control(Panel::kLayout, Panel::kPrintLayoutPopup).selectedItem, kCentre);
            EXPECT_EQ(model.printLayoutTop(), kCentredTop);
            EXPECT_EQ(model.printLayoutLeft(), kCentredLeft);
            // Sideways beside the roll preview the fields describe the upright A4 sheet: the
            // turned sheet's left edge is its top edge, and the image's height of 169.33 mm lies
            // left of the point 264.4 mm from its right edge.
            const bool upright = c.pressed == Panel::kPrintSideRadio && shown == kRollPreview;
            EXPECT_EQ(port.control(Panel::kLayout, Panel::kTopLayoutEText).text,
                      upright ? "166.3" : "264.4");
            EXPECT_EQ(port.control(Panel::kLayout, Panel::kLeftLayoutEText).text,
                      upright ? "-223.7" : "166.3");
        }
    }
}

}  // namespace
}  // namespace page_setup_test
