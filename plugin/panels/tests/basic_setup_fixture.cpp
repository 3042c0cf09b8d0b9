/*
 * Builds the environment in which the panel tests run and reads back what they compare. A test
 * calls openFor, which fills the model from a printer's record and media database, hands the
 * printer to the panel, runs the posted work and empties the log. From then on the log holds only
 * what the test itself sets off. factsOf reads the expected values straight from the database,
 * while chooseMedium and shownMedium work on the pop-up through the port.
 */
#include "basic_setup_fixture.h"

#include "dialogs/dialog_notifications.h"
#include "loaders/media_db_loader.h"
#include "printer/printer_function.h"
#include "printmode/print_mode_query.h"

namespace basic_setup_test {
namespace {

// Only these names get an observer, so an empty log says nothing about a notification that isn't
// listed here.
constexpr const char* kRecordedNotifications[] = {
    dialogs::kImageUpdateNotification,
    dialogs::kGetPreviewErrorNotification,
    dialogs::kChangePreviewFrameSizeNotification,
    dialogs::kChangeImageSizeNotification,
    dialogs::kChangeLayoutNotification,
    dialogs::kChangeColorNotification,
    dialogs::kChangePrinterNotification,
};
constexpr std::uint16_t kSupportedSources = 1;
constexpr std::uint16_t kDefaultSource = 0;

}  // namespace

Machine::Machine() : bundle_(cf::Bundle::open(BASIC_SETUP_RESOURCES_BUNDLE)) {}

bool setUpModel(Model& model, const Printer& printer, std::int32_t inkSystem) {
    model.setDefaults();
    model.setPlugInBundle(nullptr);
    model.setCurrent_inksys(inkSystem);
    model.setPrinterID(printer.id);
    model.setPrinterShortName(printer.name);
    model.setPrinterPopupName(std::string(printer.name) + " 127.0.0.1");
    PrinterFunction* function = GetPrinterFunctionInfo(printer.id);
    const bool found = function != nullptr && function->MdbDBName;
    if (found) {
        model.setDBName(*function->MdbDBName);
    }
    // The record is given back on both paths, so found is worked out beforehand and the record
    // isn't read after this call.
    TerminatePrinterFunctionInfo(function);
    if (!found) {
        return false;
    }
    model.openMdbDB(model.getDBName());
    model.createPrintModeTbl();
    model.setMediumID(model.getDefaultMediumID());
    model.setColorMode(1);  // automatic colour, as saved settings give it
    return model.getMediaData() != nullptr;
}

std::vector<MediumFacts> mediaOf(const Model& model, std::uint16_t inputResolution) {
    std::uint8_t* db = model.getMediaData();
    std::vector<MediumFacts> media;
    // Database rows count from 1, so the last index equals the count.
    for (std::int16_t index = 1; index <= Load_mdb3MediumCount(db); ++index) {
        MediumFacts facts;
        Load_mdb3MediumID(db, index, &facts.id);
        DEF_QDXAID qdxa{};
        Load_mdb3QdxaID(db, facts.id, &qdxa);
        facts.qdxaID = qdxa.qdxaID1;
        const auto optimize = model.optimize();
        facts.takes300 = CheckSupportResolution(db, facts.id, optimize, 1) == 1;
        facts.takes600 = CheckSupportResolution(db, facts.id, optimize, 2) == 1;
        // The kinds 0, 1 and 2 fill the three bit-depth fields below; inputResolution affects only
        // these, not takes300 or takes600.
        const auto bit = [&](std::int16_t kind) {
            return CheckSupportBit(db, model.getPrinterID(), facts.id, optimize,
                                   static_cast<std::int16_t>(inputResolution), kind) == 1;
        };
        facts.takes8Bits = bit(0);
        facts.takes16Bits = bit(1);
        facts.takes16BitsSecondKind = bit(2);
        facts.sources = Load_mdb3PaperSource(db, facts.id, kSupportedSources);
        facts.defaultSource = Load_mdb3PaperSource(db, facts.id, kDefaultSource);
        Load_mdb3MediumHint(db, facts.id, &facts.mediumHint);
        Load_mdb3OptimizeModeHint(db, facts.id, &facts.optimizeHint);
        facts.inkSystem = Load_mdb3GetInkSystem(db, facts.id);
        media.push_back(facts);
    }
    return media;
}

BasicSetupTest::BasicSetupTest() {
    for (const char* name : kRecordedNotifications) {
        observers_.push_back(cf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr,
            [this, name](const cf::Notification&) { log.push_back(std::string("note:") + name); }));
    }
}

BasicSetupTest::~BasicSetupTest() {
    // A test may already have reset the panel. One that remains is terminated here, before the
    // database is closed and while the model, port, strip and page it was built on still exist.
    if (panel) {
        panel->terminate();
    }
    model.closeMdbDB();
}

void BasicSetupTest::openFor(const Printer& printer, std::int32_t inkSystem) {
    // A second call in one test keeps the same panel and gives it the new printer, which is how
    // tests observe a switch of printer or ink system.
    if (!panel) {
        panel = std::make_unique<Panel>(context, strip, page);
        panel->awakeFromNib();
    }
    // A failed ASSERT leaves only this function; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(setUpModel(model, printer, inkSystem)) << printer.name;
    ASSERT_EQ(panel->setPrinterInfo(model.getPrinterPopupName(), printer.name, printer.id), 0u);
    // Posted work has to run before the log is cleared, or its entries would turn up among the
    // test's own.
    port.runPosted();
    log.clear();
}

MediumFacts BasicSetupTest::factsOf(std::int16_t mediumID, std::uint16_t inputResolution) const {
    for (const MediumFacts& facts : mediaOf(model, inputResolution)) {
        if (facts.id == mediumID) {
            return facts;
        }
    }
    ADD_FAILURE() << "the open media database has no medium " << mediumID;
    // The failure is recorded without stopping the test, which goes on with zeroed facts.
    return {};
}

bool BasicSetupTest::chooseMedium(std::int16_t mediumID) {
    for (const ui::MenuItem& category : port.control(Panel::kLayout, Panel::kMediumPopup).menu) {
        if (ui::findMenuItem(category.submenu, {mediumID}) != nullptr) {
            // The path names the category first, then the medium: medium 108, listed under
            // category 9, is chosen as {9, 108}.
            return port.chooseMenuItem(Panel::kLayout, Panel::kMediumPopup,
                                       {category.tag, mediumID});
        }
    }
    return false;
}

ui::MenuItem BasicSetupTest::shownMedium() {
    const auto& popUp = port.control(Panel::kLayout, Panel::kMediumPopup);
    // The result is a copy, so it stays valid when the menu is rebuilt. With nothing selected it
    // is an empty item.
    return popUp.selectedItem < 0 ? ui::MenuItem{} : popUp.menu.at(popUp.selectedItem);
}

}  // namespace basic_setup_test
