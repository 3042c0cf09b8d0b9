// What the colour tab's panel tests share: one of the two panels (colour or monochrome) driven as
// the main dialog drives it, for a shipped printer, on a real settings model, with the alerts and
// the preview's two notifications written into one log in the order they happen. The scripted
// layout's sliders and steppers get the ranges the panels' layouts give them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basic_setup_fixture.h"
#include "dialogs/dialog_notifications.h"
#include "subdialogs/tone_curve_dialog.h"

namespace adjust_setup_test {

using basic_setup_test::EventLog;
using basic_setup_test::Model;
using basic_setup_test::Printer;

inline const std::string kImageUpdate = std::string("note:") + dialogs::kImageUpdateNotification;
inline const std::string kPreviewError =
    std::string("note:") + dialogs::kGetPreviewErrorNotification;
/// Where the curve view's units start in its points.
inline constexpr double kCurveViewOffset = 2;
/// What the panels post after every change.
inline const EventLog kRedrawn{kImageUpdate, kPreviewError};

/// The model's colour and monochrome adjustments.
inline ColorAdjustValues adjustsOf(const Model& model) {
    ColorAdjustValues values;
    model.getColorAdjustValues(&values);
    return values;
}

/// A slider or stepper of the layout, with the range the layout gives it.
struct RangedControl {
    const char* name;
    ui::Range range;
};

template <class Panel>
class AdjustSetupTest : public testing::Test {
  protected:
    AdjustSetupTest() {
        for (const char* name :
             {dialogs::kImageUpdateNotification, dialogs::kGetPreviewErrorNotification}) {
            observers_.push_back(cf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const cf::Notification&) {
                    log.push_back(std::string("note:") + name);
                }));
        }
    }
    ~AdjustSetupTest() override {
        if (panel) {
            panel->terminate();
        }
        model.closeMdbDB();
    }
    void SetUp() override { ASSERT_TRUE(machine.ready()); }

    /// Makes the panel and wakes it, with the layout's ranges on `ranged`.
    void makePanel(const std::vector<RangedControl>& ranged) {
        for (const RangedControl& control : ranged) {
            port.control(Panel::kLayout, control.name).range = control.range;
        }
        panel = std::make_unique<Panel>(context);
        panel->awakeFromNib();
    }
    /// Sets the model up for the printer, lets `prepare` change it, then gives the panel the
    /// printer (its controls are set); the log starts empty afterwards.
    void openFor(const Printer& printer, const std::function<void(Model&)>& prepare = {}) {
        ASSERT_TRUE(panel) << "makePanel first";
        ASSERT_TRUE(basic_setup_test::setUpModel(model, printer, 1)) << printer.name;
        if (prepare) {
            prepare(model);
        }
        ASSERT_EQ(panel->setPrinterInfo(model.getPrinterPopupName(), printer.name, printer.id), 0u);
        log.clear();
        port.alerts.clear();
    }

    std::string text(const char* control) { return port.control(Panel::kLayout, control).text; }
    double value(const char* control) { return port.control(Panel::kLayout, control).value; }
    /// The user drags a slider to `to` and lets it go.
    void drag(const char* slider, double to) {
        port.moveByUser(Panel::kLayout, slider, to);
        port.release(Panel::kLayout, slider);
    }
    /// Opens the tone-curve dialog with the panel's button; `acts` runs while it is shown.
    void openToneCurves(std::function<void()> acts) {
        port.layouts.insert(subdialogs::kToneCurve::kLayout);
        port.userDuringModalRun = [this, acts = std::move(acts)] {
            port.runPosted();
            port.key = subdialogs::kToneCurve::kLayout;
            acts();
        };
        port.click(Panel::kLayout, Panel::kToneCurveButton);
    }
    /// The mouse on the tone-curve dialog's curve view, at curve units.
    void mouseOnCurve(ui::MousePhase phase, double input, double output) {
        port.mouse(subdialogs::kToneCurve::kLayout, subdialogs::kToneCurve::kCurveView, phase,
                   {input + kCurveViewOffset, output + kCurveViewOffset});
    }
    ToneCurveValues modelCurves() const {
        ToneCurveValues curves;
        model.getToneCurveAllValues(&curves);
        return curves;
    }
    /// The messages of the alerts shown so far.
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const ui::Alert& alert : port.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }

    basic_setup_test::Machine machine;
    EventLog log;
    basic_setup_test::RecordingPort port{log};
    /// The menus' texts, the tone-curve dialog's too; every other key shows itself.
    dialogs_test::TableStrings strings{
        {"STEXT_MPH_TONE_MENU1", "Lightest"},  {"STEXT_MPH_TONE_MENU2", "Lighter"},
        {"STEXT_MPH_TONE_MENU3", "Light"},     {"STEXT_MPH_TONE_MENU4", "Normal"},
        {"STEXT_MPH_TONE_MENU5", "Darker"},    {"STEXT_MPH_PRESET_MENU1", "Cool"},
        {"STEXT_MPH_PRESET_MENU2", "Neutral"}, {"STEXT_MPH_PRESET_MENU3", "Warm"},
        {"STEXT_MPH_PRESET_MENU4", "Custom"},  {"MENU_CHANNEL_RGB", "RGB"},
        {"MENU_CHANNEL_RED", "Red"},           {"MENU_CHANNEL_GREEN", "Green"},
        {"MENU_CHANNEL_BLUE", "Blue"},         {"MENU_CHANNEL_GLAY", "Grey"}};
    Model model;
    main_dialog::PartContext context{port, &model, strings, machine.bundle()};
    std::unique_ptr<Panel> panel;

  private:
    std::vector<cf::NotificationCenter::Observer> observers_;
};

}  // namespace adjust_setup_test
