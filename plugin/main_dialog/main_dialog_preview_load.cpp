// The host's preview image: read row by row under a progress window (on the main thread for the
// image editor, on a worker for the photo application), then handed to the settings model and
// the preview.
#include <chrono>
#include <cstring>
#include <thread>

#include "main_dialog.h"
#include "main_dialog_internal.h"
#include "plugin_error_codes.h"
#include "profiles/profile_name.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;
using Progress = kProgress_ZORVEX_common_V600_PS;

namespace {

/// The event loop gets a turn at most this often while the main thread reads rows.
constexpr std::chrono::microseconds kIdleInterval{1'000'000 / 60};
/// The worker's pause between rows, so that the main thread can redraw the window.
constexpr std::chrono::microseconds kRowPause{100};
constexpr double kFullPercent = 100;
/// What getPreviewImageData answers when the host gave no preview.
constexpr std::int32_t kNoPreviewData = 1000;
/// The preview's error check follows the hand-over after this long.
constexpr std::chrono::milliseconds kPreviewErrorDelay{1000};
// Used when no profile name could be read from the host's record.
constexpr const char* kDefaultProfileName = "TEST sRGB";

/// A 16.16 resolution rounded to whole pixels per inch, as a 16-bit number.
std::int32_t wholeResolution(std::int32_t fixed) {
    // Half a unit is added before the fraction is shifted out: 299.5 is 19628032, plus 32768 makes
    // 19660800, which shifts to 300. The sum is made in 64 bits so that a large value cannot
    // overflow.
    constexpr std::int64_t kHalf = 0x8000;
    constexpr int kFractionBits = 16;
    return static_cast<std::int16_t>((std::int64_t{fixed} + kHalf) >> kFractionBits);
}

// Null gives an empty vector whatever the size says; otherwise the caller answers for that many
// readable bytes.
std::vector<std::uint8_t> copyOf(const void* bytes, std::size_t size) {
    if (bytes == nullptr) {
        return {};
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    return std::vector<std::uint8_t>(first, first + size);
}

/// The host's preview reading calls, as far as the record has them.
std::int32_t readRows(CommonInfoTable& table, std::uint64_t* counter) {
    // A record without the reading call yields an error, which ends the callers' loops in their
    // first round; with a plain 0 the counter would never move.
    return table.readPreviewProc != nullptr
               ? table.readPreviewProc(&table, counter, table.hostReference, &table)
               : plugin_error_codes::kErrHostImage;
}

void endReading(CommonInfoTable& table) {
    if (table.afterPreviewProc != nullptr) {
        table.afterPreviewProc(&table, table.hostReference, &table);
    }
}

}  // namespace

// Reads on the calling thread and returns the last reading result. A cancel leaves that result at
// 0 and shows only in m_getImageCancel, so both have to be looked at.
std::int32_t UIMain::previewImageLoad() {
    CommonInfoTable& table = *m_commonInfo;
    Progress progress(m_port, m_nsBundle);
    progress.setupProgressWindow(Progress::kKindReadImage, table.hostType);
    progress.showProgressWindow();

    const std::int32_t rows = main_dialog::wholePixels(table.preview.height);
    // Percent for each row: 200 rows give 0.5, so a counter of 50 shows 25. With no rows the
    // division is avoided and the loop does not run.
    const double step = rows > 0 ? kFullPercent / rows : 0;
    std::uint64_t counter = 0;
    std::int32_t result = 0;
    auto lastPoll = std::chrono::steady_clock::now();
    // The loop does not raise the counter itself; it relies on the host's call doing so through
    // the pointer.
    while (counter < static_cast<std::uint64_t>(rows)) {
        result = readRows(table, &counter);
        if (result != 0) {
            break;
        }
        progress.setProgressValue(static_cast<int>(static_cast<double>(counter) * step));
        // With the interval of 16666 microseconds, the window gets its turn at most about 60 times
        // a second, however fast rows arrive. A true answer from idleProgress means cancel.
        if (std::chrono::steady_clock::now() - lastPoll > kIdleInterval) {
            if (progress.idleProgress()) {
                m_getImageCancel = 1;
                break;
            }
            lastPoll = std::chrono::steady_clock::now();
        }
    }
    progress.hideProgressWindow();
    // Reached after success, error and cancel alike, so the host always gets its closing call.
    endReading(table);
    return result;
}

// Clears both results, lets a worker read, and returns the error the worker left. This depends on
// run coming back only after the worker has ended.
std::int32_t UIMain::previewImageLoad_forVPX() {
    m_progressRun.start(Progress::kKindReadImage, m_commonInfo->hostType);
    m_getImageErr = 0;
    m_getImageCancel = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_commonInfo);
    // The worker gets a byte copy of the record, moved on into getDataThread; pointers inside it
    // still lead to the host's data.
    m_progressRun.run("", [this, record = std::vector<std::uint8_t>(
                                     bytes, bytes + sizeof(CommonInfoTable))]() mutable {
        getDataThread(std::move(record));
    });
    return m_getImageErr;
}

void UIMain::getDataThread(std::vector<std::uint8_t> record) {
    using Run = dialogs::ProgressRun;
    // This is a view into the vector's bytes, so the vector must stay alive and unchanged in size
    // until endReading is done.
    auto& table = *reinterpret_cast<CommonInfoTable*>(record.data());
    const std::lock_guard lock(m_progressRun.progressLock());
    // If the window never appears this counts as a cancel: no row is read, but the closing call
    // below still follows.
    if (!m_progressRun.waitForProgressWindow(std::nullopt)) {
        m_getImageCancel = 1;
    } else {
        const std::int32_t rows = main_dialog::wholePixels(table.preview.height);
        const double step = rows > 0 ? kFullPercent / rows : 0;
        std::uint64_t counter = 0;
        while (counter < static_cast<std::uint64_t>(rows)) {
            // The main thread is asked to check the window first, and the pause gives it time
            // before windowShown is read. A window that is gone means cancel.
            m_progressRun.askMainThread(&Run::checkShowProgressWindow);
            std::this_thread::sleep_for(kRowPause);
            if (!m_progressRun.windowShown()) {
                m_getImageCancel = 1;
                break;
            }
            if (const std::int32_t result = readRows(table, &counter); result != 0) {
                // A worker has no caller to return to, so the error travels through this member.
                m_getImageErr = result;
                break;
            }
            // The worker only stores the number; the main thread is then asked to draw it.
            m_progressRun.setPercent(static_cast<double>(counter) * step);
            m_progressRun.askMainThread(&Run::setProgressValue);
        }
    }
    endReading(table);
}

// Gives the preview first to the settings model and then to the image controller, both of which
// must exist. Without preview data it returns kNoPreviewData and changes nothing.
std::int32_t UIMain::getPreviewImageData() {
    const CommonInfoTable& table = *m_commonInfo;
    if (table.preview.data == nullptr) {
        return kNoPreviewData;
    }
    std::optional<std::string> profileName;
    // The photo application names its profile by a file URL, while other hosts hand over the
    // profile's bytes.
    if (table.hostType == kHostTypePhotoApplication) {
        if (const auto url = main_dialog::hostString(table.profile.fileUrl)) {
            profileName = GetProfileNameFromURL(*url);
        }
    } else if (table.profile.bytes != nullptr) {
        profileName = GetProfileNameFromBuffer(table.profile.bytes, table.profile.byteCount);
    }

    // The size value's low 32 bits count the preview's bytes.
    const auto size = static_cast<std::uint32_t>(table.preview.size);
    ExportImageData image;
    image.dataFileName = main_dialog::hostText(table.documentName);
    // The model's image gets its own copy of the pixels, whereas the controller below is given the
    // host's pointer.
    image.previewData = copyOf(table.preview.data, size);
    image.bytesPerRow = table.bitsPerChannel;
    image.imageHRes = wholeResolution(table.horizontalResolution);
    image.imageVRes = wholeResolution(table.verticalResolution);
    image.colorSpaceName = profileName.value_or(kDefaultProfileName);
    image.profileInfo = table.profile;
    image.profileData = copyOf(table.profile.bytes, table.profile.byteCount);
    image.width = main_dialog::wholePixels(table.imageWidth);
    image.height = main_dialog::wholePixels(table.imageHeight);
    image.previewWidth = main_dialog::wholePixels(table.preview.width);
    image.previewHeight = main_dialog::wholePixels(table.preview.height);
    image.selectBox =
        PlgRect{table.selection[0], table.selection[1], table.selection[2], table.selection[3]};
    cData->setExportImageData(&table, image);

    // Only the last two selection values decide: 0, 0, 0, 0 leaves the three flags as they are,
    // while 0, 0, 0, 5 sets them all.
    if (table.selection[2] != 0 || table.selection[3] != 0) {
        cData->setFirstSelect(1);
        cData->setClopFlag(1);
        cData->setSelRangePrint(1);
    }
    imageController->setPreviewImageData(&table, table.preview.data,
                                         static_cast<std::int32_t>(size), image.previewWidth,
                                         image.previewHeight, image.width, image.height,
                                         image.imageHRes, image.imageVRes, table.selection);
    // The check is scheduled, not awaited, so 0 is returned before it has run.
    runAfter(kPreviewErrorDelay, [this] { previewErrorCheck(); });
    return 0;
}

// Checks nothing itself; it only posts the notification for whoever observes it.
void UIMain::previewErrorCheck() {
    cf::NotificationCenter::defaultCenter().post(kGetPreviewErrorNotification);
}
