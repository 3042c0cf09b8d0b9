// What the layout dialog's tests share: the executing stand-in host with one open photograph, the
// scripted port with the dialog's window, the built bundle's real string table (with the decimal
// mark replaceable), Preferences in a temporary folder, and the dialog readied on the shipped
// canvas sizes with one print plug-in.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/host_readers.h"
#include "application.h"
#include "document_executor.h"
#include "layout_dialogs_fixture.h"
#include "layouthost/host.h"
#include "layoutui/layout_ui.h"
#include "mark_replaceable_strings.h"
#include "settings/canvas_list_file.h"
#include "settings/layout_folders.h"
#include "settings/layout_settings_file.h"
#include "settings/text_field.h"
#include "shipped_canvas_menu.h"
#include "suites/suite_holders.h"
#include "support/alert_text.h"
#include "support/bounded_call.h"
#include "support/scoped_variable.h"
#include "support/small_disk.h"
#include "support/temporary_folder.h"

namespace layout::uitest {

/// The photograph's size in pixels and its resolution.
inline constexpr int kPhotoWidth = 600;
inline constexpr int kPhotoHeight = 400;
inline constexpr double kPhotoResolution = 300.0;

class LayoutDialogTest : public ::testing::Test {
  protected:
    LayoutDialogTest()
        : preferences_("XDG_CONFIG_HOME", folder_.path().c_str()),
          language_("LANGUAGE", "en"),
          locale_("LC_ALL", "en_GB.UTF-8"),
          executor_(application, host.registry()) {
        sSPBasic = host.basicSuite();
        host.setExecutor(&executor_);
        layouthost::Document& photo = application.open(
            "Beach.png", kPhotoWidth, kPhotoHeight,
            std::vector<layouthost::Rgba>(kPhotoWidth * kPhotoHeight,
                                          layouthost::Rgba{200, 100, 50, layouthost::kOpaque}));
        photo.resolution = kPhotoResolution;
        port.layouts.insert("Resource");
        port.windows["Resource"].minimumSize = {810, 596};
        std::filesystem::create_directories(layoutSharedFolder());
    }
    ~LayoutDialogTest() override {
        dialog.reset();
        PIUSuitesRelease();
        sSPBasic = nullptr;
    }

    /// The dialog readied as the plug-in readies it, on the lists the tests know: one print
    /// plug-in, the shipped canvas sizes and the user's sizes of `userSizes`; the settings loaded.
    LayoutUI_v200& open(const std::vector<PaperSizeDataStr>& userSizes = {}) {
        dialog = std::make_unique<LayoutUI_v200>(context);
        EXPECT_EQ(PEGettingDocument(&dialog->CurrentDocInfo), 0);
        XMLFileDataInfoStr& lists = dialog->XMLRT;
        delXMLpreffile(lists);
        lists.DeviceData.resize(1);
        copyTextField("Test Printer", lists.DeviceData[0].PrinterName);
        copyTextField("Zel Print Plug-In...", lists.DeviceData[0].PrintPlugin);
        lists.DeviceCount = 1;
        EXPECT_EQ(loadPaperSizeFromXML(shippedList(), lists.CanvasTempData, lists.CanvasTempCount,
                                       0, false),
                  0);
        lists.CustomCanvasData.assign(kUserCanvasCapacity, PaperSizeDataStr{});
        std::copy(userSizes.begin(), userSizes.end(), lists.CustomCanvasData.begin());
        lists.CustomCanvasCount = static_cast<int32_t>(userSizes.size());
        dialog->initControls();
        SLInitDlgData(kSettingsLoad, LayoutSettingsScope{lists, dialog->CurrentDocInfo},
                      dialog->cvuiSet, dialog->_WindowSize);
        dialog->SetUpdata();
        return *dialog;
    }

    /// Types a depth of 900 pixels and a bleed of 300, the limits beside the fixture's 300-ppi
    /// photograph, and closes the dialog, which keeps them; the photograph then has 72 ppi, past
    /// whose limits they lie.
    void keepLengthsPastTheLimitsOfTheNextPhotograph() {
        constexpr double kLowResolution = 72;
        open();
        choose(LayoutUI_v200::kUnitList, kDisplayPixels);
        choose(LayoutUI_v200::kCanvasEdgeList, kThicknessUserValue);
        type(LayoutUI_v200::kCanvasEdgeStr, "900");
        port.click(LayoutUI_v200::kWindow, LayoutUI_v200::kCanvasEdgeStr);
        type(LayoutUI_v200::kCanvasBleedStr, "300");
        port.click(LayoutUI_v200::kWindow, LayoutUI_v200::kCanvasBleedStr);
        EXPECT_TRUE(port.takeAlertMessages().empty());
        port.click(LayoutUI_v200::kWindow, LayoutUI_v200::kCancelBtn);
        application.current()->resolution = kLowResolution;
    }
    /// What the dialog tells of those lengths beside the 72-ppi photograph.
    static std::vector<std::string> keptLengthsTold() {
        return {
            "The stretcher depth kept from the last photo, 900 pixels, lies outside what this "
            "photo allows, 0 to 216 pixels. It is now 216 pixels.",
            "The bleed kept from the last photo, 300 pixels, lies outside what this photo "
            "allows, 0 to 72 pixels. It is now 72 pixels."};
    }
    /// Keeps in the settings file a depth of `depth` and a bleed of `bleed`, given in `unit`
    /// beside the current photograph, as the dialog keeps what the user typed.
    void keepLengths(uint32_t unit, double depth, double bleed) {
        UICanvasSettingsStr kept = open().cvuiSet;
        kept.unit = unit;
        kept.CANVAS_THICKNESS_LIST = kThicknessUserValue;
        const uint32_t hostUnit = unitnameUItoPS(unit);
        keepGivenLength(kept, hostUnit, depth, kept.CANVAS_THICKNESS_EDIT, kept.thicknessAsGiven);
        keepGivenLength(kept, hostUnit, bleed, kept.CANVAS_BLEED_EDIT, kept.bleedAsGiven);
        ASSERT_TRUE(saveLayoutSettings(LayoutSettingsScope{dialog->XMLRT, dialog->CurrentDocInfo},
                                       kept, dialog->_WindowSize));
        dialog.reset();
    }

    static std::filesystem::path shippedList() {
        return std::filesystem::path(LAYOUT_BUNDLE).parent_path() / kCanvasListFileName;
    }

    static PaperSizeDataStr userSize(const char* name, double width, double height) {
        PaperSizeDataStr size{};
        copyTextField(name, size.Name);
        size.Horizontal = width;
        size.Vertical = height;
        return size;
    }

    // The user's acts on the dialog's window.
    void choose(const char* popUp, int index) {
        port.selectMenuIndex(LayoutUI_v200::kWindow, popUp, index);
        port.click(LayoutUI_v200::kWindow, popUp);
    }
    void type(const char* field, const std::string& text) {
        port.setText(LayoutUI_v200::kWindow, field, text);
    }
    std::string shown(const char* control) const {
        return port.text(LayoutUI_v200::kWindow, control);
    }
    std::string text(const char* key) const { return strings.text(key); }

    /// The dialog opened on the user's sizes `userSizes` and closed with Cancel, in a child with a
    /// mount namespace of its own in which `folder` is mounted read-only (to root too): kTrue when
    /// `told` holds of the port afterwards. The alerts are written on standard error.
    testsupport::BoundedOutcome closedWithReadOnlyFolder(
        const std::filesystem::path& folder, const std::vector<PaperSizeDataStr>& userSizes,
        const std::function<bool()>& told) {
        constexpr std::chrono::seconds kClosingTime{30};
        return testsupport::runBounded(
            [&] {
                if (!testsupport::EnterOwnMountNamespace() || !testsupport::MountReadOnly(folder)) {
                    std::fprintf(stderr, "the folder could not be made read-only\n");
                    return false;
                }
                open(userSizes);
                port.log.clear();
                port.click(LayoutUI_v200::kWindow, LayoutUI_v200::kCancelBtn);
                for (const ui::Alert& alert : port.alerts) {
                    std::fprintf(stderr, "told: %s / %s\n", alert.message.c_str(),
                                 testsupport::alertTextAsRead(alert.informative).c_str());
                }
                return told();
            },
            kClosingTime);
    }

    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable preferences_;
    testsupport::ScopedVariable language_;
    testsupport::ScopedVariable locale_;
    layouthost::Host host;
    layouthost::Application application;
    layouthost::DocumentExecutor executor_;
    dialogtest::ScriptedLayoutPort port;
    dialogtest::MarkReplaceableStrings strings{LAYOUT_BUNDLE};
    LayoutContext context{port, strings, LAYOUT_BUNDLE, "6.0.0"};
    std::unique_ptr<LayoutUI_v200> dialog;
};

}  // namespace layout::uitest
