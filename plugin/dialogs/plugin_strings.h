// The plug-in's interface texts: the default strings table of its bundle in the user's language.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cf/bundle.h"
#include "cf/value.h"
#include "ui/strings.h"

namespace dialogs {

/// The plug-in bundle's identifier.
inline constexpr const char* kPlugInBundleIdentifier = "orvane.ZORVEX_common_V600_PS";

class PlugInStrings : public ui::Strings {
  public:
    /// Texts of `bundle`'s "Localizable" table in the user's language, read once here (none: every
    /// key shows as itself).
    explicit PlugInStrings(const std::shared_ptr<const cf::Bundle>& bundle);
    /// The text of `key`, or the key itself when the table holds none.
    std::string text(std::string_view key) const override;

  private:
    std::optional<cf::Value> texts_;
};

/// The text of `key` with each "%@" replaced by the next of `arguments`; once they run out, the
/// rest of the text stands as it is.
std::string FormattedText(const ui::Strings& strings, std::string_view key,
                          const std::vector<std::string>& arguments);

/// Why a file could not be written, as a person reads it: the system's text of `error` (an
/// errno value), or the plug-in's text of a file not written when there is none (0).
std::string WriteFailureText(const ui::Strings& strings, int error);

}  // namespace dialogs
