// The layout dialog through the scripted port on the executing stand-in host: the print plug-ins
// and lists found at its opening, and its OK: the canvas layout record made from the controls for
// each edge type, the size limit of 60000 pixels, the choice among the print plug-ins, and the
// build under the wait window whose canvas goes to the chosen print plug-in's menu title and is
// then closed, leaving the user's photograph untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "builder/layout_tools.h"
#include "dialogs/select_plugin_panel.h"
#include "dialogs/wait_dialog.h"
#include "layout_ui_fixture.h"
#include "page_setup_size.h"
#include "recording_host_fixture.h"
#include "settings/unreadable_layout_files.h"
#include "suites/four_char_code.h"

namespace layout::uitest {
namespace {

using Dialog = LayoutUI_v200;
using layouthost::Rgba;

// Plays a user at the layout dialog and looks at what reaches the host. The fixture registers two
// print plug-ins whose handlers only note their title and the canvas size, so `exports` is the
// evidence of what was printed. Tests set controls through the port and click OK, while callbacks
// hung on the port answer the windows that come up during that click: one the printer chooser,
// another the wait window's Cancel. Such callbacks must therefore be in place before the click.
// The tests that click OK end by comparing the photograph with the pixels kept when the fixture
// was built.
const std::string kFirstTitle = "Zel SL-7000 Print Plug-In...";
const std::string kSecondTitle = "Zel SL-5000 Print Plug-In...";
constexpr const char* kChooser = SelectPlugInPanel::kWindow;
constexpr const char* kWaitWindow = WaiteDialog::kWindow;

// Compares whole entries, so the text given must be the complete log line, not a part of it.
bool logged(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

class LayoutExecutionTest : public LayoutDialogTest {
  protected:
    // Relies on the base fixture having opened the photograph already, since its pixels are read
    // from the current document here.
    LayoutExecutionTest() {
        for (const std::string& title : {kFirstTitle, kSecondTitle}) {
            // The handler takes its own copy of the title, because the loop's reference points
            // into a temporary list that is gone by the time the host calls it.
            application.registerExportPlugIn({"File", "Export"}, title,
                                             [this, title](const layouthost::Document& document) {
                                                 exports.push_back(title + " on " + document.title);
                                                 canvasWidth = document.width;
                                                 canvasHeight = document.height;
                                                 return HostError(0);
                                             });
        }
        // The flattened picture is kept before a dialog exists; expectPhotoUntouched compares with
        // it later.
        photoPixels = application.current()->composite(layouthost::kWhite);
    }

    // The dialog with the print plug-ins of these menu titles.
    Dialog& openWith(const std::vector<std::string>& titles,
                     const std::vector<PaperSizeDataStr>& userSizes = {}) {
        // The dialog is opened first and its device list replaced afterwards, so the plug-ins
        // found at the opening play no part in the test.
        Dialog& d = open(userSizes);
        d.XMLRT.DeviceData.assign(titles.size(), XMLDATADeviceStr{});
        for (std::size_t index = 0; index < titles.size(); ++index) {
            // The printer's name is the title up to " Print": "Zel SL-7000 Print Plug-In..." gives
            // "Zel SL-7000". A title without that word is kept whole, since find then returns
            // npos.
            copyTextField(titles[index].substr(0, titles[index].find(" Print")),
                          d.XMLRT.DeviceData[index].PrinterName);
            copyTextField(titles[index], d.XMLRT.DeviceData[index].PrintPlugin);
        }
        // The count is a field of its own beside the vector and has to be set along with it.
        d.XMLRT.DeviceCount = static_cast<int32_t>(titles.size());
        return d;
    }

    // The user answers the printer chooser, when it comes, with entry `entry` or with Cancel.
    void answerChooser(std::optional<int> entry) {
        // Stays in place until the next call replaces it. It acts only when the chooser is the
        // topmost modal window, so the run of another window passes without an answer or a count.
        port.userDuringModalRun = [this, entry] {
            if (port.modal.empty() || port.modal.back() != kChooser) {
                return;
            }
            // Counted before the answer, so a chooser that is cancelled counts as shown too.
            ++choosersShown;
            if (entry) {
                // The entry is a position in DeviceData counted from 0: with both titles loaded, 1
                // is the second plug-in. It is selected before the start button is clicked, so
                // that the click finds it chosen.
                port.chooseMenuItem(kChooser, SelectPlugInPanel::kPluginSelectBox, {*entry});
                port.click(kChooser, SelectPlugInPanel::kStartExe);
            } else {
                port.click(kChooser, SelectPlugInPanel::kCancel);
            }
        };
    }

    // The ASSERT leaves only this helper, not the calling test. It comes first because with a
    // second document open, current() might be the canvas and the comparisons below would speak of
    // the wrong picture.
    void expectPhotoUntouched() {
        ASSERT_EQ(application.documents().size(), 1u) << "the canvas document is still open";
        EXPECT_EQ(application.current()->title, "Beach.png");
        EXPECT_EQ(application.current()->composite(layouthost::kWhite), photoPixels);
    }

    std::vector<std::string> exports;
    // The size of the last canvas handed to a print plug-in.
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::vector<Rgba> photoPixels;
    int choosersShown = 0;
};

TEST_F(LayoutExecutionTest, OpeningFindsThePrintPlugInsInTheHostsMenusAndLoadsTheLists) {
    // Without the folder there is no stored user list to read, and the opening has to create the
    // folder again, which is checked below.
    std::filesystem::remove_all(layoutFolder());
    // Registered in the setup under the second menu's "Export" submenu.
    Dialog found(context);
    EXPECT_EQ(found.initLoadResult(), 0);
    ASSERT_EQ(found.XMLRT.DeviceCount, 2);
    EXPECT_EQ(textFieldView(found.XMLRT.DeviceData[0].PrinterName), "Zel SL-7000");
    EXPECT_EQ(textFieldView(found.XMLRT.DeviceData[1].PrintPlugin), kSecondTitle);
    EXPECT_GT(found.XMLRT.CanvasTempCount, 0) << "the shipped list beside the bundle";
    EXPECT_EQ(found.XMLRT.CustomCanvasCount, 0);
    // The user list has its full capacity from the start and the count alone tells how many
    // entries are in use, so its size is not zero although nothing is stored.
    EXPECT_EQ(found.XMLRT.CustomCanvasData.size(), kUserCanvasCapacity);
    EXPECT_TRUE(std::filesystem::is_directory(layoutFolder()));

    // A host whose menus hold no print plug-in: nothing is filled and the lists are empty.
    layouthost::Application bare;
    bare.open("Beach.png", 4, 4, std::vector<Rgba>(16, Rgba{1, 2, 3, layouthost::kOpaque}));
    layouthost::DocumentExecutor bareExecutor(bare, host.registry());
    host.setExecutor(&bareExecutor);
    {
        // The braces end this dialog while the bare host is still the one attached.
        Dialog none(context);
        EXPECT_EQ(none.initLoadResult(), 1);
        EXPECT_EQ(none.XMLRT.DeviceCount, 0);
        EXPECT_EQ(none.XMLRT.CanvasTempCount, 0);
        EXPECT_TRUE(none.XMLRT.CustomCanvasData.empty());
    }
    // The bare executor is a local of this test, so the fixture's own goes back before the local
    // is destroyed and the host is left pointing at nothing.
    host.setExecutor(&executor_);
}

TEST_F(LayoutExecutionTest, OpeningLeavesOutUserSizesOutsideTheLimitsAndKeepsTheListAside) {
    const auto paper = [](const std::string& name, const std::string& width,
                          const std::string& height) {
        return "<Paper><ID>0</ID><Name>" + name + "</Name><Horizontal>" + width +
               "</Horizontal><Vertical>" + height + "</Vertical></Paper>";
    };
    const auto writeUserList = [](const std::string& papers) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a dialog reads it. Opening it truncates the file, so a second call replaces
        // the list.
        std::ofstream(userCanvasListPath())
            << "<OrvaneLayoutPlugIn><PaperSize>" + papers + "</PaperSize></OrvaneLayoutPlugIn>";
    };
    std::filesystem::create_directories(layoutFolder());
    // Taking empties the register, so the check further down sees only what this opening reports.
    unreadableLayoutFiles().take();
    writeUserList(paper("Negative", "-300", "400") + paper("Wide", "500", "700") +
                  paper("Flat", "300", "0") + paper("Not a number", "nan", "400") +
                  paper("Huge", "1e300", "400") + paper("Tall", "300", "2540"));
    {
        Dialog opened(context);
        EXPECT_EQ(opened.initLoadResult(), 0);
        // Of the six sizes the negative, the zero, the NaN and the 1e300 are dropped. The two kept
        // close up in file order, Wide at 0 and Tall at 1, with no gaps where the others stood.
        ASSERT_EQ(opened.XMLRT.CustomCanvasCount, 2);
        EXPECT_EQ(textFieldView(opened.XMLRT.CustomCanvasData[0].Name), "Wide");
        EXPECT_EQ(textFieldView(opened.XMLRT.CustomCanvasData[1].Name), "Tall");
        // The whole list is kept aside for the dialog to tell as it opens.
        const std::filesystem::path list = userCanvasListPath();
        EXPECT_EQ(unreadableLayoutFiles().take(),
                  (std::vector<cf::SetAsideFile>{
                      {list, list.string() + ".unreadable", cf::SetAsideReason::partlyRead}}));
    }

    writeUserList(paper("Wide", "500", "700"));
    Dialog clean(context);
    EXPECT_EQ(clean.XMLRT.CustomCanvasCount, 1);
    // With every size inside the limits the list counts as read in full, and nothing is reported
    // as set aside.
    EXPECT_TRUE(unreadableLayoutFiles().take().empty());
}

TEST_F(LayoutExecutionTest, StartPreExecFillsTheCanvasLayoutFromTheControlsForEachEdgeType) {
    struct Case {
        int32_t edgeType;
        int32_t layoutSelect;
        bool fillColor;
        bool blurred;
    };
    const Case cases[] = {
        {kEdgeGalleryWrap, kLayoutImageWrap, false, false},
        {kEdgeGalleryWrapBlur, kLayoutImageWrap, false, true},
        {kEdgeMirrorWrap, kLayoutMirrorWrap, false, false},
        {kEdgeMirrorWrapBlur, kLayoutMirrorWrap, false, true},
        {kEdgeWhite, kLayoutColorEdge, false, false},
        {kEdgeBlack, kLayoutColorEdge, true, false},
        {kEdgeSolidColor, kLayoutColorEdge, true, false},
    };
    // One dialog serves all the cases, so a value left from the edge type before would show:
    // mirror wrap follows the blurred gallery wrap and must bring the blur back to 0.
    Dialog& d = openWith({kFirstTitle});
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.edgeType);
        choose(Dialog::kCanvasTypeOfEdge, entry.edgeType);
        // Called directly instead of through the OK button, so the record in d.info can be read by
        // itself.
        ASSERT_EQ(d.StartPreExec(), 0);
        EXPECT_EQ(d.info.LayoutSelect, entry.layoutSelect);
        EXPECT_EQ(d.info.FillColor, entry.fillColor);
        // The expected radius comes from the same function at the photograph's resolution, so
        // exact equality is meant here.
        EXPECT_EQ(d.info.GaussianPix, entry.blurred ? MathGaussianBlur(kPhotoResolution) : 0.0);
        EXPECT_STREQ(d.info.newDocInfo.newDocName, "Beach.png_GalleryWrap");
        EXPECT_EQ(d.info.newDocInfo.dpi, kPhotoResolution);
        EXPECT_EQ(d.info.newDocInfo.WidthSize, d.cvuiSet.CANVAS_SIZEH_EDIT);
        EXPECT_EQ(d.info.cvThickness, d.cvuiSet.CANVAS_THICKNESS_EDIT);
        EXPECT_EQ(d.info.srcDocInfo.DocumentID, application.current()->id);
    }
}

TEST_F(LayoutExecutionTest, ATotalOfExactly60000PixelsPassesAndOneMoreIsRefused) {
    // Front faces of 59800 and 59801 pixels at 300 ppi, with 100-pixel sides and nothing else.
    struct Case {
        int listIndex;
        bool passes;
    };
    // The total counts a side at each end: 59800 + 2 × 100 = 60000 passes, 59801 + 2 × 100 = 60001
    // does not. List index 1 is the first user size, as these begin one entry after
    // CanvasTempCount.
    const Case cases[] = {{1, true}, {2, false}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.listIndex);
        Dialog& d =
            openWith({kFirstTitle, kSecondTitle}, {userSize("Wall", 59800 * 25.4 / 300, 100),
                                                   userSize("Wall+1", 59801 * 25.4 / 300, 100)});
        // The unit is switched to pixels before the thickness is typed, so that "100" is read as
        // 100 pixels.
        choose(Dialog::kUnitList, kDisplayPixels);
        choose(Dialog::kCanvasSizeList, d.XMLRT.CanvasTempCount + entry.listIndex);
        choose(Dialog::kCanvasEdgeList, kThicknessUserValue);
        type(Dialog::kCanvasEdgeStr, "100");
        // Bleed and registration marks would add to the total and move it off the limit.
        port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, false);
        port.setChecked(Dialog::kWindow, Dialog::kCanvasRegistrationMark, false);
        // Drops messages raised while the controls were being set, leaving those of the OK click.
        port.takeAlertMessages();
        choosersShown = 0;
        // Cancelling the chooser stops the run that passes before a canvas nearly 60000 pixels
        // wide is built.
        answerChooser(std::nullopt);
        port.click(Dialog::kWindow, Dialog::kExecBtn);
        EXPECT_EQ(d.cvuiSet.CANVAS_SIZEH_EDIT, entry.passes ? 59800 : 59801);
        // The chooser comes after the size check, so its appearance shows that the size was
        // accepted.
        EXPECT_EQ(choosersShown, entry.passes ? 1 : 0);
        // Copied before the messages are taken, since the texts alone do not carry the alert's
        // style.
        const std::vector<ui::Alert> alerts = port.alerts;
        const std::vector<std::string> messages = port.takeAlertMessages();
        if (entry.passes) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages, std::vector<std::string>{text("STR_ERR_OUTSIZEOVER")});
            EXPECT_EQ(alerts[0].style, ui::AlertStyle::warning) << "an input error";
        }
        EXPECT_TRUE(exports.empty()) << "nothing is built";
        expectPhotoUntouched();
    }
}

TEST_F(LayoutExecutionTest, OkBuildsHandsTheCanvasToTheChosenPrintPlugInAndClosesIt) {
    Dialog& d = openWith({kFirstTitle, kSecondTitle});
    // Starts on the first plug-in, so the 1 found afterwards can only come from the chooser's
    // answer.
    d.cvuiSet.dev = 0;
    choose(Dialog::kCanvasTypeOfEdge, kEdgeMirrorWrap);
    answerChooser(1);
    // The dump and the log are cleared so that the single playing of the title and the window
    // entries below belong to this click.
    host.clearDump();
    port.log.clear();
    port.click(Dialog::kWindow, Dialog::kExecBtn);

    EXPECT_EQ(choosersShown, 1);
    EXPECT_EQ(d.cvuiSet.dev, 1);
    EXPECT_EQ(exports, std::vector<std::string>{kSecondTitle + " on Beach.png_GalleryWrap"});
    EXPECT_EQ(countLines(host.dump(), kSecondTitle), 1);
    EXPECT_TRUE(port.takeAlertMessages().empty());
    // The dialog makes way for the wait window and comes back afterwards.
    EXPECT_TRUE(logged(port.log, "close Resource"));
    EXPECT_TRUE(logged(port.log, "begin WaiteDialog"));
    EXPECT_TRUE(port.isVisible(Dialog::kWindow));
    EXPECT_FALSE(port.isVisible(kWaitWindow));
    expectPhotoUntouched();

    // Another run with the chooser cancelled builds nothing.
    answerChooser(std::nullopt);
    port.click(Dialog::kWindow, Dialog::kExecBtn);
    // Still the one export of the first run, and the cancelled chooser leaves the earlier choice
    // of printer as it was.
    EXPECT_EQ(exports.size(), 1u);
    EXPECT_EQ(d.cvuiSet.dev, 1);
    expectPhotoUntouched();
}

// The print size the dialog states is the size of the canvas its OK builds and prints, whatever
// the resolution rounds: the registration marks' margin is their length and their gap, each in
// whole pixels, as the build makes them (at 72 ppi 28 + 14 pixels, where 15 mm would be 43). In
// millimetres and inches it reads as the print dialog's Page Setup reads for that canvas.
TEST_F(LayoutExecutionTest, ThePrintSizeShownIsTheSizeOfTheCanvasBuilt) {
    struct Case {
        double resolution;
        int edge;
        bool bleed;
        bool marks;
    };
    const std::vector<Case> cases{
        {72, kEdgeMirrorWrap, true, true},   {72, kEdgeGalleryWrap, false, true},
        {96, kEdgeBlack, true, true},        {150, kEdgeMirrorWrapBlur, true, false},
        {240, kEdgeSolidColor, false, true}, {300, kEdgeMirrorWrap, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " ppi, edge " << c.edge);
        // Set before the dialog opens, so the dialog works with this resolution from the start.
        application.current()->resolution = c.resolution;
        // A single plug-in means no chooser, so the click on OK goes straight on to the build.
        openWith({kFirstTitle});
        choose(Dialog::kCanvasTypeOfEdge, c.edge);
        port.setChecked(Dialog::kWindow, Dialog::kCanvasBleedtBtn, c.bleed);
        port.setChecked(Dialog::kWindow, Dialog::kCanvasRegistrationMark, c.marks);
        choose(Dialog::kUnitList, kDisplayPixels);
        // The size is read in all three units before the click, as the dialog's promise, and
        // compared with the canvas only after the build.
        const std::string statedPixels = shown(Dialog::kOutImageSizeStr);
        choose(Dialog::kUnitList, kDisplayInches);
        const std::string statedInches = shown(Dialog::kOutImageSizeStr);
        choose(Dialog::kUnitList, kDisplayMillimetres);
        const std::string statedMillimetres = shown(Dialog::kOutImageSizeStr);
        // Zeroed so that the canvas of the case before cannot pass for this one when nothing is
        // printed.
        canvasWidth = canvasHeight = 0;
        port.click(Dialog::kWindow, Dialog::kExecBtn);
        ASSERT_GT(canvasWidth, 0) << "no canvas was printed";

        EXPECT_EQ(statedPixels, std::to_string(canvasWidth) + " x " + std::to_string(canvasHeight) +
                                    " " + text("STR_SIZEUNIT_PIXEL"));
        // Page Setup takes whole pixels per inch; the resolutions in the table are whole, so the
        // cast loses nothing.
        const auto pageSetup = [&](uint32_t unit, const char* unitKey) {
            return pageSetupSize(canvasWidth, canvasHeight, static_cast<int32_t>(c.resolution),
                                 unit) +
                   " " + text(unitKey);
        };
        EXPECT_EQ(statedMillimetres, pageSetup(kDisplayMillimetres, "STR_SIZEUNIT_MM"));
        EXPECT_EQ(statedInches, pageSetup(kDisplayInches, "STR_SIZEUNIT_INCH"));
        EXPECT_TRUE(port.takeAlertMessages().empty());
        expectPhotoUntouched();
    }
}

TEST_F(LayoutExecutionTest, WithOnePrintPlugInNoChooserIsShown) {
    Dialog& d = openWith({kSecondTitle});
    // Lies outside a list of one entry, so the run has to bring the index back to 0 itself.
    d.cvuiSet.dev = 3;
    // An answer is ready all the same, so a chooser that did come up would be counted.
    answerChooser(0);
    port.click(Dialog::kWindow, Dialog::kExecBtn);
    EXPECT_EQ(choosersShown, 0);
    EXPECT_FALSE(logged(port.log, std::string("runModal ") + kChooser));
    EXPECT_EQ(d.cvuiSet.dev, 0);
    EXPECT_EQ(exports, std::vector<std::string>{kSecondTitle + " on Beach.png_GalleryWrap"});
    expectPhotoUntouched();
}

TEST_F(LayoutExecutionTest, AFailedOrCancelledBuildIsToldAndNothingIsPrinted) {
    openWith({kFirstTitle});
    host.clearDump();
    // Makes the host answer this event with the out-of-memory error, which must reach the user as
    // the memory message while the dialog comes back.
    host.failEvent(PIUCharToID("Dplc"), kLayoutOutOfMemory);
    port.click(Dialog::kWindow, Dialog::kExecBtn);
    EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text("STR_ERR_MEM_ALLOC")});
    EXPECT_TRUE(port.isVisible(Dialog::kWindow));

    // The user presses the wait window's Cancel while the canvas is being built.
    port.userDuringProcessEvents = [this] {
        // The callback runs whenever events are processed, so it has to wait until the window is
        // up and its button can be pressed.
        if (port.isVisible(kWaitWindow) &&
            port.isEnabled(kWaitWindow, WaiteDialog::kCancelButton)) {
            port.click(kWaitWindow, WaiteDialog::kCancelButton);
        }
    };
    port.click(Dialog::kWindow, Dialog::kExecBtn);
    EXPECT_EQ(port.takeAlertMessages(), std::vector<std::string>{text("STR_INTERRUPTION_MSG")});
    EXPECT_TRUE(port.isVisible(Dialog::kWindow));
    // Nothing clears the list between the two runs, so this one check covers both the failed and
    // the cancelled build.
    EXPECT_TRUE(exports.empty());
    expectPhotoUntouched();
}

}  // namespace
}  // namespace layout::uitest
