/*
 * Prepares the page setup panel for a test and reads back what it did. Observers added on
 * construction write notifications into the same log as the port and the strip. openFor fills the
 * model, hands the printer to the panel and empties the log last, so a test sees only the effects
 * of its own actions.
 */
#include "page_setup_fixture.h"

#include "dialogs/dialog_notifications.h"

namespace page_setup_test {
namespace {

constexpr const char* kRecordedNotifications[] = {
    dialogs::kImageUpdateNotification,
    dialogs::kChangePreviewFrameSizeNotification,
    dialogs::kGetLeftOrCenterPositionNotification,
    dialogs::kSetPositionValueNotification,
    dialogs::kChangeCaptionEnableNotification,
    dialogs::kChangeUnitNotification,
};

/// The host image of every test: 3000 x 2000 pixels at 300 ppi.
constexpr std::int32_t kImageWidth = 3000;
constexpr std::int32_t kImageHeight = 2000;
// At this resolution the image measures 254 x 169.33 mm, which the expected positions and sizes
// depend on.
constexpr std::int32_t kImageResolution = 300;

}  // namespace

PageSetupTest::PageSetupTest() {
    for (const char* name : kRecordedNotifications) {
        // The callback writes to the log through this; observers_ is declared after log and is
        // therefore destroyed before it.
        observers_.push_back(cf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr,
            [this, name](const cf::Notification&) { log.push_back(std::string("note:") + name); }));
    }
}

// The panel is still empty if openFor never got as far as making it. It is terminated before the
// model's database is closed.
PageSetupTest::~PageSetupTest() {
    if (panel) {
        panel->terminate();
    }
    model.closeMdbDB();
}

void PageSetupTest::openFor(const Printer& printer, const std::function<void(Model&)>& prepare,
                            const cf::Bundle* bundle) {
    ASSERT_TRUE(basic_setup_test::setUpModel(model, printer, 1)) << printer.name;
    setHostImage(model, kImageWidth, kImageHeight, kImageResolution);
    if (prepare) {
        prepare(model);
    }
    // Later calls in a test reuse the panel, so `bundle` counts only in the call that makes it.
    if (!panel) {
        const main_dialog::PartContext made{port, &model, strings,
                                            bundle != nullptr ? bundle : machine.bundle()};
        panel = std::make_unique<Panel>(made, strip);
        panel->awakeFromNib();
    }
    ASSERT_EQ(panel->setPrinterInfo(model.getPrinterPopupName(), printer.name, printer.id), 0u);
    port.runPosted();
    log.clear();
}

std::vector<int> PageSetupTest::paperMenuTags() {
    std::vector<int> tags;
    for (const ui::MenuItem& item : port.control(Panel::kLayout, Panel::kOutputSizePopup).menu) {
        tags.push_back(item.tag);
    }
    return tags;
}

std::vector<std::string> PageSetupTest::paperMenuTitles() {
    std::vector<std::string> titles;
    for (const ui::MenuItem& item : port.control(Panel::kLayout, Panel::kOutputSizePopup).menu) {
        titles.push_back(item.title);
    }
    return titles;
}

bool PageSetupTest::choose(const char* popUp, int tag) {
    return port.chooseMenuItem(Panel::kLayout, popUp, {tag});
}

std::vector<std::string> PageSetupTest::logged(const std::string& prefix) const {
    std::vector<std::string> entries;
    for (const std::string& entry : log) {
        if (entry.starts_with(prefix)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

}  // namespace page_setup_test
