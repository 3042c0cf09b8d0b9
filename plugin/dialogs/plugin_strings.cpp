/*
 * Looks up interface texts in a table loaded once by the constructor, and builds messages from
 * them, with the key itself standing in for a missing text.
 */
#include "dialogs/plugin_strings.h"

#include "cf/list_text.h"
#include "cf/string_table.h"
#include "helpers/bundle_string.h"

namespace dialogs {
namespace {

// Where a format text takes its next argument.
constexpr std::string_view kFormatArgument = "%@";
/// The text of a file that was not written.
constexpr std::string_view kFileNotWrittenKey = "MESS_ERR_WRITE_FILE";

}  // namespace

// Without a bundle texts_ stays empty, and text() then answers every key with the key.
PlugInStrings::PlugInStrings(const std::shared_ptr<const cf::Bundle>& bundle) {
    if (bundle != nullptr) {
        texts_ = cf::localizedTable(*bundle, UserLanguages());
    }
}

std::string PlugInStrings::text(std::string_view key) const {
    std::optional<std::string> text = texts_ ? cf::tableText(*texts_, key) : std::nullopt;
    return text ? std::move(*text) : std::string(key);
}

std::string FormattedText(const ui::Strings& strings, std::string_view key,
                          const std::vector<std::string>& arguments) {
    const std::string format = strings.text(key);
    std::string text;
    std::size_t from = 0;
    // The search runs over the format, not the result, so a "%@" inside an argument is not
    // replaced. "%@ of %@" with the one argument "3" gives "3 of %@"; surplus arguments are
    // dropped.
    for (const std::string& argument : arguments) {
        const std::size_t at = format.find(kFormatArgument, from);
        if (at == std::string::npos) {
            break;
        }
        text.append(format, from, at - from).append(argument);
        from = at + kFormatArgument.size();
    }
    return text.append(format, from);
}

std::string WriteFailureText(const ui::Strings& strings, int error) {
    return error != 0 ? cf::systemErrorText(error) : strings.text(kFileNotWrittenKey);
}

}  // namespace dialogs
