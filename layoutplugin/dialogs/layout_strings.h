// The layout plug-in's interface texts: the string table "Localizable" of its bundle in the user's
// language. Every key begins with "STR_"; numbers are shown with the decimal mark of
// kDecimalMarkKey.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cf/bundle.h"
#include "cf/value.h"
#include "ui/strings.h"

namespace layout {

/// The layout plug-in bundle's identifier.
inline constexpr const char* kLayoutBundleIdentifier = "orvane.ZelLayout.Plugin";
/// The key whose text is the decimal mark of every number shown.
inline constexpr const char* kDecimalMarkKey = "STR_TEXT_DOT";
/// The key of the plug-in's name, which titles its dialog and its alerts.
inline constexpr const char* kPlugInNameKey = "STR_PLUGIN_NAME";

class LayoutStrings : public ui::Strings {
  public:
    /// Texts of `bundle` (none: every key shows as itself).
    explicit LayoutStrings(std::shared_ptr<const cf::Bundle> bundle) : bundle_(std::move(bundle)) {}
    /// The text of `key` in the user's language, else in English; a key the table lacks shows as
    /// the key. The table is read once, at the first text asked for.
    std::string text(std::string_view key) const override;

  private:
    const cf::Value& table() const;

    std::shared_ptr<const cf::Bundle> bundle_;
    mutable std::optional<cf::Value> table_;
};

}  // namespace layout
