// What the preview's tests share: the executing stand-in host with one open photograph of two
// gradients, the user's temporary folder pointed at a folder of the test, the preview view on the
// scripted port, and a wait-window session whose turns the test can watch and cancel from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "application.h"
#include "document_executor.h"
#include "preview/preview_area.h"
#include "preview/preview_picture.h"
#include "recording_host_fixture.h"
#include "scripted_port.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace layout::previewtest {

inline constexpr int kPhotoWidth = 600;
inline constexpr int kPhotoHeight = 450;
inline constexpr const char* kWindow = "Resource";
inline constexpr const char* kView = "_previewArea";

/// Red grows to the right, green upward: no column or row equals its mirror image.
inline std::vector<layouthost::Rgba> gradientPhoto(int width, int height) {
    std::vector<layouthost::Rgba> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back({static_cast<uint8_t>(x * 255 / (width - 1)),
                              static_cast<uint8_t>((height - 1 - y) * 255 / (height - 1)), 128,
                              layouthost::kOpaque});
        }
    }
    return pixels;
}

/// The wait window's session: counts its turns and runs the test's hook in each.
class WatchedSession : public ModalSession {
  public:
    void runOnce() override {
        ++turns;
        if (onTurn) {
            onTurn();
        }
    }
    int turns = 0;
    std::function<void()> onTurn;
};

class PreviewHostTest : public RecordingHostTest {
  protected:
    PreviewHostTest()
        : temporary_("TMPDIR", folder.path().c_str()),
          executor(application, host.registry()),
          preview(port, kWindow, kView) {
        host.setExecutor(&executor);
        layouthost::Document& photo = application.open("Beach.png", kPhotoWidth, kPhotoHeight,
                                                       gradientPhoto(kPhotoWidth, kPhotoHeight));
        photo.resolution = 300.0;
        photoId = photo.id;
    }
    layouthost::Document& photo() { return *application.find(photoId); }

    int32_t load(uint32_t documentID = 0) {
        return loadPreviewPictures(documentID, &cancel, &session, document, preview);
    }

    /// The files left in the temporary folder.
    std::vector<std::filesystem::path> leftFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            files.push_back(entry.path());
        }
        return files;
    }

    testsupport::TemporaryFolder folder;
    layouthost::Application application;
    dialogs_test::ScriptedPort port;
    testsupport::ScopedVariable temporary_;
    layouthost::DocumentExecutor executor;
    PreviewArea preview;
    PEGettingDocumentInfoStr document{};
    int32_t cancel = 0;
    WatchedSession session;
    int photoId = 0;
};

}  // namespace layout::previewtest
