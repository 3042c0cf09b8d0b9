// An export plug-in for tests: each run writes the current document's composite over white as
// a PNG file and notes the document's title.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "application.h"

namespace layouthost {

class ExportRecorder {
  public:
    /// The n-th run (0 first) writes "<folder>/export-<n>.png".
    explicit ExportRecorder(std::filesystem::path folder);

    /// The plug-in to register; it refers to this recorder, which must outlive it.
    ExportPlugIn plugIn();

    const std::vector<std::filesystem::path>& files() const { return files_; }
    const std::vector<std::string>& titles() const { return titles_; }

  private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
    std::vector<std::string> titles_;
};

}  // namespace layouthost
