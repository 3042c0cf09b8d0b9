// The test export plug-in that writes PNG files.
#include "export_recorder.h"

#include "document_codes.h"
#include "image_export.h"

namespace layouthost {

// Hands out a callback that writes each document to a numbered PNG file and, once that succeeds,
// appends path and title together so both lists stay in step.
ExportRecorder::ExportRecorder(std::filesystem::path folder) : folder_(std::move(folder)) {}

ExportPlugIn ExportRecorder::plugIn() {
    return [this](const Document& document) {
        // The number counts successful writes, so a failed run's name is used again.
        const std::filesystem::path file =
            folder_ / ("export-" + std::to_string(files_.size()) + ".png");
        if (!writePng(document, file)) {
            return kHostErrorWriteFailed;
        }
        files_.push_back(file);
        titles_.push_back(document.title);
        return kHostOk;
    };
}

}  // namespace layouthost
