// The preview's pictures made on a duplicate of the host document.
#include "preview/preview_picture.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "actions/document_actions.h"
#include "actions/host_readers.h"
#include "actions/preference_actions.h"
#include "actions/selection_actions.h"
#include "actions/unit_conversion.h"
#include "actions/web_export_action.h"
#include "builder/layout_tools.h"
#include "suites/layout_codes.h"

namespace layout {

namespace {

using literals::operator""_id;

constexpr double kLongestSide = 400.0;
constexpr double kPictureResolution = 72.0;
constexpr uint32_t kNearestNeighbour = "Nrst"_id;
constexpr uint32_t kRgbModeClass = "RGBM"_id;
constexpr int32_t kJpegQuality = 55;
constexpr double kBlurRadius = 5.0;
// mkstemp replaces the six X characters with a unique ending and requires them to be last.
constexpr const char* kTemporaryPattern = "wexolayXXXXXX";
// The longest temporary path with its terminator.
constexpr std::size_t kTemporaryPathSize = 1024;

bool supportedMode(uint32_t mode) {
    return mode == "RGBC"_id || mode == "ECMY"_id || mode == "Gryc"_id;
}

bool supportedDepth(int32_t depth) {
    return depth == 8 || depth == 16;
}

// A file of a new name in the user's temporary folder, removed with this object.
class TemporaryFile {
  public:
    // Any failure leaves path_ empty, which made() reports; nothing is thrown for a missing folder
    // or a refused file.
    TemporaryFile() {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error) {
            return;
        }
        std::string path = (folder / kTemporaryPattern).string();
        // The added one counts the terminator, so 1023 characters still pass and 1024 do not.
        if (path.size() + 1 > kTemporaryPathSize) {
            return;
        }
        // Creates the file and writes its final name into the string's own buffer. The descriptor
        // is not needed afterwards, as the file is used by path.
        const int descriptor = ::mkstemp(path.data());
        if (descriptor < 0) {
            return;
        }
        ::close(descriptor);
        path_ = std::move(path);
    }
    // GCC 12 at -O2 reports the path of a file never made as read uninitialised once this
    // is inlined into the optional that holds it: a false report.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    ~TemporaryFile() {
        if (!path_.empty()) {
            // The overload with an error code keeps a failed removal from throwing out of the
            // destructor.
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
#pragma GCC diagnostic pop
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool made() const {
        return !path_.empty();
    }
    const std::string& path() const {
        return path_;
    }

  private:
    std::string path_;
};

// One run over the duplicate. The host's state it changed (the duplicate, the tabs preference)
// is put back by finish() whatever step the run stopped at; the temporary file goes with it.
class PreviewPictureRun {
  public:
    // A null flag is replaced by the object's own zero, so cancelled() can read through the
    // pointer without a test and never reports a cancel.
    PreviewPictureRun(int32_t* cancelFlag, ModalSession* session)
        : cancelFlag_(cancelFlag != nullptr ? cancelFlag : &noCancel_), session_(session) {}

    int32_t run(uint32_t documentID, PEGettingDocumentInfoStr& document, PreviewArea& preview);
    void finish();

  private:
    // One turn of the wait window's session; true when the user cancelled.
    bool cancelled() {
        runModalSession(session_);
        // Read after the session's turn, so that a cancel handled during that turn already counts.
        return *cancelFlag_ != 0;
    }
    void restoreTabs() {
        // Clearing the mark makes a second call harmless: run() restores early on success and
        // finish() calls this again.
        if (tabsRead_) {
            PESetPrefDocsAsTabs(tabs_);
            tabsRead_ = false;
        }
    }
    int32_t makePictures(PEGettingDocumentInfoStr& document, PreviewArea& preview);

    int32_t noCancel_ = 0;
    int32_t* cancelFlag_;
    ModalSession* session_;
    uint8_t tabs_ = 0;
    bool tabsRead_ = false;
    bool duplicated_ = false;
    std::optional<TemporaryFile> file_;
};

// Selects the document, or keeps the current one when the ID is 0, and refuses unsupported modes
// and depths before the preference is touched or a duplicate made. Early returns need no clean-up
// of their own because finish() follows.
int32_t PreviewPictureRun::run(uint32_t documentID, PEGettingDocumentInfoStr& document,
                               PreviewArea& preview) {
    if (documentID != 0) {
        if (const int32_t result = PEDocSelectID(documentID); result != kLayoutNoError) {
            return result;
        }
        if (cancelled()) {
            return kLayoutUserCancelled;
        }
    }
    if (const int32_t result = PEGettingDocument(&document); result != kLayoutNoError) {
        return result;
    }
    if (!supportedMode(document.ColorSpace)) {
        return kLayoutColorModeNotSupported;
    }
    if (!supportedDepth(document.Depth)) {
        return kLayoutBitDepthNotSupported;
    }

    // New documents open as windows while the duplicate is made.
    tabsRead_ = PEGetPrefDocsAsTabs(&tabs_) == kLayoutNoError;
    // A preference that could not be read is neither changed nor put back.
    if (tabsRead_) {
        PESetPrefDocsAsTabs(0);
    }
    if (const int32_t result = PEDuplicateDocToOtherDoc(nullptr); result != kLayoutNoError) {
        return result;
    }
    // Set before the cancel check so that a cancel at this point still closes the duplicate, and
    // only after success so that finish() does not close the user's own document.
    duplicated_ = true;
    if (cancelled()) {
        return kLayoutUserCancelled;
    }
    restoreTabs();
    return makePictures(document, preview);
}

// The steps on the duplicate, stopping at the first that fails.
int32_t PreviewPictureRun::makePictures(PEGettingDocumentInfoStr& document, PreviewArea& preview) {
    // The host action has already run when its result arrives here. A failure is passed on at
    // once; only after a success does the session get a turn, and a cancel then stops the sequence
    // like an error.
    const auto step = [this](int32_t result) {
        if (result != kLayoutNoError) {
            return result;
        }
        return cancelled() ? kLayoutUserCancelled : kLayoutNoError;
    };
    if (const int32_t result = step(PEFlattenImage()); result != kLayoutNoError) {
        return result;
    }
    // A size not given in pixels is replaced by the right and bottom bounds of the flattened
    // layer, together with their unit. This must come before the resize, or the record would hold
    // the size of the reduced picture.
    if (document.sizeUnit != kUnitPixels) {
        PEGetLayerInfoInfoStr layer{};
        if (const int32_t result = step(PEGetLayerInfo(&layer)); result != kLayoutNoError) {
            return result;
        }
        document.sizeUnit = layer.boundsUnit;
        document.Height = layer.bounds.bottom;
        document.Width = layer.bounds.right;
    }
    const PEChangeDocSizeInfoStr size{kLongestSide,      kLongestSide,
                                      kUnitPixels,       kPictureResolution,
                                      kUnitResolution,   1,
                                      kNearestNeighbour, 1};
    if (const int32_t result = step(PEChangeDocSize(&size)); result != kLayoutNoError) {
        return result;
    }
    if (const int32_t result = step(PEColorConvert(kRgbModeClass)); result != kLayoutNoError) {
        return result;
    }

    // Made only now, so a run that stops earlier leaves no file to remove.
    file_.emplace();
    if (!file_->made()) {
        return kLayoutTemporaryFileFailed;
    }
    // Borrows the characters of the path held by file_, which must stay in place until the second
    // export.
    const PESaveForWebInfoStr jpeg{file_->path().c_str(), kJpegQuality};
    if (const int32_t result = step(PESaveForWeb(&jpeg)); result != kLayoutNoError) {
        return result;
    }
    // The picture is read at once, which frees the same file for the blurred export. An unreadable
    // file does not fail the run; the preview just lacks that picture.
    preview.setNomalImage(file_->path());
    // Blurring alters the duplicate itself, so the sharp picture has to be exported first. The
    // radius acts on the reduced picture, not on the full-size document.
    if (const int32_t result = step(PEGaussianBlur(kBlurRadius)); result != kLayoutNoError) {
        return result;
    }
    if (const int32_t result = step(PESaveForWeb(&jpeg)); result != kLayoutNoError) {
        return result;
    }
    preview.setBlurImage(file_->path());
    return kLayoutNoError;
}

// Works after a stop at any step, since each part checks whether there is something to undo.
void PreviewPictureRun::finish() {
    if (duplicated_) {
        PEDocClose();
        duplicated_ = false;
    }
    restoreTabs();
    file_.reset();
}

}  // namespace

int32_t loadPreviewPictures(uint32_t documentID, int32_t* cancelFlag, ModalSession* session,
                            PEGettingDocumentInfoStr& document, PreviewArea& preview) {
    PreviewPictureRun run(cancelFlag, session);
    // The result is kept while finish() cleans up, so the caller learns why the run stopped.
    const int32_t result = run.run(documentID, document, preview);
    run.finish();
    return result;
}

}  // namespace layout
