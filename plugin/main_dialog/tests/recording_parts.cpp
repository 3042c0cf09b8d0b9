/*
 * Turns each call that the dialog makes on a double into one line of text in the CallLog owned by
 * RecordingParts, so a test can check what was called and in which order. Panels and the strip
 * build their lines through RecordingPanelCalls::log, which puts the part's name in front, while
 * the preview and the media dialog add complete lines themselves. The make functions go through
 * keep, which gives ownership to the caller and leaves a plain pointer behind for the test. The
 * doubles refer to the log and the answers inside RecordingParts, so that object must outlive
 * them.
 */
#include "recording_parts.h"

#include <algorithm>

namespace main_dialog_test {

bool CallLog::has(std::string_view entry) const {
    return position(entry) >= 0;
}

// Compares whole entries: "basic.setPrinterInfo" does not find "basic.setPrinterInfo 12", for
// which startingWith is the tool. Two positions can be compared to check an order, but a missing
// entry gives -1 and so sorts before entry 0; check that it is there first.
int CallLog::position(std::string_view entry) const {
    const auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

// Returns copies in log order, so the result stays usable after clear(). An empty prefix matches
// every entry.
std::vector<std::string> CallLog::startingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : m_entries) {
        if (std::string_view(entry).starts_with(prefix)) {
            found.push_back(entry);
        }
    }
    return found;
}

void RecordingPanelCalls::log(std::string_view call, std::string_view argument) const {
    std::string entry = m_part + "." + std::string(call);
    // Without an argument no space is added, so that a test can look up "page.initControls"
    // exactly.
    if (!argument.empty()) {
        entry.append(" ").append(argument);
    }
    m_log.add(std::move(entry));
}

void RecordingBasicPanel::remakeProfile() {
    calls().log("remakeProfile");
}

void RecordingBasicPanel::changeMedium(std::int16_t mediumID, const std::string& mediumName) {
    // An empty name still leaves the space after the number: medium 7 without a name is logged as
    // "basic.changeMedium 7 ".
    calls().log("changeMedium", std::to_string(mediumID) + " " + mediumName);
}

std::uint32_t RecordingPagePanel::checkIamgeSize() {
    calls().log("checkIamgeSize");
    // Read through the reference to pageAnswers at the time of the call, so a changed answer
    // counts from the next call on.
    return calls().answers().checkIamgeSize;
}

void RecordingPagePanel::changePaperSource() {
    calls().log("changePaperSource");
}

void RecordingStrip::placeIn(std::string_view window, std::string_view hostView) {
    // A second placeIn without a removal between them simply replaces the place; only the log
    // shows both.
    m_place = std::string(window) + "/" + std::string(hostView);
    calls().log("placeIn", m_place);
}

void RecordingStrip::removeFromHostView() {
    m_place.clear();
    calls().log("removeFromHostView");
}

void RecordingStrip::previewProofEnableDisable() {
    calls().log("previewProofEnableDisable");
}

void RecordingStrip::validatePreviewMenu() {
    calls().log("validatePreviewMenu");
}

void RecordingImageController::setPreviewImageData(
    const CommonInfoTable* table, const void* previewData, std::int32_t size,
    std::int32_t previewWidth, std::int32_t previewHeight, std::int32_t imageWidth,
    std::int32_t imageHeight, std::int32_t horizontalResolution, std::int32_t verticalResolution,
    const double selection[4]) {
    // Filled from a fresh record so that nothing of an earlier picture remains: a null preview or
    // a size of 0 or less leaves the data empty, and a null selection leaves four zeros.
    PreviewImage image;
    image.table = table;
    if (previewData != nullptr && size > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(previewData);
        // The bytes are copied because a test reads them through lastImage after the call, when
        // the caller's buffer may be gone.
        image.data.assign(bytes, bytes + size);
    }
    image.previewWidth = previewWidth;
    image.previewHeight = previewHeight;
    image.imageWidth = imageWidth;
    image.imageHeight = imageHeight;
    image.horizontalResolution = horizontalResolution;
    image.verticalResolution = verticalResolution;
    if (selection != nullptr) {
        std::copy(selection, selection + 4, image.selection);
    }
    m_image = std::move(image);
    // Only the preview's size goes into the log; the other values are checked through lastImage.
    m_log.add("preview.setPreviewImageData " + std::to_string(previewWidth) + "x" +
              std::to_string(previewHeight));
}

void RecordingImageController::placeIn(std::string_view window, std::string_view hostView) {
    m_log.add("preview.placeIn " + std::string(window) + "/" + std::string(hostView));
}

bool RecordingImageController::checkImageInArea() {
    m_log.add("preview.checkImageInArea");
    return m_imageInArea;
}

void RecordingImageController::terminate() {
    m_log.add("preview.terminate");
}

std::uint8_t RecordingMediaSelect::show(const ui::Strings&, const cf::Bundle*, std::int32_t,
                                        std::uint8_t* mediaData) {
    // Only the pointer is kept, so shownMediaData may be read through only while the caller's data
    // exists.
    m_mediaData = mediaData;
    m_log.add("media.show");
    return m_choice.chosen ? 1 : 0;
}

std::int16_t RecordingMediaSelect::getMediumID() const {
    // Answers the set medium whether or not chosen is true, and is not logged; the same holds for
    // the name.
    return m_choice.mediumID;
}

std::optional<std::string> RecordingMediaSelect::getMediumName() const {
    return m_choice.mediumName;
}

namespace {

// Makes a part, keeps a pointer to it in `last` and hands it over as the interface `Made`.
template <class Made, class Part, class... Args>
std::unique_ptr<Made> keep(Part*& last, Args&&... args) {
    auto part = std::make_unique<Part>(std::forward<Args>(args)...);
    // The pointer is taken before ownership leaves with the return. It is not reset when the owner
    // destroys the part, and making another part of the same kind overwrites it.
    last = part.get();
    return part;
}

}  // namespace

std::unique_ptr<main_dialog::BasicSetupPanel> RecordingParts::makeBasicSetupPanel(
    const main_dialog::PartContext& context, main_dialog::PreviewControlStrip&,
    main_dialog::PageSetupPanel&) {
    // The log and the answers are passed on as references to the members of RecordingParts, not as
    // copies; this is what lets a test change an answer while the dialog runs.
    return keep<main_dialog::BasicSetupPanel>(basic, context, kBasicPanel, log, "basic",
                                              basicAnswers);
}

std::unique_ptr<main_dialog::PageSetupPanel> RecordingParts::makePageSetupPanel(
    const main_dialog::PartContext& context, main_dialog::PreviewControlStrip&) {
    return keep<main_dialog::PageSetupPanel>(page, context, kPagePanel, log, "page", pageAnswers);
}

std::unique_ptr<panels::kBaseClass> RecordingParts::makeColorSetupPanel(
    const main_dialog::PartContext& context) {
    return keep<panels::kBaseClass>(color, context, kColorPanel, log, "color", colorAnswers);
}

std::unique_ptr<panels::kBaseClass> RecordingParts::makeMonoSetupPanel(
    const main_dialog::PartContext& context) {
    return keep<panels::kBaseClass>(mono, context, kMonoPanel, log, "mono", monoAnswers);
}

std::unique_ptr<panels::kBaseClass> RecordingParts::makeHistorySetupPanel(
    const main_dialog::PartContext& context, main_dialog::PreviewControlStrip& /*previewCtl*/) {
    return keep<panels::kBaseClass>(history, context, kHistoryPanel, log, "history",
                                    historyAnswers);
}

std::unique_ptr<panels::kBaseClass> RecordingParts::makeMaintenanceSetupPanel(
    const main_dialog::PartContext& context) {
    return keep<panels::kBaseClass>(maintenance, context, kMaintenancePanel, log, "maintenance",
                                    maintenanceAnswers);
}

std::unique_ptr<main_dialog::PreviewControlStrip> RecordingParts::makePreviewControlStrip(
    const main_dialog::PartContext& context) {
    return keep<main_dialog::PreviewControlStrip>(strip, context, kStripPanel, log, "strip",
                                                  stripAnswers);
}

std::unique_ptr<main_dialog::ImageController> RecordingParts::makeImageController(
    const main_dialog::PartContext&) {
    return keep<main_dialog::ImageController>(preview, log, imageInArea);
}

std::unique_ptr<main_dialog::MediaSelectDialog> RecordingParts::makeMediaSelectDialog(ui::Port&) {
    return keep<main_dialog::MediaSelectDialog>(media, log, mediaChoice);
}

}  // namespace main_dialog_test
