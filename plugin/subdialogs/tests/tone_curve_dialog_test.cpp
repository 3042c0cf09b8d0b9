// The tone-curve dialog through the scripted port, with the shipped model-information bundle for
// the printer's defaults and tone-curve files in a temporary folder: opening in both modes, the
// mouse and the value controls writing every change to the settings model, OK and Cancel, the
// channel pop-up, Defaults, loading and saving.
#include "subdialogs/tone_curve_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cf/folders.h"
#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "printer/printer_function.h"
#include "scripted_port.h"
#include "settings/ui_setting.h"
#include "support/model_atlas_host.h"
#include "support/temporary_folder.h"
#include "tone_curve_fixture.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using Tone = subdialogs::kToneCurve;
using subdialogs_test::contents;
using subdialogs_test::kGrey;
using subdialogs_test::kViewOffset;
using subdialogs_test::pointsOf;
using Points = std::vector<std::pair<int, int>>;

using subdialogs_test::kMainWindow;
// Runs the tone-curve dialog against a scripted port and follows each curve through three places:
// the caller's record, the settings model and the controls. An edit reaches the model and the
// fields at once, while the record changes only on OK. The fixture gives record and model the same
// curves, and run() shows a dialog whose acts play during the modal run. Values that exist only
// while the window is open are copied out in the acts and compared afterwards. Files for loading
// and saving live in a temporary folder.
constexpr char kToneCurveDialog[] = "PLToneCurve";
constexpr std::int32_t kPrinter = 7440;
// Passed as the mode for the colour tests, in which the dialog offers channels 0 to 3 and leaves
// the grey curve alone.
constexpr std::int32_t kColourMode = 0;

// Fills one channel. Entries past the new count keep their old contents, so only the first
// pointCount points are meaningful; the list must fit the fixed arrays, and selected is an index
// into it.
void setPoints(ToneCurveValues& values, int c, const Points& points, int selected) {
    values.pointCount[c] = static_cast<std::int32_t>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        values.x[c][i] = points[i].first;
        values.y[c][i] = points[i].second;
    }
    values.selectedPoint[c] = selected;
}

class ToneCurveDialog : public testing::Test {
  protected:
    ToneCurveDialog() {
        port.layouts.insert(kToneCurveDialog);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        // Every channel first gets a straight line, so the channels not set below, green and blue,
        // are valid curves with their first point selected.
        for (int c = 0; c < kModelCurveChannels; ++c) {
            setPoints(record, c, {{0, 0}, {255, 255}}, 0);
        }
        // The selected point differs from channel to channel: 64,80 for the master, 255,245 for
        // red and 100,120 for grey. The fields therefore reveal which channel is shown.
        setPoints(record, 0, {{0, 0}, {64, 80}, {192, 200}, {255, 255}}, 1);
        setPoints(record, 1, {{0, 10}, {128, 150}, {255, 245}}, 2);
        setPoints(record, kGrey, {{0, 0}, {100, 120}, {255, 255}}, 1);
        // Not the channel the dialog opens on in either mode, so a record that ends with channel 0
        // shows that the dialog wrote its own.
        record.channel = 3;
        model.setToneCurveAllValues(record);
    }

    /// Shows the dialog over `record` in `mode`; the user acts while it runs. The answer.
    std::uint8_t run(std::int32_t mode, std::function<void()> acts) {
        // The dialog lives for one run only, so what a test sees afterwards has come through the
        // record, the model or the port.
        Tone dialog(port);
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            // Calls posted at opening are delivered before the user acts, as they would be in a
            // live event loop.
            port.runPosted();
            port.key = kToneCurveDialog;
            acts();
        };
        return dialog.show(strings, "SL-7440", kPrinter, &record, mode, &model);
    }
    ScriptedPort::Control& control(const char* name) {
        return port.control(kToneCurveDialog, name);
    }
    void click(const char* name) { port.click(kToneCurveDialog, name); }
    /// The mouse on the curve view at curve units.
    void mouse(ui::MousePhase phase, double x, double y) {
        // Curve unit 0 lies kViewOffset inside the view on both axes, so 64,80 becomes 64 +
        // kViewOffset, 80 + kViewOffset in view coordinates.
        port.mouse(kToneCurveDialog, Tone::kCurveView, phase, {x + kViewOffset, y + kViewOffset});
    }
    void drag(std::pair<double, double> from, std::pair<double, double> to) {
        mouse(ui::MousePhase::down, from.first, from.second);
        mouse(ui::MousePhase::dragged, to.first, to.second);
        mouse(ui::MousePhase::up, to.first, to.second);
    }
    /// The selected point as the dialog's fields and steppers show it.
    std::pair<std::string, std::string> fields() {
        return {control(Tone::kInputEText).text, control(Tone::kOutputEText).text};
    }
    std::pair<double, double> steppers() {
        return {control(Tone::kInputStepper).value, control(Tone::kOutputStepper).value};
    }
    ToneCurveValues modelCurves() const {
        ToneCurveValues values;
        model.getToneCurveAllValues(&values);
        return values;
    }
    // Counts over the whole log, so a test that runs the dialog more than once must clear the log
    // between runs.
    int stops() const {
        return static_cast<int>(
            std::count(port.log.begin(), port.log.end(), "stopModal PLToneCurve"));
    }
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }

    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    testsupport::TemporaryFolder folder;
    ScriptedPort port;
    // A key that is not in this table comes back as itself, which is why the tests compare titles,
    // labels and messages with bare keys such as STEXT_TONECURVE_CAP.
    TableStrings strings{{"MENU_CHANNEL_RGB", "RGB"},         {"MENU_CHANNEL_RED", "Red"},
                         {"MENU_CHANNEL_GREEN", "Green"},     {"MENU_CHANNEL_BLUE", "Blue"},
                         {"MENU_CHANNEL_GLAY", "Grey"},       {"TONEPCV_FILENAME", "ToneCurve.txt"},
                         {"STEXT_HELP_RES_LOCALE", "English"}};
    kCommonDataClass_ZORVEX_common_V600_PS model;
    ToneCurveValues record;
    int imageUpdates = 0;
    // Counts the image updates posted while the test runs. It is declared after the counter it
    // writes to and so is destroyed before it.
    cf::NotificationCenter::Observer imageObserver_ =
        cf::NotificationCenter::defaultCenter().addObserver(
            dialogs::kImageUpdateNotification, nullptr,
            [this](const cf::Notification&) { ++imageUpdates; });
};

TEST_F(ToneCurveDialog, OpensOnTheMasterOrGreyChannelWithItsSelectedPoint) {
    struct Case {
        std::int32_t mode;
        std::vector<std::pair<int, std::string>> items;
        int channel;
        bool popUpEnabled;
        std::pair<std::string, std::string> shown;
    };
    // The colour mode offers four channels and opens on the master. The monochrome mode has the
    // grey channel alone, and its pop-up is disabled as there is nothing to choose.
    const Case cases[] = {
        {kColourMode, {{0, "RGB"}, {1, "Red"}, {2, "Green"}, {3, "Blue"}}, 0, true, {"64", "80"}},
        {color_modes::kMonochromePhoto, {{4, "Grey"}}, kGrey, false, {"100", "120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::vector<std::pair<int, std::string>> items;
        // Starts at a value no channel has, so a pop-up without a selection cannot pass as the
        // master channel.
        int channel = -1;
        bool enabled = false;
        std::pair<std::string, std::string> shown;
        std::pair<double, double> stepped;
        ASSERT_EQ(
            run(c.mode,
                [&] {
                    for (const ui::MenuItem& item : control(Tone::kChannelPopup).menu) {
                        items.emplace_back(item.tag, item.title);
                    }
                    channel =
                        port.selectedMenuTag(kToneCurveDialog, Tone::kChannelPopup).value_or(-1);
                    enabled = control(Tone::kChannelPopup).enabled;
                    shown = fields();
                    stepped = steppers();
                    click(subdialogs::kCancelButton);
                }),
            0);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(channel, c.channel);
        EXPECT_EQ(enabled, c.popUpEnabled);
        EXPECT_EQ(shown, c.shown);
        // Fields and steppers show the same point in two forms, so the expected texts are turned
        // into numbers for the steppers.
        EXPECT_EQ(stepped,
                  (std::pair<double, double>{std::stod(c.shown.first), std::stod(c.shown.second)}));
        EXPECT_EQ(port.windows[kToneCurveDialog].title, "STEXT_TONECURVE_CAP");
        EXPECT_EQ(control(Tone::kInputRange).text, "STEXT_TONERANGE_TEXT");
        EXPECT_EQ(control(Tone::kOutputRange).text, "STEXT_TONERANGE_TEXT");
        EXPECT_EQ(control(Tone::kCurveLoadButton).text, "STEXT_TONECURVE_LOAD");
    }
}

TEST_F(ToneCurveDialog, AMouseEditReachesTheModelAndTheFieldsAtOnceAndOkHandsItToTheCaller) {
    const ToneCurveValues opened = record;
    std::pair<std::string, std::string> shown;
    ToneCurveValues duringEdit;
    int updates = 0;
    ASSERT_EQ(run(kColourMode,
                  [&] {
                      // The press at 64,80 takes hold of the existing point instead of adding one,
                      // so the curve still has four points and only the second has moved.
                      drag({64, 80}, {70, 110});  // the selected point, taken at its square
                      shown = fields();
                      // The model is read before OK is clicked, to show that the edit did not wait
                      // for it.
                      duringEdit = modelCurves();
                      updates = imageUpdates;
                      click(subdialogs::kOkButton);
                  }),
              1);
    EXPECT_EQ(shown, (std::pair<std::string, std::string>{"70", "110"}));
    const Points edited{{0, 0}, {70, 110}, {192, 200}, {255, 255}};
    EXPECT_EQ(pointsOf(duringEdit, 0), edited);
    // Opening the dialog and the whole gesture of press, drag and release add up to a single image
    // update.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(pointsOf(record, 0), edited);
    // OK also hands back the channel on show: the record opened with 3 and now holds the master's
    // 0.
    EXPECT_EQ(record.channel, 0);
    for (int c = 1; c < kModelCurveChannels; ++c) {
        EXPECT_EQ(pointsOf(record, c), pointsOf(opened, c));
    }
}

TEST_F(ToneCurveDialog, CancelAfterEditsAnswersNoAndLeavesTheCallersRecord) {
    const ToneCurveValues opened = record;
    ASSERT_EQ(run(kColourMode,
                  [&] {
                      // Moves the second master point, which the model must show after the run
                      // while the record does not.
                      drag({64, 80}, {90, 60});
                      click(subdialogs::kCancelButton);
                  }),
              0);
    EXPECT_EQ(record, opened);
    // The model holds the edits until the opener puts its copy back.
    EXPECT_EQ(pointsOf(modelCurves(), 0), (Points{{0, 0}, {90, 60}, {192, 200}, {255, 255}}));
}

TEST_F(ToneCurveDialog, OkWithAnEmptyFieldRefillsItAndStaysOpenUntilTheSecondOk) {
    for (const char* emptied : {Tone::kInputEText, Tone::kOutputEText}) {
        SCOPED_TRACE(emptied);
        // OK at the end of the previous pass stored channel 0, so 3 is put back to make the check
        // below mean something again.
        record.channel = 3;
        std::pair<std::string, std::string> refilled;
        int stopsAfterFirst = -1;
        ASSERT_EQ(run(kColourMode,
                      [&] {
                          // An empty field holds no value to apply. The first OK therefore only
                          // puts back the selected point, 64,80, and the run continues; the second
                          // finds both fields filled and ends it.
                          port.setTextByUser(kToneCurveDialog, emptied, "");
                          click(subdialogs::kOkButton);
                          stopsAfterFirst = stops();
                          refilled = fields();
                          click(subdialogs::kOkButton);
                      }),
                  1);
        EXPECT_EQ(stopsAfterFirst, 0);
        EXPECT_EQ(refilled, (std::pair<std::string, std::string>{"64", "80"}));
        EXPECT_EQ(pointsOf(record, 0), (Points{{0, 0}, {64, 80}, {192, 200}, {255, 255}}));
        EXPECT_EQ(record.channel, 0);
        // stops() counts over the whole log, so the stop of this pass must not be seen by the next
        // one.
        port.log.clear();
    }
}

TEST_F(ToneCurveDialog, TheValueControlsMoveTheSelectedPointAndARefusedInputIsRounded) {
    struct Case {
        const char* what;
        std::function<void(ScriptedPort&)> act;
        std::pair<int, int> point;  // the selected point of the master curve afterwards
        std::pair<std::string, std::string> shown;
    };
    // The selected point has neighbours at inputs 0 and 192. Inputs of 230 and 250 would pass the
    // right one, so the point is held at 192 - 1 = 191 and the field is rewritten to match; 100
    // fits and is taken as typed. The output does not change with the input.
    const Case cases[] = {
        {"the output stepper",
         [](ScriptedPort& p) {
             p.moveByUser(kToneCurveDialog, Tone::kOutputStepper, 95);
             p.release(kToneCurveDialog, Tone::kOutputStepper);
         },
         {64, 95},
         {"64", "95"}},
        {"the input field",
         [](ScriptedPort& p) { p.setTextByUser(kToneCurveDialog, Tone::kInputEText, "100"); },
         {100, 80},
         {"100", "80"}},
        {"the input stepper past the right neighbour",
         [](ScriptedPort& p) {
             p.moveByUser(kToneCurveDialog, Tone::kInputStepper, 230);
             p.release(kToneCurveDialog, Tone::kInputStepper);
         },
         {191, 80},
         {"191", "80"}},
        {"a typed input then Tab",
         [](ScriptedPort& p) {
             // The text is placed straight into the control and Tab then ends the editing, which
             // is the step that has to apply the value.
             p.control(kToneCurveDialog, Tone::kInputEText).text = "250";
             p.tab(kToneCurveDialog, Tone::kInputEText);
         },
         {191, 80},
         {"191", "80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cancel leaves a case's edits in the model, so the starting curves are put back before
        // the next one.
        model.setToneCurveAllValues(record);
        imageUpdates = 0;
        std::pair<std::string, std::string> shown;
        ASSERT_EQ(run(kColourMode,
                      [&] {
                          c.act(port);
                          shown = fields();
                          click(subdialogs::kCancelButton);
                      }),
                  0);
        EXPECT_EQ(shown, c.shown);
        const ToneCurveValues stored = modelCurves();
        // Index 1 is the selected master point, the one each of the controls moves.
        EXPECT_EQ(pointsOf(stored, 0)[1], c.point);
        // Only a lower bound, since one case may be several events, such as a stepper's move and
        // its release.
        EXPECT_GE(imageUpdates, 1);
    }
}

TEST_F(ToneCurveDialog, TheChannelPopUpShowsEachChannelsOwnPoint) {
    std::pair<std::string, std::string> red;
    std::pair<std::string, std::string> blue;
    ASSERT_EQ(run(kColourMode,
                  [&] {
                      // Red has its last point selected, 255,245, while blue still has its first,
                      // 0,0. Each channel keeps its own selection when the pop-up changes.
                      port.chooseMenuItem(kToneCurveDialog, Tone::kChannelPopup, {1});
                      red = fields();
                      // Keeps the input at 255 and lowers the output by 15. The edit must land in
                      // red only and survive the switch to blue.
                      drag({255, 245}, {255, 230});
                      port.chooseMenuItem(kToneCurveDialog, Tone::kChannelPopup, {3});
                      blue = fields();
                      click(subdialogs::kOkButton);
                  }),
              1);
    EXPECT_EQ(red, (std::pair<std::string, std::string>{"255", "245"}));
    EXPECT_EQ(blue, (std::pair<std::string, std::string>{"0", "0"}));
    EXPECT_EQ(pointsOf(record, 1), (Points{{0, 10}, {128, 150}, {255, 230}}));
    // The last channel chosen is the one handed back. The record also opened with 3, but the
    // dialog itself starts on channel 0.
    EXPECT_EQ(record.channel, 3);
}

TEST_F(ToneCurveDialog, DefaultsTakeThePrintersCurvesOfTheModeAndKeepTheOthers) {
    const UISavePtr defaults(GetUIDefault(kPrinter));
    ASSERT_NE(defaults, nullptr);
    // A second model turns the printer's default settings into curves, so the expected values come
    // through the same conversion and not from constants in the test.
    kCommonDataClass_ZORVEX_common_V600_PS reference;
    reference.convertFromUISaveToneCurves(*defaults);
    ToneCurveValues expected;
    reference.getToneCurveAllValues(&expected);

    struct Case {
        std::int32_t mode;
        int firstTaken;
        int lastTaken;
    };
    // Each case gives the range of channels that Defaults may replace: 0 to 3 in the colour mode,
    // grey alone in the monochrome one.
    for (const Case& c :
         {Case{kColourMode, 0, 3}, Case{color_modes::kMonochromePhoto, kGrey, kGrey}}) {
        SCOPED_TRACE(c.mode);
        const ToneCurveValues opened = record;
        ASSERT_EQ(run(c.mode,
                      [&] {
                          click(subdialogs::kDefaultButton);
                          click(subdialogs::kOkButton);
                      }),
                  1);
        for (int ch = 0; ch < kModelCurveChannels; ++ch) {
            const bool taken = ch >= c.firstTaken && ch <= c.lastTaken;
            EXPECT_EQ(pointsOf(record, ch), pointsOf(taken ? expected : opened, ch)) << ch;
            // Checked for all channels. In the second pass the model still holds the first pass's
            // curves, so the dialog must also have brought the record's other channels into it.
            EXPECT_EQ(pointsOf(modelCurves(), ch), pointsOf(record, ch)) << ch;
        }
        // Both modes start from the same curves; without this the second pass would open on the
        // defaults taken by the first.
        record = opened;
    }
}

TEST_F(ToneCurveDialog, ALoadedFileReplacesTheModesCurvesAndAFailedOneChangesNothing) {
    const auto good = folder / "good.txt";
    std::ofstream(good, std::ios::binary) << "ToneCurveMaster=0,0 128,160 255,255\r\n"
                                             "ToneCurveRed=0,5 255,250\r\n"
                                             "ToneCurveGreen=0,0 255,255\r\n"
                                             "ToneCurveBlue=0,0 40,30 255,255\r\n";
    const auto bad = folder / "bad.txt";
    // Here the input 256 is above the curve's top value of 255, and the lines for the other
    // channels are absent.
    std::ofstream(bad, std::ios::binary) << "ToneCurveMaster=0,0 256,255\r\n";

    // A failed load: the alert, and neither the model nor the working record changes.
    const ToneCurveValues opened = record;
    port.openPanelAnswers = {bad.string()};
    ASSERT_EQ(run(kColourMode,
                  [&] {
                      click(Tone::kCurveLoadButton);
                      click(subdialogs::kOkButton);
                  }),
              1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_MSG_ERR_TONE_CURVE_FILE"});
    EXPECT_EQ(modelCurves(), opened);
    // Compared curve by curve and not as a whole record, because OK rightly changes the record's
    // channel from 3 to 0.
    for (int c = 0; c < kModelCurveChannels; ++c) {
        EXPECT_EQ(pointsOf(record, c), pointsOf(opened, c));
    }

    // A good one, in the colour mode: channels 0 to 3; the master's selection (index 3 of 4
    // points before) comes into the three points loaded.
    setPoints(record, 0, {{0, 0}, {64, 80}, {192, 200}, {255, 255}}, 3);
    port.alerts.clear();
    port.openPanelAnswers = {good.string()};
    std::pair<std::string, std::string> shown;
    ASSERT_EQ(run(kColourMode,
                  [&] {
                      click(Tone::kCurveLoadButton);
                      shown = fields();
                      click(subdialogs::kOkButton);
                  }),
              1);
    EXPECT_TRUE(port.alerts.empty());
    EXPECT_EQ(shown, (std::pair<std::string, std::string>{"255", "255"}));
    EXPECT_EQ(pointsOf(record, 0), (Points{{0, 0}, {128, 160}, {255, 255}}));
    EXPECT_EQ(pointsOf(record, 1), (Points{{0, 5}, {255, 250}}));
    EXPECT_EQ(pointsOf(record, 3), (Points{{0, 0}, {40, 30}, {255, 255}}));
    // The file has no line for grey, and in the colour mode that curve must stay as it was.
    EXPECT_EQ(pointsOf(record, kGrey), pointsOf(opened, kGrey));
    EXPECT_EQ(pointsOf(modelCurves(), 0), pointsOf(record, 0));

    // The same file in the monochrome mode: its first line becomes the grey curve.
    port.openPanelAnswers = {good.string()};
    // The file's first line is named for the master, but the mode decides where it goes. The other
    // lines must be ignored: red still holds the curve from the colour load before.
    ASSERT_EQ(run(color_modes::kMonochromePhoto,
                  [&] {
                      click(Tone::kCurveLoadButton);
                      click(subdialogs::kOkButton);
                  }),
              1);
    EXPECT_EQ(pointsOf(record, kGrey), (Points{{0, 0}, {128, 160}, {255, 255}}));
    EXPECT_EQ(pointsOf(record, 1), (Points{{0, 5}, {255, 250}}));
}

// Inputs out of order reach the curve editor as the file gives them: its spline takes each point
// in its place and leaves out a repeated input, and the model holds the curve drawn.
TEST_F(ToneCurveDialog, ALoadedCurveOutOfOrderKeepsThePointsItsSplineTakes) {
    const auto file = folder / "unordered.txt";
    std::ofstream(file, std::ios::binary) << "ToneCurveMaster=0,0 200,10 100,20 100,30 255,255\r\n"
                                             "ToneCurveRed=0,0 255,255\r\n"
                                             "ToneCurveGreen=0,0 255,255\r\n"
                                             "ToneCurveBlue=0,0 255,255\r\n";
    port.openPanelAnswers = {file.string()};
    ASSERT_EQ(run(kColourMode,
                  [&] {
                      click(Tone::kCurveLoadButton);
                      click(subdialogs::kOkButton);
                  }),
              1);
    EXPECT_TRUE(port.alerts.empty());
    // The point at 100 moves ahead of the one at 200, and of the two points at 100 the first, with
    // output 20, stays. Five points in the file become four.
    const Points drawn{{0, 0}, {100, 20}, {200, 10}, {255, 255}};
    EXPECT_EQ(pointsOf(record, 0), drawn);
    EXPECT_EQ(pointsOf(modelCurves(), 0), drawn);
}

TEST_F(ToneCurveDialog, SaveAppliesTheTypedValueFirstAndShowsWhatFailed) {
    const auto path = folder / "saved.txt";
    port.savePanelAnswers = {path.string()};
    ASSERT_EQ(run(kColourMode,
                  [&] {
                      // Set directly in the control, with no Tab or other act to apply it. Save
                      // has to take it in first, or the file would hold 64,80 as the second point.
                      port.control(kToneCurveDialog, Tone::kInputEText).text = "100";
                      click(Tone::kCurveSaveButton);
                      click(subdialogs::kCancelButton);
                  }),
              0);
    EXPECT_TRUE(port.alerts.empty());
    // The panel opens on the home folder and suggests the file name found under TONEPCV_FILENAME.
    EXPECT_NE(std::find(port.log.begin(), port.log.end(),
                        "savePanel " + cf::Folders::home().string() + " ToneCurve.txt"),
              port.log.end());
    // In the colour mode four lines are written, each ending in CR LF, and grey is left out. The
    // master line carries the typed 100. Cancel afterwards does not take the file back.
    EXPECT_EQ(contents(path),
              "ToneCurveMaster=0,0 100,80 192,200 255,255\r\n"
              "ToneCurveRed=0,10 128,150 255,245\r\n"
              "ToneCurveGreen=0,0 255,255\r\n"
              "ToneCurveBlue=0,0 255,255\r\n");

    std::ofstream(folder / "locked.txt") << "kept";
    // The file may now be read but not written, which the dialog must tell apart from a path that
    // cannot be created.
    std::filesystem::permissions(folder / "locked.txt", std::filesystem::perms::owner_read);
    struct Case {
        std::filesystem::path path;
        const char* message;
    };
    // The second path lies in a folder that does not exist, so that write fails for another reason
    // and has its own message.
    for (const Case& c : {Case{folder / "locked.txt", "MESS_FILE_LOCK_ALERT"},
                          Case{folder / "absent" / "new.txt", "MESS_ERR_WRITE_FILE"}}) {
        SCOPED_TRACE(c.message);
        port.alerts.clear();
        port.savePanelAnswers = {c.path.string()};
        ASSERT_EQ(run(kColourMode,
                      [&] {
                          click(Tone::kCurveSaveButton);
                          click(subdialogs::kCancelButton);
                      }),
                  0);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(contents(folder / "locked.txt"), "kept");
}

TEST_F(ToneCurveDialog, HelpOpensTheToneCurvePageAndNothingWithoutACapabilityRecord) {
    const PrinterFunctionPtr function(GetPrinterFunctionInfo(kPrinter));
    ASSERT_NE(function, nullptr);
    // The name is dereferenced below to build the expected path, so the test must stop here if the
    // record has none.
    ASSERT_TRUE(function->ToneCurveDLGHelp.has_value());
    struct Case {
        const char* name;
        std::int32_t printer;
        bool workspaceOpens;
        std::size_t pages;
        std::vector<std::string> alerts;
    };
    // A page that will not open raises an alert, but a printer without a record gets neither a
    // page nor an alert. The sample dialog's help test expects an alert in that last case, so the
    // two dialogs differ here.
    const Case cases[] = {
        {"page opened", kPrinter, true, 1, {}},
        {"page that cannot be opened", kPrinter, false, 1, {"MESS_NO_HELP"}},
        {"no capability record", 4711, true, 0, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        port.alerts.clear();
        port.log.clear();
        port.workspaceOpens = each.workspaceOpens;
        // Shown directly and not through run(), which always passes kPrinter, while these cases
        // vary the printer.
        Tone dialog(port);
        port.userDuringModalRun = [this] {
            port.runPosted();
            click(subdialogs::kHelpButton);
            click(subdialogs::kCancelButton);
        };
        ASSERT_EQ(dialog.show(strings, "SL-7440", each.printer, &record, kColourMode, &model), 0);
        std::vector<std::string> pages;
        std::copy_if(port.log.begin(), port.log.end(), std::back_inserter(pages),
                     [](const std::string& line) { return line.starts_with("open "); });
        // Stops the test on a wrong count, so the first page below is the only one.
        ASSERT_EQ(pages.size(), each.pages);
        if (!pages.empty()) {
            EXPECT_TRUE(pages[0].ends_with("/SL-7440/English/" + *function->ToneCurveDLGHelp))
                << pages[0];
        }
        EXPECT_EQ(alertMessages(), each.alerts);
    }
}

}  // namespace
