// The preview control strip through the scripted port on a real settings model: its placing and
// moving between the tabs' preview areas, the preview pop-up against the paper source, the
// re-centring of a centred image, the range and proof check boxes, the selection ranges that the
// preview reports, and the image information it opens. Notifications are recorded in order.
#include "panels/preview_control_strip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "paper/paper_source.h"
#include "scripted_port.h"
#include "subdialogs/input_image_info.h"
#include "subdialogs/sub_dialog_base.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using panels::kPreviewControlArea;
using Strings = std::vector<std::string>;

constexpr char kMainWindow[] = "PLMainUI";
constexpr char kStrip[] = "PLPreviewControl";
constexpr char kPop[] = "previewSelPop";
constexpr char kRange[] = "selRangePrint";
constexpr char kProof[] = "previewProof";

// These numbers serve both as the stored preview choice and as the tags of the pop-up's items,
// which is why the tests compare selectedMenuTag directly with them.
constexpr std::int32_t kLayoutView = kPreviewControlArea::kLayoutPreview;
constexpr std::int32_t kImageView = kPreviewControlArea::kImagePreview;
constexpr std::int32_t kRollView = kPreviewControlArea::kRollPreview;
constexpr std::int32_t kLayoutLeft = 0;
constexpr std::int32_t kLayoutCentre = 1;
constexpr std::int32_t kLayoutCustom = 2;
constexpr std::int32_t kFitToPaper = 0;
constexpr std::int32_t kFitToRollWidth = 1;
constexpr std::int32_t kFitByMagnification = 2;

const std::string kFrameSize = dialogs::kChangePreviewFrameSizeNotification;
const std::string kLayout = dialogs::kChangeLayoutNotification;
const std::string kImageSize = dialogs::kChangeImageSizeNotification;
const std::string kCentre = dialogs::kGetLeftOrCenterPositionNotification;
const std::string kPosition = dialogs::kSetPositionValueNotification;
const std::string kImageUpdate = dialogs::kImageUpdateNotification;
const std::string kPreviewError = dialogs::kGetPreviewErrorNotification;

/// Every notification the strip may post, in the order posted.
class PostedNotifications {
  public:
    // One observer per name, all writing to the same list, so the order between different
    // notifications is kept. The callbacks hold this object's address, so it must stay where it
    // was built.
    PostedNotifications() {
        for (const std::string& name :
             {kFrameSize, kLayout, kImageSize, kCentre, kPosition, kImageUpdate, kPreviewError}) {
            observers_.push_back(cf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr,
                [this](const cf::Notification& posted) { names.push_back(posted.name); }));
        }
    }
    /// What was posted since the last call.
    Strings take() { return std::exchange(names, {}); }

    // Declared before observers_, so it is destroyed after them.
    Strings names;

  private:
    std::vector<cf::NotificationCenter::Observer> observers_;
};

/// Where the image lies on the page, as far as the re-centring asks.
struct Page {
    std::int32_t layout;
    bool borderless;
    bool enlarged;
    // Counts together with enlarged: an enlarged, centred image is still re-centred on a preview
    // change with kFitByMagnification, but not with the other two types.
    std::int32_t fitType;
};

class PreviewStrip : public testing::Test {
  protected:
    // The body runs after the members are built, so the strip already exists when the layouts are
    // registered and the model gets its starting values.
    PreviewStrip() {
        port.layouts.insert(kMainWindow);
        port.layouts.insert(kStrip);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        setPage({kLayoutLeft, false, false, kFitToPaper});
        // With roll paper the roll item can be chosen, and the left layout set above causes no
        // re-centring, so a test has to ask for either effect by changing the model.
        model.setPaperSource(kPaperSourceRollPaper);
        model.setPreviewSelect(kLayoutView);
    }
    // Drops whatever placing has posted, so that a test's first take returns only what its own
    // steps caused.
    void place() {
        strip.placeIn(kMainWindow, "baseView1");
        posted.take();
    }
    // Only fills the model. The strip acts on the new values when the test next calls one of its
    // methods or works one of its controls.
    void setPage(const Page& page) {
        model.setPrintLayout(page.layout);
        model.setNoFrame(page.borderless ? 1 : 0);
        model.setExpansionReduction(page.enlarged ? 1 : 0);
        model.setFitType(page.fitType);
    }
    ScriptedPort::Control& control(const char* name) { return port.control(kStrip, name); }
    /// The pop-up's items as "tag:title" with "(off)" for a disabled one.
    Strings menu() {
        Strings items;
        for (const ui::MenuItem& item : control(kPop).menu) {
            // A disabled roll item, for example, reads "2:Roll(off)", so one comparison covers the
            // order, tags, titles and enabling of the whole menu.
            items.push_back(std::to_string(item.tag) + ":" + item.title +
                            (item.enabled ? "" : "(off)"));
        }
        return items;
    }

    // The order of these members matters: context refers to port, model and strings, and strip is
    // built from context. The recorder comes first, so it listens before the strip is built and
    // until after it is gone.
    PostedNotifications posted;
    ScriptedPort port;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    TableStrings strings{{"STEXT_PREVIEW_TITLE", "Preview:"},
                         {"MENU_LAYOUT_PREVIEW", "Layout"},
                         {"MENU_IMAGE_PREVIEW", "Image"},
                         {"MENU_ROLL_PREVIEW", "Roll"},
                         {"STEXT_PREVIEW_SELECT_PRINT", "Print Selection"},
                         {"STEXT_PREVIEW_PROOF", "Proof Preview"},
                         {"STEXT_IMAGE_PROPERTY_CAP", "Image Information"}};
    main_dialog::PartContext context{port, &model, strings, nullptr};
    kPreviewControlArea strip{context};
};

TEST_F(PreviewStrip, IsBuiltInTheFirstPreviewAreaAndMovedToTheNextWithTheTab) {
    // Stored before the strip is placed, so the selected item and the checked proof box below must
    // come from the model and not from a user's action.
    model.setPreviewSelect(kImageView);
    model.setPreviewProofEnable(1);
    model.setPreviewProof(1);
    // The strip has not been placed at this point, so initControls has to cope with that, and
    // placeIn must still show the stored values afterwards.
    strip.initControls();  // as the main dialog does before the first tab is shown

    strip.placeIn(kMainWindow, "baseView1");
    // Kept as a reference and read again after the move, to show that the same window entry
    // changes its container from baseView1 to baseView4.
    const ScriptedPort::Window& placed = port.windows[kStrip];
    EXPECT_EQ(placed.placedIn, kMainWindow);
    EXPECT_EQ(placed.container, "baseView1");
    EXPECT_TRUE(port.isVisible(kStrip));
    EXPECT_EQ(control("previewSelLabel").text, "Preview:");
    EXPECT_EQ(control(kRange).text, "Print Selection");
    EXPECT_EQ(control(kProof).text, "Proof Preview");
    EXPECT_EQ(control("infoButton").text, "Image Information");
    EXPECT_EQ(menu(), (Strings{"0:Layout", "1:Image", "2:Roll"}));
    EXPECT_EQ(port.selectedMenuTag(kStrip, kPop), kImageView);
    EXPECT_TRUE(control(kProof).checked);

    // Taking the strip out hides it; the second placeIn has to make it visible again as well as
    // give it the new container.
    strip.removeFromHostView();
    EXPECT_FALSE(port.isVisible(kStrip));
    strip.placeIn(kMainWindow, "baseView4");
    EXPECT_EQ(placed.container, "baseView4");
    EXPECT_TRUE(port.isVisible(kStrip));

    // Its actions still work from the new place.
    ASSERT_TRUE(port.chooseMenuItem(kStrip, kPop, {kLayoutView}));
    EXPECT_EQ(model.previewSelect(), kLayoutView);
}

TEST_F(PreviewStrip, TheRollItemIsKeptButDisabledWithoutARoll) {
    struct Case {
        std::int32_t paperSource;
        bool roll;
    };
    const Case cases[] = {
        {kPaperSourceRoll256, true},    {kPaperSourceRollPaper, true},
        {kPaperSourceRoll1024, true},   {kPaperSourceRoll2048, true},
        {kPaperSourceManual, false},    {kPaperSourceManual2, false},
        {kPaperSourceManual3mm, false}, {kPaperSourceCassetteAuto, false},
    };
    place();
    // Each case goes through the same placed strip, so the item must change from enabled to
    // disabled without the menu being rebuilt by a new placing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paperSource);
        model.setPaperSource(c.paperSource);
        // Needed after each change, because the test sets the paper source in the model and this
        // call brings the pop-up into line with it.
        strip.validatePreviewMenu();
        EXPECT_EQ(menu(), (Strings{"0:Layout", "1:Image", c.roll ? "2:Roll" : "2:Roll(off)"}));
        // Choosing a disabled item is refused and answers false, so the return value doubles as a
        // check of the enabling.
        EXPECT_EQ(port.chooseMenuItem(kStrip, kPop, {kRollView}), c.roll);
        // A successful choice has stored the roll preview. Without this reset, the first cut-sheet
        // case would start from a preview that its paper source does not allow.
        model.setPreviewSelect(kLayoutView);
    }
}

TEST_F(PreviewStrip, ValidatingThePopUpAfterAChangeOfPaperSource) {
    constexpr Page kLeft{kLayoutLeft, false, false, kFitToPaper};
    constexpr Page kCentred{kLayoutCentre, false, false, kFitToPaper};
    struct Case {
        const char* name;
        std::int32_t paperSource;
        std::int32_t stored;
        Page page;
        // The preview expected afterwards, both in the model and in the pop-up.
        std::int32_t selected;
        Strings posts;
    };
    constexpr std::int32_t kCutSheet = kPaperSourceManual;
    constexpr std::int32_t kRoll = kPaperSourceRollPaper;
    // The frame size alone is posted when the preview falls back to the layout on a left page; a
    // centred image adds the two position notifications after it.
    const Strings resize{kFrameSize};
    const Strings recentre{kFrameSize, kCentre, kPosition};
    // In the second case the stored roll preview (2) meets cut sheets, so the choice becomes
    // layout (0) and all three notifications follow. The third has the same centred page but a
    // roll: the choice stays 2 and nothing is posted, because the roll preview takes no
    // re-centring.
    const Case cases[] = {
        {"roll preview on cut sheets: layout", kCutSheet, kRollView, kLeft, kLayoutView, resize},
        {"and recentred when centred", kCutSheet, kRollView, kCentred, kLayoutView, recentre},
        {"roll preview on a roll stays", kRoll, kRollView, kCentred, kRollView, {}},
        {"layout preview, left: nothing", kCutSheet, kLayoutView, kLeft, kLayoutView, {}},
        {"layout preview, centred", kCutSheet, kLayoutView, kCentred, kLayoutView, recentre},
        {"image preview, centred", kRoll, kImageView, kCentred, kImageView, recentre},
    };
    place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setPaperSource(c.paperSource);
        // Written straight to the model, as if chosen earlier, so no choice from the pop-up adds
        // its own notifications.
        model.setPreviewSelect(c.stored);
        setPage(c.page);
        strip.validatePreviewMenu();
        // The fallback has to reach the stored value, not just the item shown, or the model would
        // keep a roll preview on cut sheets.
        EXPECT_EQ(model.previewSelect(), c.selected);
        EXPECT_EQ(port.selectedMenuTag(kStrip, kPop), c.selected);
        EXPECT_EQ(posted.take(), c.posts);
    }
}

// The image preview chosen from the layout preview: re-centred only when the image is centred,
// not borderless, and not enlarged or enlarged by magnification.
TEST_F(PreviewStrip, ChoosingAPreviewRecentresACentredImageOnly) {
    struct Case {
        const char* name;
        Page page;
        bool recentres;
    };
    const Case cases[] = {
        {"centred", {kLayoutCentre, false, false, kFitToPaper}, true},
        {"centred, enlarged by magnification",
         {kLayoutCentre, false, true, kFitByMagnification},
         true},
        {"centred, enlarged to the paper", {kLayoutCentre, false, true, kFitToPaper}, false},
        {"centred, enlarged to the roll width",
         {kLayoutCentre, false, true, kFitToRollWidth},
         false},
        {"centred, borderless", {kLayoutCentre, true, false, kFitToPaper}, false},
        {"left", {kLayoutLeft, false, false, kFitToPaper}, false},
        {"custom", {kLayoutCustom, false, false, kFitToPaper}, false},
    };
    place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPage(c.page);
        // The pop-up must be back on the layout preview before each case. Choosing the preview
        // that is already stored posts nothing, so from the second case on the expected list would
        // otherwise not appear.
        model.setPreviewSelect(kLayoutView);
        strip.initControls();
        // Discards anything initControls has posted, leaving just the effect of the choice.
        posted.take();
        ASSERT_TRUE(port.chooseMenuItem(kStrip, kPop, {kImageView}));
        EXPECT_EQ(model.previewSelect(), kImageView);
        // Posted for a new choice whatever the page is like. The layout notification comes first
        // here, whereas validatePreviewMenu does not post it at all.
        Strings expected{kLayout, kFrameSize};
        if (c.recentres) {
            // The centre request goes before the position, and both after the frame size; the
            // comparison is exact, so a changed order fails.
            expected.insert(expected.end(), {kCentre, kPosition});
        }
        EXPECT_EQ(posted.take(), expected);
    }
}

TEST_F(PreviewStrip, TheRollPreviewIsNeverRecentredAndTheStoredChoicePostsNothing) {
    // This page would be re-centred for the image preview, so the missing notifications below are
    // due to the roll preview alone.
    setPage({kLayoutCentre, false, false, kFitToPaper});
    place();
    ASSERT_TRUE(port.chooseMenuItem(kStrip, kPop, {kRollView}));
    EXPECT_EQ(model.previewSelect(), kRollView);
    EXPECT_EQ(posted.take(), (Strings{kLayout, kFrameSize}));

    // The port accepts the choice again, but the strip finds it equal to the stored one and leaves
    // the model and its listeners alone.
    ASSERT_TRUE(port.chooseMenuItem(kStrip, kPop, {kRollView}));
    EXPECT_EQ(model.previewSelect(), kRollView);
    EXPECT_EQ(posted.take(), Strings{});
}

TEST_F(PreviewStrip, TheRangeBoxNeedsASelectionRangeAndKeepsTheStoredChoiceWithoutOne) {
    struct Case {
        const char* name;
        bool range;
        bool stored;
        bool enabled;
        bool checked;
    };
    // In the first case the box is shown disabled and unchecked although the stored value is on.
    // That value must survive, so that the check mark returns once a range exists, as in the third
    // case.
    const Case cases[] = {
        {"no range, stored on", false, true, false, false},
        {"no range, stored off", false, false, false, false},
        {"range, stored on", true, true, true, true},
        {"range, stored off", true, false, true, false},
    };
    place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value of 1 stands for an existing selection range, the condition for enabling the box.
        model.setClopFlag(c.range ? 1 : 0);
        model.setSelRangePrint(c.stored ? 1 : 0);
        strip.rangeEnableDisable();
        EXPECT_EQ(control(kRange).enabled, c.enabled);
        EXPECT_EQ(control(kRange).checked, c.checked);
        // Refreshing the box must not write its unchecked look back to the model.
        EXPECT_EQ(model.selRangePrint(), c.stored ? 1 : 0);
    }
}

TEST_F(PreviewStrip, ASelectionRangeReportedByThePreviewUpdatesTheRangeBoxUntilTerminate) {
    // The choice is on from the start, but there is no range yet, so placing shows the box
    // disabled.
    model.setSelRangePrint(1);
    place();
    EXPECT_FALSE(control(kRange).enabled);

    model.setClopFlag(1);
    // The notification is the only trigger here: the test does not call rangeEnableDisable, so the
    // strip must do the refresh from its own observer.
    cf::NotificationCenter::defaultCenter().post(dialogs::kChangeRangePrintNotification);
    EXPECT_TRUE(control(kRange).enabled);
    EXPECT_TRUE(control(kRange).checked);

    strip.terminate();
    // Removing the range would disable the box if the strip still listened. It stays enabled,
    // which shows that terminate ended the observation.
    model.setClopFlag(0);
    cf::NotificationCenter::defaultCenter().post(dialogs::kChangeRangePrintNotification);
    EXPECT_TRUE(control(kRange).enabled);
}

// A strip that is released without terminate leaves no observer behind (the sanitizer would tell
// of a call into the freed strip).
TEST_F(PreviewStrip, AStripReleasedWithoutTerminateHearsNothingMore) {
    auto& center = cf::NotificationCenter::defaultCenter();
    // Taken as a baseline, because the fixture's recorder and its own strip already have observers
    // registered.
    const std::size_t before = center.observerCount();
    // Constructing a strip registers exactly one observer, before any placing.
    auto second = std::make_unique<kPreviewControlArea>(context);
    EXPECT_EQ(center.observerCount(), before + 1);
    second.reset();
    EXPECT_EQ(center.observerCount(), before);
    // The fixture's strip may still answer this; the released one must not be reached.
    center.post(dialogs::kChangeRangePrintNotification);
}

TEST_F(PreviewStrip, SwitchingRangePrintStoresItAndRecentresOnACentredLayoutOnly) {
    struct Case {
        const char* name;
        Page page;
        Strings posts;
    };
    // Both size notifications come in every case. The last case differs from choosing a preview,
    // where a borderless page, or one enlarged to the paper, suppresses the re-centring.
    const Case cases[] = {
        {"left", {kLayoutLeft, false, false, kFitToPaper}, {kImageSize, kFrameSize}},
        {"custom", {kLayoutCustom, false, false, kFitToPaper}, {kImageSize, kFrameSize}},
        {"centred",
         {kLayoutCentre, false, false, kFitToPaper},
         {kImageSize, kFrameSize, kCentre, kPosition}},
        // The layout alone decides here.
        {"centred, borderless and enlarged",
         {kLayoutCentre, true, true, kFitToPaper},
         {kImageSize, kFrameSize, kCentre, kPosition}},
    };
    // Set before placing, so that the box is enabled and can be clicked.
    model.setClopFlag(1);
    place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPage(c.page);
        // The stored value is not reset between cases, so each click flips what the previous one
        // left, and the expectation is taken relative to it.
        const std::uint8_t before = model.selRangePrint();
        port.clickCheckBox(kStrip, kRange);
        EXPECT_EQ(model.selRangePrint(), before == 0 ? 1 : 0);
        EXPECT_EQ(posted.take(), c.posts);
    }
}

TEST_F(PreviewStrip, TheProofBoxShowsTheStoredChoiceWhenAvailableAndStoresTheUsersChoice) {
    place();
    struct Case {
        std::uint8_t available;
        std::uint8_t stored;
    };
    // All four combinations, because the two values act independently: {0, 1} gives a disabled box
    // that is still checked, unlike the range box, which loses its check mark while disabled.
    for (const Case c : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        // Converted to int, since a std::uint8_t would be streamed as a character and make the
        // trace unreadable.
        SCOPED_TRACE(testing::Message() << int{c.available} << int{c.stored});
        model.setPreviewProofEnable(c.available);
        model.setPreviewProof(c.stored);
        strip.previewProofEnableDisable();
        EXPECT_EQ(control(kProof).enabled, c.available == 1);
        EXPECT_EQ(control(kProof).checked, c.stored == 1);
    }
    // Refreshing the box from the model is not a user's choice, so none of the four rounds may
    // post anything.
    EXPECT_EQ(posted.take(), Strings{});

    // The last round left the box enabled and checked, so this first click stores 0 and the second
    // one 1. Both directions post the same pair, with the image update before the preview error
    // request.
    port.clickCheckBox(kStrip, kProof);
    EXPECT_EQ(model.previewProof(), 0);
    EXPECT_EQ(posted.take(), (Strings{kImageUpdate, kPreviewError}));
    port.clickCheckBox(kStrip, kProof);
    EXPECT_EQ(model.previewProof(), 1);
    EXPECT_EQ(posted.take(), (Strings{kImageUpdate, kPreviewError}));
}

TEST_F(PreviewStrip, TheInfoButtonShowsTheModelsImageInTheImageInformation) {
    constexpr char kInfo[] = "PLInputImageInfo";
    // The image information is a separate window, so its layout has to be registered before the
    // button can open it.
    port.layouts.insert(kInfo);
    ExportImageData image;
    image.width = 3000;
    image.height = 2000;
    image.imageHRes = 300;
    image.imageVRes = 300;
    image.bytesPerRow = 16;
    image.colorSpaceName = "Adobe RGB (1998)";
    // The button hands over no image itself; the dialog's contents have to come from what is
    // stored in the model here.
    model.setExportImageData(nullptr, image);
    place();
    std::string shownColourSpace;
    // Runs while the dialog is modal. It must press OK to end the run, and it copies the text
    // first because the dialog is already closed when the click on the info button returns.
    port.userDuringModalRun = [&] {
        shownColourSpace = port.control(kInfo, subdialogs::kInputImageInfo::kImageColorSpace).text;
        port.click(kInfo, subdialogs::kOkButton);
    };
    port.click(kStrip, "infoButton");
    // The run is stopped before the window is closed, and comparing the whole log also shows that
    // the dialog opened just once.
    EXPECT_EQ(port.log, (Strings{"runModal PLInputImageInfo", "stopModal PLInputImageInfo",
                                 "close PLInputImageInfo"}));
    EXPECT_EQ(shownColourSpace, "Adobe RGB (1998)");
    // Looking at the image information changes no setting, so no listener is told anything.
    EXPECT_EQ(posted.take(), Strings{});
}

}  // namespace
