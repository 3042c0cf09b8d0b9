// The history tab through the scripted port on a shipped printer's real media database: the
// presets it lists and enables, the history dialog it opens and whose changes Cancel undoes, the
// applying of the default entry and of favourites (units, crop, colour engine, position, kept
// caption, the stored favourite untouched), and the caption's controls, enabling and comment.
#include "panels/history_setup_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "basic_setup_fixture.h"
#include "dialogs/dialog_notifications.h"
#include "history_favorites.h"
#include "main_window_layout.h"
#include "subdialogs/comment_edit.h"
#include "subdialogs/print_history_dialog.h"
#include "support/scoped_variable.h"

namespace {

using basic_setup_test::EventLog;
using basic_setup_test::kInkChangePrinter;
using basic_setup_test::kMatteMedium;
using basic_setup_test::Machine;
using basic_setup_test::Model;
using basic_setup_test::RecordingPort;
using basic_setup_test::RecordingStrip;
using dialogs_test::TableStrings;
using Panel = panels::kHistorySetupControl;
using subdialogs::kPrintHistory;

constexpr char kMainWindow[] = "PLMainUI";
constexpr char kDefaultEntryText[] = "Default settings";
// A medium number that the printer's media are expected to lack, so the row of a favourite on it
// must come out disabled.
constexpr std::int16_t kUnknownMedium = 9999;

// The engine numbers as UISave::ConversionEngine stores them and model.convertEngine() returns
// them.
constexpr std::int32_t kEngineBuiltIn = 1;
constexpr std::int32_t kEngineAdobe = 2;
// The unit numbers as model.unit() and model.defaultUnit() return them; 0 is neither, which lets a
// test see that applying wrote the unit.
constexpr std::uint16_t kUnitMillimetre = 2;
constexpr std::uint16_t kUnitInch = 4;

// The notifications the fixture writes to the log as "note:" plus the name. One that is not listed
// here leaves no trace, so an exact comparison of the log says nothing about it; add it here
// before a test relies on it.
constexpr const char* kRecordedNotifications[] = {
    dialogs::kChangePreviewFrameSizeNotification, dialogs::kGetLeftOrCenterPositionNotification,
    dialogs::kSetPositionValueNotification,       dialogs::kChangeColorNotification,
    dialogs::kChangeUISettingNotification,
};

// The controls that follow the caption's own switch. The switch itself, kInfoPrintChk, is left out
// because it depends on noFrame alone, and the last entry needs the comment's check box as well.
constexpr const char* kCaptionControls[] = {
    Panel::kInfoPrintPositonMenu, Panel::kPrintHistoryNumChk,     Panel::kPrintFileNameChk,
    Panel::kPrintDateTimeChk,     Panel::kPrintColorAdjustChk,    Panel::kPrintPrinterNameChk,
    Panel::kPrintCommentChk,      Panel::kPrintCommentEditButton,
};
// Controls that must stay enabled whatever the caption's state is.
constexpr const char* kPresetControls[] = {Panel::kPresetDetailButton};

// Runs the panel against a real settings model and a port that plays the user. The constructor
// prepares the windows and the recording, SetUp fills the model and wakes the panel, and each test
// then acts through the port and reads the result from the controls, the model and the log. Port,
// strip and observers all write into the one log, so it shows the order of events between them.
// Rows 0 to 3 are fixed by SetUp, and a favourite that a test adds first gets row 4.
class HistorySetup : public testing::Test {
  protected:
    HistorySetup() {
        for (const char* layout : {kMainWindow, Panel::kLayout, subdialogs::kPrintHistoryLayout,
                                   subdialogs::kCommentEditLayout}) {
            // The port is told of the layouts before loadWindow and placePanel use them; the two
            // subdialogs' layouts are needed later, when the panel opens them.
            port.layouts.insert(layout);
        }
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        port.placePanel(Panel::kLayout, kMainWindow, main_dialog::kHistorySetupView);
        for (const char* name : kRecordedNotifications) {
            // The returned observers are kept in the fixture so that the recording lasts for the
            // whole test. The name is captured by value because the loop variable changes with
            // each round.
            observers_.push_back(cf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const cf::Notification&) {
                    log.push_back(std::string("note:") + name);
                }));
        }
    }
    // The body runs before any member is destroyed, so panel and model are both still alive, and
    // the panel stops before the model's media database closes under it. This also runs after a
    // failed ASSERT in SetUp, possibly for a panel that was not woken.
    ~HistorySetup() override {
        panel.terminate();
        model.closeMdbDB();
    }
    // Sets up in the order the panel depends on: the printer first, then the lists and the medium,
    // then the panel, which must find the favourites in the model when it wakes. The resulting
    // rows are 0 the default entry, 1 "Matte 24", 2 "Gone Medium" and 3 the nameless one.
    void SetUp() override {
        ASSERT_TRUE(machine.ready());
        ASSERT_TRUE(basic_setup_test::setUpModel(model, kInkChangePrinter, 1));
        model.setPrintHistoryData(nullptr);
        model.createFavoriteData();  // the default entry
        // The tests address favourites by row number, so the list has to start with exactly the
        // default entry.
        ASSERT_EQ(model.getFavoriteData()->entries.size(), 1u);
        model.setMediumID(kMatteMedium);
        addFavorite("Matte 24", kMatteMedium, [](UISave&) {});
        addFavorite("Gone Medium", kUnknownMedium, [](UISave&) {});
        addFavorite(std::nullopt, kMatteMedium, [](UISave&) {});
        panel.awakeFromNib();
        ASSERT_EQ(panel.setPrinterInfo(model.getPrinterPopupName(), kInkChangePrinter.name,
                                       kInkChangePrinter.id),
                  0u);
        // Drops what waking the panel recorded, so that a test's log starts with the test's own
        // actions.
        log.clear();
    }

    template <class Change>
    void addFavorite(std::optional<std::string> name, std::int16_t medium, Change change) {
        // The namespace has to be written out: inside this member an unqualified addFavorite would
        // find the member itself and not the free function.
        history_test::addFavorite(model, std::move(name), medium, change);
    }
    // Makes the panel read the model again. Tests that change the favourites or the caption
    // directly in the model call it before they use the controls.
    void rebuildList() { panel.initControls(); }
    // Asks the table's data source for each row as drawing the table would, so it returns what the
    // user sees and not what the model holds.
    std::vector<std::string> shownNames() {
        auto& table = port.control(Panel::kLayout, Panel::kHistoryPresetList);
        std::vector<std::string> names;
        for (int row = 0; row < table.rowCount; ++row) {
            names.push_back(table.source.cell(Panel::kNameColumn, row).text);
        }
        return names;
    }
    // Reads the rows' enabling from the data source, in the same order as shownNames().
    std::vector<bool> shownEnabled() {
        auto& table = port.control(Panel::kLayout, Panel::kHistoryPresetList);
        std::vector<bool> enabled;
        for (int row = 0; row < table.rowCount; ++row) {
            enabled.push_back(table.source.rowEnabled(row));
        }
        return enabled;
    }
    bool enabled(const char* control) { return port.control(Panel::kLayout, control).enabled; }
    /// Selects the preset row and applies it as the user does.
    void apply(int row) {
        port.clickRow(Panel::kLayout, Panel::kHistoryPresetList, row);
        // Selecting the row may log something too; clearing here leaves only what the Apply button
        // causes, which the checks of log.front(), log.back() and the whole log count on.
        log.clear();
        port.click(Panel::kLayout, Panel::kPresetAPPButton);
    }
    // Takes a snapshot of the model's settings by value. Two snapshots compare equal when nothing
    // in them changed, and one can be altered and written back.
    UISave current() const {
        UISave settings;
        model.convertToUISave(&settings);
        return settings;
    }

    // The order of these members matters: they are constructed from top to bottom and destroyed in
    // reverse. The port and the strip refer to the log, the context to port, model, strings and
    // the machine's bundle, and the panel to context and strip, so each must come after what it
    // uses.
    Machine machine;
    EventLog log;
    RecordingPort port{log};
    TableStrings strings{{"STEXT_PRESET_DEFAULT", kDefaultEntryText},
                         {"MENU_TOP_HEADER", "Above"},
                         {"MENU_BOTTOM_FOOTER", "Below"}};
    Model model;
    main_dialog::PartContext context{port, &model, strings, machine.bundle()};
    RecordingStrip strip{context, log};
    Panel panel{context, strip};

  private:
    // Declared last and so destroyed first, while the log that their callbacks write to still
    // exists.
    std::vector<cf::NotificationCenter::Observer> observers_;
};

TEST_F(HistorySetup, ListsTheFavoritesAndAppliesOnlyThoseWhoseMediumIsHere) {
    // The nameless favourite is listed as a single space, not as an empty text.
    EXPECT_EQ(shownNames(),
              (std::vector<std::string>{kDefaultEntryText, "Matte 24", "Gone Medium", " "}));
    EXPECT_EQ(shownEnabled(), (std::vector<bool>{true, true, false, true}));
    EXPECT_FALSE(enabled(Panel::kPresetAPPButton));  // no row selected

    const struct {
        int row;
        bool applicable;
    } cases[] = {{1, true}, {2, false}, {0, true}, {3, true}};
    // The order of the rows makes the button change each time: row 1 enables it, row 2 must
    // disable it again, and row 0 must bring it back. A panel that set the button just once would
    // fail.
    for (const auto& c : cases) {
        port.clickRow(Panel::kLayout, Panel::kHistoryPresetList, c.row);
        EXPECT_EQ(enabled(Panel::kPresetAPPButton), c.applicable) << c.row;
    }
}

TEST_F(HistorySetup, WithNoRowSelectedApplyDoesNothingAndDetailOpensOnRowZero) {
    const UISave before = current();
    port.click(Panel::kLayout, Panel::kPresetAPPButton);
    EXPECT_EQ(current(), before);
    // The log was emptied at the end of SetUp, so an empty log here means that the click raised
    // neither an alert nor a recorded notification.
    EXPECT_TRUE(log.empty());

    // Starts at a value that is no row, so the final check fails if the dialog never runs and the
    // callback is not called.
    int shownRow = -2;
    // The callback plays the user while the dialog is running, inside the click that opens it. It
    // must therefore be set before that click, and it has to press a button that ends the dialog.
    port.userDuringModalRun = [&] {
        shownRow =
            port.control(subdialogs::kPrintHistoryLayout, kPrintHistory::kFavoriteList).selectedRow;
        port.click(subdialogs::kPrintHistoryLayout, subdialogs::kCancelButton);
    };
    port.click(Panel::kLayout, Panel::kPresetDetailButton);
    EXPECT_EQ(shownRow, 0);
}

TEST_F(HistorySetup, DetailThenCancelRestoresBothListsAfterDeletionsAndRenames) {
    model.addPrintHistoryData(0, 1);
    model.addPrintHistoryData(0, 1);
    ASSERT_EQ(model.getPrintHistoryData()->entries.size(), 2u);
    // Both lists are copied by value, because the dialog replaces the lists in the model and a
    // pointer would not keep the old contents.
    const PrintJobs history = *model.getPrintHistoryData();
    const PrintJobs favorites = *model.getFavoriteData();

    // Noted inside the dialog to prove that the deletion really happened: four favourites become
    // three, and the rename leaves the count alone. Without it the test would also pass if the
    // dialog's buttons did nothing.
    std::size_t favoritesInDialog = 0;
    port.userDuringModalRun = [&] {
        const char* dialog = subdialogs::kPrintHistoryLayout;
        port.clickRow(dialog, kPrintHistory::kFavoriteList, 1);
        port.click(dialog, kPrintHistory::kFavoriteDelButton);
        port.clickRow(dialog, kPrintHistory::kPrintHistoryList, 0);
        port.click(dialog, kPrintHistory::kPrintHistoryDelButton);
        // A rename writes a new list into the model as every change of the dialog does.
        PrintJobsPtr renamed = GetCopyPrintJobs(model.getFavoriteData());
        // The last entry is the nameless one, so the rename also has to be undone to no name at
        // all.
        renamed->entries.back().NameString = "Renamed";
        model.setFavoriteData(std::move(renamed));
        favoritesInDialog = model.getFavoriteData()->entries.size();
        EXPECT_NE(*model.getPrintHistoryData(), history);
        port.click(dialog, subdialogs::kCancelButton);
    };
    // A double click on a row opens the same dialog as the Detail button.
    port.doubleClickRow(Panel::kLayout, Panel::kHistoryPresetList, 3);
    EXPECT_EQ(favoritesInDialog, favorites.entries.size() - 1);
    EXPECT_EQ(*model.getPrintHistoryData(), history);
    EXPECT_EQ(*model.getFavoriteData(), favorites);
    EXPECT_EQ(shownNames().size(), 4u);
}

TEST_F(HistorySetup, DetailThenOkShowsTheNewListWithRowZeroSelected) {
    port.userDuringModalRun = [&] {
        // Index 1 is "Matte 24". The deletion works on a copy, which then replaces the model's
        // list as a whole.
        PrintJobsPtr shorter = DeletePrintJob(GetCopyPrintJobs(model.getFavoriteData()), 1);
        model.setFavoriteData(std::move(shorter));
        port.click(subdialogs::kPrintHistoryLayout, subdialogs::kOkButton);
    };
    // Row 2 is the favourite whose medium is missing, so Apply is disabled before the dialog.
    // Finding it enabled afterwards shows that the panel selected row 0 and worked out the
    // enabling anew.
    port.clickRow(Panel::kLayout, Panel::kHistoryPresetList, 2);
    port.click(Panel::kLayout, Panel::kPresetDetailButton);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{kDefaultEntryText, "Gone Medium", " "}));
    EXPECT_EQ(port.control(Panel::kLayout, Panel::kHistoryPresetList).selectedRow, 0);
    EXPECT_TRUE(enabled(Panel::kPresetAPPButton));
}

TEST_F(HistorySetup, TheDefaultEntryTakesTheImagesNameNoCropAndTheLocalesUnit) {
    ExportImageData image;
    image.dataFileName = "harbour.tif";
    model.setExportImageData(nullptr, image);
    const struct {
        const char* locale;
        std::uint16_t unit;
    } cases[] = {{"en_US.UTF-8", kUnitInch}, {"en_GB.UTF-8", kUnitMillimetre}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Holds for one round of the loop, so the next locale does not build on this one. With
        // en_US the default unit must be 4, with en_GB it must be 2.
        testsupport::ScopedVariable locale("LC_ALL", c.locale);
        // Crop, selection and unit are given values the default entry must replace. They are set
        // again in each round because the previous apply has already reset them, and the second
        // round would otherwise prove nothing.
        model.setSelRangePrint(1);
        model.setFirstSelect(1);
        model.setClopFlag(1);
        model.setSelectBox({10, 20, 300, 400});
        model.setUnit(0);
        apply(0);
        EXPECT_EQ(model.defaultUnit(), c.unit);
        EXPECT_EQ(model.unit(), c.unit);
        EXPECT_EQ(model.saveDataName(), "harbour.tif");
        EXPECT_EQ(model.selRangePrint(), 0);
        EXPECT_EQ(model.firstSelect(), 0);
        EXPECT_EQ(model.clopFlag(), 0);
        EXPECT_EQ(model.getExportImageData().selectBox, PlgRect{});
        EXPECT_EQ(model.convertEngine(), kEngineBuiltIn);  // no Adobe engine on this machine
        // The settings notification must come last, after the changes it announces.
        EXPECT_EQ(log.back(), std::string("note:") + dialogs::kChangeUISettingNotification);
    }
}

TEST_F(HistorySetup, AFavoriteOfTheAdobeEngineFallsBackToTheBuiltInEngineWithAnAlert) {
    addFavorite("Adobe", kMatteMedium, [](UISave& s) {
        // The favourite says 0 and the model is set to 1 below, so the final 1 shows that the
        // favourite's black point compensation was dropped along with its engine.
        s.ConversionEngine = kEngineAdobe;
        s.BlackPointCompensation = 0;
    });
    rebuildList();
    model.setAdobeCMMInstalled(0);
    model.setBlackCorect(1);
    // Row 4 is the first one after the four rows of SetUp.
    apply(4);
    EXPECT_EQ(log.front(), "alert:MESS_MSG_NO_APPLY_ADOBE_CMM");
    EXPECT_EQ(model.convertEngine(), kEngineBuiltIn);
    EXPECT_EQ(model.blackCorect(), 1);  // the current black point compensation
}

TEST_F(HistorySetup, ColourChoicesThatCannotBeHonouredHereFallBackWithTheirAlerts) {
    constexpr std::uint8_t kHostPhotoApplication = 2;
    constexpr std::uint8_t kHostImageEditor = 1;
    const std::string missingProfile = "/nonexistent/profiles/gone.icc";
    // One row of the table: `machine` prepares the computer and the current settings, `favorite`
    // alters the stored entry, `answer` replies to an alert, and `alerts` lists exactly the alerts
    // expected, in order. An empty list means that the fallback must happen silently.
    const struct Case {
        const char* name;
        std::function<void(Model&)> machine;  // this computer and the current settings
        std::function<void(UISave&)> favorite;
        int answer;  // to an alert with Cancel
        EventLog alerts;
        std::function<void(const Model&)> check;
    } cases[] = {
        {"a missing proof profile turns the proof off",
         [](Model&) {},
         [&](UISave& s) {
             s.Proof = 1;
             s.ProofProfilePath = missingProfile;
         },
         ui::kAlertFirstButtonReturn,
         {"alert:MESS_MSG_NO_APPLY_PROOF_PROFILE"},
         [](const Model& m) { EXPECT_EQ(m.proof(), 0); }},
        {"a missing output profile turns matching through it into colour",
         [](Model& m) { m.setPreviewProof(1); },
         [&](UISave& s) {
             s.ColorMode = color_modes::kProfile;
             s.OutputProfilePath = missingProfile;
         },
         ui::kAlertFirstButtonReturn,
         {},
         [=](const Model& m) { EXPECT_EQ(m.colorMode(), color_modes::kAutoColor); }},
        {"no output profile with the proof preview on is told",
         [](Model& m) { m.setPreviewProof(1); },
         [](UISave& s) {
             s.ColorMode = color_modes::kAutoColor;
             s.OutputProfilePath.reset();
         },
         ui::kAlertFirstButtonReturn,
         {"alert:MESS_ERR_NOT_EXIST_COLOR_PROFILE"},
         [](const Model&) {}},
        {"another black point: Cancel keeps the current one",
         [=](Model& m) {
             m.setAdobeCMMInstalled(1);
             m.setFirstBPCValue(0);
             m.setBlackCorect(0);
             m.setCallApplicationType(kHostPhotoApplication);
         },
         [=](UISave& s) {
             s.ColorMode = color_modes::kProfile;
             s.ConversionEngine = kEngineAdobe;
             s.BlackPointCompensation = 1;
         },
         ui::kAlertSecondButtonReturn,
         {"alert:MESS_CHANGE_BLACKSPOT_CORRECT_VPX"},
         [](const Model& m) { EXPECT_EQ(m.blackCorect(), 0); }},
        {"another black point: OK takes the favourite's",
         [=](Model& m) {
             m.setAdobeCMMInstalled(1);
             m.setFirstBPCValue(0);
             m.setBlackCorect(0);
             m.setCallApplicationType(kHostImageEditor);
         },
         [=](UISave& s) {
             s.ColorMode = color_modes::kProfile;
             s.ConversionEngine = kEngineAdobe;
             s.BlackPointCompensation = 1;
         },
         ui::kAlertFirstButtonReturn,
         {"alert:MESS_CHANGE_BLACKSPOT_CORRECT_PH"},
         [](const Model& m) { EXPECT_EQ(m.blackCorect(), 1); }},
    };
    // Taken before the favourites are added, so it is 4, the row of the first case; the five cases
    // then occupy rows 4 to 8 in the order of the table.
    int row = static_cast<int>(shownNames().size());
    for (const Case& c : cases) {
        addFavorite(c.name, kMatteMedium, [&](UISave& s) {
            // Favourites start from the current settings. Engine and proof are set to harmless
            // values first so that a case raises just the alert it is about, and the case's own
            // changes come after so that they win.
            s.ConversionEngine = kEngineBuiltIn;
            s.Proof = 0;
            c.favorite(s);
        });
    }
    rebuildList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same computer, since an earlier one may have installed the
        // engine or switched the proof preview on.
        model.setAdobeCMMInstalled(0);
        model.setPreviewProof(0);
        c.machine(model);
        port.alertResponses.push_back(c.answer);
        apply(row++);
        // An answer is queued even for a case without an alert; left in the queue, it would reply
        // to the next case's alert.
        port.alertResponses.clear();
        EventLog alerts;
        // The log also holds the notifications and the strip's calls, which this test does not
        // compare.
        for (const std::string& entry : log) {
            if (entry.starts_with("alert:")) {
                alerts.push_back(entry);
            }
        }
        EXPECT_EQ(alerts, c.alerts);
        c.check(model);
    }
}

TEST_F(HistorySetup, CustomPlacementKeepsItsMarginsLeftAndCentreAreRecomputed) {
    constexpr std::int32_t kTop = 4321;
    constexpr std::int32_t kLeft = 765;
    // What the preview answers to the question of the centre position.
    constexpr std::int32_t kCentreTop = 1500;
    constexpr std::int32_t kCentreLeft = 900;
    // Plays the preview, which answers by writing the margins into the model while the
    // notification is being posted. It starts from current() so that everything but the two
    // margins stays as it is.
    const auto centre = cf::NotificationCenter::defaultCenter().addObserver(
        dialogs::kGetLeftOrCenterPositionNotification, nullptr, [this](const cf::Notification&) {
            UISave position = current();
            position.FromTopMargin = kCentreTop;
            position.FromLeftMargin = kCentreLeft;
            model.convertFromUISavePageSetup(position);
        });
    // All three favourites store the same margins, 4321 and 765, so the layout alone decides
    // whether these survive. Layout 0 is on row 4, layout 1 on row 5 and layout 2 on row 6.
    for (const std::int32_t layout : {0, 1, 2}) {
        addFavorite("Layout " + std::to_string(layout), kMatteMedium, [&](UISave& s) {
            s.Layout = layout;
            s.FromTopMargin = kTop;
            s.FromLeftMargin = kLeft;
        });
    }
    rebuildList();

    apply(6);  // custom
    EXPECT_EQ(model.printLayoutTop(), kTop);
    EXPECT_EQ(model.printLayoutLeft(), kLeft);

    apply(5);  // centre
    EXPECT_EQ(model.printLayoutTop(), kCentreTop);
    EXPECT_EQ(model.printLayoutLeft(), kCentreLeft);

    apply(4);  // left: the default position the model computes
    const std::int32_t top = model.printLayoutTop();
    const std::int32_t left = model.printLayoutLeft();
    EXPECT_NE(top, kTop);
    // Computing the defaults once more must change nothing, which shows that applying had already
    // put the default position there without this test knowing its numbers.
    model.setDefaultTopPositionValue();
    model.setDefaultLeftPositionValue();
    EXPECT_EQ(model.printLayoutTop(), top);
    EXPECT_EQ(model.printLayoutLeft(), left);
}

TEST_F(HistorySetup, ApplyingKeepsTheCaptionAndTheDialogStateAndNeverChangesTheFavorite) {
    addFavorite("Captioned", kMatteMedium, [](UISave& s) {
        // With the built-in engine no engine alert can get into the log, which is compared as a
        // whole below.
        s.ConversionEngine = kEngineBuiltIn;
        s.PrintInformation = 1;
        s.CommentChk = 1;
        s.CommentDetails = "the favourite's comment";
        // The number of copies shows that the favourite was really applied; without it the
        // unchanged caption could just mean that nothing happened.
        s.Copies = 7;
    });
    rebuildList();
    model.setCaption(0);
    model.setCaptionComment("current comment");
    model.setNotEndDialog(1);
    model.setWindowZoom(1);
    model.setSelectTab(4);
    const PrintJobs stored = *model.getFavoriteData();
    apply(4);
    EXPECT_EQ(current().Copies, 7);
    EXPECT_EQ(model.caption(), 0);
    EXPECT_EQ(model.captionComment(), "current comment");
    EXPECT_EQ(model.notEndDialog(), 1);
    EXPECT_EQ(model.windowZoom(), 1);
    EXPECT_EQ(model.selectTab(), 4);
    EXPECT_EQ(*model.getFavoriteData(), stored);
    // Comparing the whole log fixes the order, strip before colour before settings, and also rules
    // out any alert or position notification.
    EXPECT_EQ(log, (EventLog{"strip:validatePreviewMenu",
                             std::string("note:") + dialogs::kChangeColorNotification,
                             std::string("note:") + dialogs::kChangeUISettingNotification}));
}

TEST_F(HistorySetup, CaptionControlsAreEnabledOnlyWhileACaptionCanBePrinted) {
    // The three levels build on each other: the switch needs noFrame to be 0, the items also need
    // the caption, and editing also needs the comment. The first case has caption and comment on,
    // and noFrame still disables everything.
    const struct {
        std::uint8_t noFrame, caption, comment;
        bool infoPrint, items, commentEdit;
    } cases[] = {
        {1, 1, 1, false, false, false},
        {0, 0, 1, true, false, false},
        {0, 1, 0, true, true, false},
        {0, 1, 1, true, true, true},
    };
    for (const auto& c : cases) {
        // The casts make the trace show digits, because a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << int(c.noFrame) << int(c.caption) << int(c.comment));
        model.setNoFrame(c.noFrame);
        model.setCaption(c.caption);
        model.setJobComment(c.comment);
        // The setters alone are not enough here: this notification is what makes the panel work
        // out the enabling again.
        cf::NotificationCenter::defaultCenter().post(dialogs::kChangeCaptionEnableNotification);
        EXPECT_EQ(enabled(Panel::kInfoPrintChk), c.infoPrint);
        for (const char* control : kCaptionControls) {
            const bool expected =
                control == Panel::kPrintCommentEditButton ? c.commentEdit : c.items;
            EXPECT_EQ(enabled(control), expected) << control;
        }
        // The title and the comment's text show their state through grey text and not through
        // `enabled`.
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kInfoPrintPositonTitle).greyText, !c.items);
        EXPECT_EQ(port.control(Panel::kLayout, Panel::kPrintCommentTextView).greyText,
                  !c.commentEdit);
        for (const char* control : kPresetControls) {
            EXPECT_TRUE(enabled(control)) << control;
        }
    }
}

TEST_F(HistorySetup, CaptionChoicesGoToTheModelAndTheLeftPositionMakesRoom) {
    model.setNoFrame(0);
    model.setCaption(0);
    // Layout 0 is the left position, which has to be computed again when a caption takes up room.
    // That is why the position notification comes before the one about the frame size.
    model.setPrintLayout(0);
    rebuildList();
    port.clickCheckBox(Panel::kLayout, Panel::kInfoPrintChk);
    EXPECT_EQ(model.caption(), 1);
    EXPECT_TRUE(enabled(Panel::kPrintFileNameChk));
    EXPECT_EQ(log, (EventLog{std::string("note:") + dialogs::kSetPositionValueNotification,
                             std::string("note:") + dialogs::kChangePreviewFrameSizeNotification}));

    const struct {
        const char* check;
        std::uint8_t (Model::*value)() const;
    } checks[] = {
        {Panel::kPrintHistoryNumChk, &Model::number},
        {Panel::kPrintFileNameChk, &Model::imFileName},
        {Panel::kPrintDateTimeChk, &Model::dateTime},
        {Panel::kPrintColorAdjustChk, &Model::colorSet},
        {Panel::kPrintPrinterNameChk, &Model::printerName},
        {Panel::kPrintCommentChk, &Model::jobComment},
    };
    // The starting values are not set by the test, so it checks that each click changes the value
    // its getter returns.
    for (const auto& c : checks) {
        const std::uint8_t before = (model.*c.value)();
        port.clickCheckBox(Panel::kLayout, c.check);
        EXPECT_NE((model.*c.value)(), before) << c.check;
    }
    // With a layout other than left, moving the caption must change the frame size alone, with no
    // position notification.
    model.setPrintLayout(1);
    log.clear();
    ASSERT_TRUE(port.chooseMenuItem(Panel::kLayout, Panel::kInfoPrintPositonMenu, {2}));
    EXPECT_EQ(model.infoPosition(), 2);
    EXPECT_EQ(log, (EventLog{std::string("note:") + dialogs::kChangePreviewFrameSizeNotification}));
}

TEST_F(HistorySetup, TheCommentDialogsTextGoesToTheModelOnlyThroughOk) {
    model.setNoFrame(0);
    model.setCaption(1);
    // The edit button is enabled only with the frame allowed, the caption on and the comment on,
    // so all three are set before the dialog is opened.
    model.setJobComment(1);
    model.setCaptionComment("first");
    rebuildList();
    EXPECT_EQ(port.control(Panel::kLayout, Panel::kPrintCommentTextView).text, "first");
    // Cancel has to come first: it must leave "first" in place, which could no longer be checked
    // once OK has stored the new text.
    for (const char* button : {subdialogs::kCancelButton, subdialogs::kOkButton}) {
        port.userDuringModalRun = [&] {
            port.setTextByUser(subdialogs::kCommentEditLayout, subdialogs::kCommentEdit::kEditField,
                               "Gallery night");
            port.click(subdialogs::kCommentEditLayout, button);
        };
        port.click(Panel::kLayout, Panel::kPrintCommentEditButton);
        EXPECT_EQ(model.captionComment(),
                  button == subdialogs::kOkButton ? "Gallery night" : "first");
    }
    EXPECT_EQ(model.captionComment(), "Gallery night");
    EXPECT_EQ(port.control(Panel::kLayout, Panel::kPrintCommentTextView).text, "Gallery night");
}

}  // namespace
