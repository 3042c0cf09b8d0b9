#include "dialogs/plugin_strings.h"

#include "helpers/bundle_string.h"

namespace dialogs {
namespace {

// Where a format text takes its next argument.
constexpr std::string_view kFormatArgument = "%@";

}  // namespace

std::string PlugInStrings::text(std::string_view key) const {
    return CopyLocalizedString(bundle_.get(), std::string(key).c_str());
}

std::string FormattedText(const ui::Strings& strings, std::string_view key,
                          const std::vector<std::string>& arguments) {
    const std::string format = strings.text(key);
    std::string text;
    std::size_t from = 0;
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

}  // namespace dialogs
