// A layout bundle's real string table whose decimal mark a test may replace, to show the texts
// in a language that writes numbers otherwise.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cf/bundle.h"
#include "dialogs/layout_strings.h"
#include "ui/strings.h"

namespace layout::dialogtest {

/// The strings of the bundle at `bundlePath`, with the decimal mark replaced when `decimalMark`
/// is set.
class MarkReplaceableStrings : public ui::Strings {
  public:
    explicit MarkReplaceableStrings(const char* bundlePath)
        : bundle_(std::shared_ptr<const cf::Bundle>(cf::Bundle::open(bundlePath).release())),
          strings_(bundle_) {}
    std::string text(std::string_view key) const override {
        if (decimalMark && key == kDecimalMarkKey) {
            return *decimalMark;
        }
        return strings_.text(key);
    }
    std::optional<std::string> decimalMark;

  private:
    std::shared_ptr<const cf::Bundle> bundle_;
    LayoutStrings strings_;
};

}  // namespace layout::dialogtest
