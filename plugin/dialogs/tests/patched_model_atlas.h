// The shipped model-information bundle under a host-side shell of a test's own, with values of its
// tables changed: each change replaces the first `old` text after `anchor` in one file of the
// bundle. The shell gets an identifier of its own, so that the loaders never take a bundle that an
// earlier host of the same process loaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/model_atlas_host.h"
#include "support/temporary_folder.h"

namespace dialogs_test {

struct AtlasChange {
    std::string file;  ///< inside ModelAtlas.bundle/Resources
    std::string anchor;
    std::string old;
    std::string replacement;
};

class PatchedModelAtlas {
  public:
    /// Copies the shipped host folder whose shell is `shippedShell` and makes the changes.
    PatchedModelAtlas(const std::filesystem::path& shippedShell,
                      const std::vector<AtlasChange>& changes) {
        const std::filesystem::path host = folder_ / "host";
        std::filesystem::copy(shippedShell.parent_path(), host,
                              std::filesystem::copy_options::recursive);
        replaceAfter(host / "AtlasShell.bundle/Info.plist",
                     {"", "<key>CFBundleIdentifier</key>",
                      "<string>com.stratoline.test.atlas.shipped</string>",
                      "<string>com.stratoline.test.atlas.patched." +
                          folder_.path().filename().string() + "</string>"});
        for (const AtlasChange& change : changes) {
            replaceAfter(host / "ModelAtlas.bundle/Resources" / change.file, change);
        }
        host_ = std::make_unique<testsupport::ModelAtlasHost>(host / "AtlasShell.bundle");
    }
    bool ready() const { return host_ && host_->ready(); }

  private:
    static void replaceAfter(const std::filesystem::path& file, const AtlasChange& change) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string content = text.str();
        const auto at = content.find(change.old, content.find(change.anchor));
        ASSERT_NE(at, std::string::npos) << file;
        content.replace(at, change.old.size(), change.replacement);
        std::ofstream(file, std::ios::trunc) << content;
    }

    testsupport::TemporaryFolder folder_;
    std::unique_ptr<testsupport::ModelAtlasHost> host_;
};

}  // namespace dialogs_test
