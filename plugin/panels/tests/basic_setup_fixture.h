// What the basic setup panel's tests share: the machine around one print dialog (the shipped
// model information, the driver root with the real media databases, folders of the test's own),
// a settings model set up for a shipped printer as the main dialog sets it up, recording stand-ins
// for the preview strip and the page setup panel, and one log in which the alerts, the
// notifications and the calls on the other panels are written in the order they happen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cf/bundle.h"
#include "cf/notification_center.h"
#include "common_data.h"
#include "panels/basic_setup_panel.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace basic_setup_test {

using Panel = panels::kBasicSetupControl;
using Model = kCommonDataClass_ZORVEX_common_V600_PS;

/// A shipped printer: its short name and identifier.
struct Printer {
    const char* name;
    std::int32_t id;
};
inline constexpr Printer kInkChangePrinter{"SL-7440", 7440};  ///< photo and matte black inks
inline constexpr Printer kLegacyPrinter{"SL-2400", 2400};     ///< same media database
inline constexpr Printer kLaboPrinter{"SL-5170", 5170};       ///< a media database of its own

// Media of the shipped databases with the properties the tests need (each test asserts them).
// MDB_SL7000.mdb, under ink system 1 unless said otherwise:
inline constexpr std::int16_t kRollMirrorMedium = 101;       ///< roll only; printed mirrored
inline constexpr std::int16_t kManualFeedMedium = 102;       ///< manual feed 128, not 8192
inline constexpr std::int16_t kInkImpactMedium = 103;        ///< takes ink impact, 300 and 600 ppi
inline constexpr std::int16_t k600ppiMedium = 104;           ///< 600 ppi only; ink system 2 or 3
inline constexpr std::int16_t kBothManualFeedsMedium = 105;  ///< manual feeds 128 and 8192
inline constexpr std::int16_t kMatteMedium = 107;            ///< ink system 3
inline constexpr std::int16_t kUncategorisedMedium = 108;    ///< its QDXA id is in no category
inline constexpr std::int16_t kCutSheetMedium = 112;         ///< its default source is a cut sheet
// MDB_SL5000.mdb:
inline constexpr std::int16_t kFirst16BitMedium = 204;   ///< 600 ppi: 16 bits of the first kind
inline constexpr std::int16_t k600ppi16BitMedium = 206;  ///< 600 ppi only: 16 bits, second kind

/// Alerts, notifications and calls on the other panels, in order: "alert:<message>",
/// "note:<notification>", "strip:<call>", "page:<call>".
using EventLog = std::vector<std::string>;

class RecordingPort : public dialogs_test::ScriptedPort {
  public:
    explicit RecordingPort(EventLog& log) : log_(log) {}
    int runAlert(const ui::Alert& alert) override {
        log_.push_back("alert:" + alert.message);
        return ScriptedPort::runAlert(alert);
    }

  private:
    EventLog& log_;
};

class RecordingStrip : public main_dialog::PreviewControlStrip {
  public:
    RecordingStrip(const main_dialog::PartContext& context, EventLog& log)
        : PreviewControlStrip(context.port, "PLPreviewControl", context.cData, context.strings,
                              context.bundle),
          log_(log) {}
    void placeIn(std::string_view, std::string_view) override {}
    void removeFromHostView() override {}
    void previewProofEnableDisable() override {
        log_.emplace_back("strip:previewProofEnableDisable");
    }
    void validatePreviewMenu() override { log_.emplace_back("strip:validatePreviewMenu"); }

  private:
    EventLog& log_;
};

class RecordingPage : public main_dialog::PageSetupPanel {
  public:
    RecordingPage(const main_dialog::PartContext& context, EventLog& log)
        : PageSetupPanel(context.port, "PLPageSetup", context.cData, context.strings,
                         context.bundle),
          log_(log) {}
    std::uint32_t checkIamgeSize() override { return 0; }
    void changePaperSource() override { log_.emplace_back("page:changePaperSource"); }

  private:
    EventLog& log_;
};

/// The folders, model information and media databases of one dialog.
class Machine {
  public:
    Machine();
    bool ready() const { return atlas_.ready(); }
    const cf::Bundle* bundle() const { return bundle_.get(); }

  private:
    testsupport::TemporaryFolder home_;
    testsupport::ScopedVariable preferences_{"XDG_CONFIG_HOME", (home_ / "Preferences").c_str()};
    testsupport::ScopedVariable data_{"XDG_DATA_HOME", (home_ / "data").c_str()};
    testsupport::ScopedVariable homeVariable_{"HOME", home_.path().c_str()};
    testsupport::ScopedVariable caches_{"STRATOLINE_CACHES", home_.path().c_str()};
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", BASIC_SETUP_DRIVER_ROOT};
    testsupport::ScopedVariable language_{"LANGUAGE", "en"};
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    std::unique_ptr<cf::Bundle> bundle_;
};

/// Sets the model up for the printer as the main dialog does: identity, ink system, media
/// database, print-mode table and the settings' defaults, with the database's first medium;
/// false when the printer's record or media database cannot be read.
bool setUpModel(Model& model, const Printer& printer, std::int32_t inkSystem);

/// A row of a media database as the tests look for media.
struct MediumFacts {
    std::int16_t id = 0;
    std::uint16_t qdxaID = 0;
    bool takes300 = false, takes600 = false;
    bool takes8Bits = false, takes16Bits = false, takes16BitsSecondKind = false;
    std::uint16_t sources = 0, defaultSource = 0;
    std::uint32_t mediumHint = 0, optimizeHint = 0;
    std::int32_t inkSystem = 0;
};
/// Every medium of the model's open database, read at the given resolution for the bit depths.
std::vector<MediumFacts> mediaOf(const Model& model, std::uint16_t inputResolution);

/// The panel of a dialog for one shipped printer, driven as the main dialog drives it.
class BasicSetupTest : public testing::Test {
  protected:
    BasicSetupTest();
    ~BasicSetupTest() override;
    void SetUp() override { ASSERT_TRUE(machine.ready()); }

    /// Sets the model up for the printer and gives the panel the printer (its controls are
    /// set); the log starts empty afterwards.
    void openFor(const Printer& printer, std::int32_t inkSystem = 1);
    /// What the open database says of the medium (a failure when it lacks it).
    MediumFacts factsOf(std::int16_t mediumID, std::uint16_t inputResolution = 1) const;
    /// Chooses the medium from the media menu as the user does.
    bool chooseMedium(std::int16_t mediumID);
    /// The medium shown on the closed media pop-up and its category.
    ui::MenuItem shownMedium();

    Machine machine;
    EventLog log;
    RecordingPort port{log};
    dialogs_test::TableStrings strings;
    Model model;
    main_dialog::PartContext context{port, &model, strings, machine.bundle()};
    RecordingStrip strip{context, log};
    RecordingPage page{context, log};
    std::unique_ptr<Panel> panel;

  private:
    std::vector<cf::NotificationCenter::Observer> observers_;
};

}  // namespace basic_setup_test
