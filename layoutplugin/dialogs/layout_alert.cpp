/*
 * Shows the plug-in's alerts through the port. A style number picks a look and button keys from a
 * fixed table, the string table turns the keys into titles, and every route ends in the
 * showCostomAlert that takes a summary and details, which returns the port's response unchanged.
 */
#include "dialogs/layout_alert.h"

#include <algorithm>
#include <array>

#include "dialogs/layout_strings.h"

namespace layout {
namespace {

struct AlertStyleEntry {
    ui::AlertStyle style;
    std::vector<const char*> buttonKeys;
};

// By style number 0 to 5.
const std::array<AlertStyleEntry, 6>& alertStyles() {
    // The position in the array is the style number, so reordering entries changes what callers
    // get.
    static const std::array<AlertStyleEntry, 6> kStyles{{
        {ui::AlertStyle::question, {"STR_MAIN_YES", "STR_MAIN_NO"}},
        {ui::AlertStyle::informational, {"STR_MAIN_CANCEL"}},
        {ui::AlertStyle::warning, {"STR_MAIN_YES", "STR_MAIN_NO"}},
        {ui::AlertStyle::warning, {"STR_MAIN_CANCEL"}},
        {ui::AlertStyle::informational, {"STR_MAIN_YES2", "STR_MAIN_NO2"}},
        {ui::AlertStyle::critical, {"STR_MAIN_CANCEL"}},
    }};
    return kStyles;
}

}  // namespace

int32_t cAlert::showAlert(ui::Port& port, const ui::Strings& strings, std::string_view message,
                          int32_t style) {
    const auto& styles = alertStyles();
    // A number outside the table, such as -1 or 6, still shows the message, as an informational
    // alert with no button titles.
    if (style < 0 || style >= static_cast<int32_t>(styles.size())) {
        return showCostomAlert(port, strings, message, ui::AlertStyle::informational, 0, {});
    }
    const AlertStyleEntry& entry = styles[static_cast<std::size_t>(style)];
    std::vector<std::string> titles;
    for (const char* key : entry.buttonKeys) {
        titles.push_back(strings.text(key));
    }
    return showCostomAlert(port, strings, message, entry.style, static_cast<int32_t>(titles.size()),
                           titles);
}

int32_t cAlert::showCostomAlert(ui::Port& port, const ui::Strings& strings,
                                std::string_view message, ui::AlertStyle viewStyle,
                                int32_t buttonCount, const std::vector<std::string>& buttonTitles) {
    return showCostomAlert(port, strings, {}, message, viewStyle, buttonCount, buttonTitles);
}

int32_t cAlert::showCostomAlert(ui::Port& port, const ui::Strings& strings,
                                std::string_view summary, std::string_view details,
                                ui::AlertStyle viewStyle, int32_t buttonCount,
                                const std::vector<std::string>& buttonTitles) {
    // Read before the alert runs, so that the window that was key then can be made key again
    // afterwards.
    const std::string keyWindow = port.keyWindow();
    ui::Alert alert{
        viewStyle, std::string(summary), std::string(details), {}, strings.text(kPlugInNameKey)};
    // Negative counts become 0 before the cast, which would otherwise make them huge, and the
    // titles given are the upper limit: a count of 3 with one title gives one button.
    const auto count = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(buttonCount, 0)),
                                               0, buttonTitles.size());
    alert.buttons.assign(buttonTitles.begin(), buttonTitles.begin() + static_cast<long>(count));
    const int32_t response = port.runAlert(alert);
    if (!keyWindow.empty()) {
        port.makeKey(keyWindow);
    }
    return response;
}

}  // namespace layout
