// The checks before a print (and before leaving a tab): the panel's values, version 4 profiles
// and media that cannot print without margins. Each answers 1 to stop.
#include "dialogs/alert.h"
#include "helpers/kstat.h"
#include "loaders/media_db_loader.h"
#include "main_dialog.h"
#include "main_dialog_internal.h"
#include "mediadb/media_hints.h"
#include "subdialogs/check_dialogs.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;

namespace {

constexpr std::uint8_t kGoOn = 0;
constexpr std::uint8_t kStop = 1;

}  // namespace

// Asks just the panel of the tab that the model names, not all of them. The history, support and
// maintenance tabs have no panel here, so they answer 0, as does a tab whose panel was not made.
std::uint8_t UIMain::checkValues() {
    panels::kBaseClass* panel = nullptr;
    switch (cData->selectTab()) {
        case kTabBasic:
            panel = basicSetupCtl.get();
            break;
        case kTabPage:
            panel = pageSetupCtl.get();
            break;
        case kTabColor:
            panel = cData->colorMode() == color_modes::kMonochromePhoto ? monoSetupCtl.get()
                                                                        : colorSetupCtl.get();
            break;
        default:
            break;
    }
    return panel != nullptr && panel->checkValuesError() ? kStop : kGoOn;
}

std::uint8_t UIMain::checkProfileVersion() {
    return subdialogs::checkPrintProfileVersion(m_port, m_nsBundle, *cData);
}

std::uint8_t UIMain::showICCV4Message() {
    return subdialogs::showICCV4Message(m_port, m_nsBundle, *cData);
}

// Matters only for borderless printing; with noFrame at 0 it lets the print go on without looking
// up the medium.
std::uint8_t UIMain::checkNoMarginMedia() {
    if (cData->noFrame() == 0) {
        return kGoOn;
    }
    // Starts at 0, so a lookup that writes nothing leaves the mark clear and the medium counts as
    // one that needs the selection dialog.
    std::uint32_t hint = 0;
    Load_mdb3MediumHint(cData->getMediaData(), cData->mediumID(), &hint);
    if ((hint & kMediumHintMarked) != 0) {
        return kGoOn;
    }
    const std::unique_ptr<main_dialog::MediaSelectDialog> select =
        m_parts.makeMediaSelectDialog(m_port);
    // Answer 1 moves the basic setup panel to the chosen medium, with an empty name if the dialog
    // gives none.
    if (select->show(m_nsBundle, m_cfBundle, kStat::Get_RegionCode(), cData->getMediaData()) == 1 &&
        basicSetupCtl != nullptr) {
        basicSetupCtl->changeMedium(select->getMediumID(), select->getMediumName().value_or(""));
    }
    // Stops even when a medium was just chosen: the print in progress is given up, and the user
    // starts it again with the new medium.
    return kStop;
}
