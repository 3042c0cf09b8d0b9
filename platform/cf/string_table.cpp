/*
 * Finds a bundle's string table for a list of preferred languages and looks texts up in it.
 * localizedTableFile picks one file, localizedTable parses it and accepts only a dictionary, and
 * tableText takes a string out of it; localizedString chains these for a single key. Each call of
 * localizedString reads the table anew, so for many keys it is cheaper to call localizedTable once
 * and tableText for each.
 */
#include "cf/string_table.h"

#include "cf/property_list.h"

namespace cf {
namespace {

constexpr std::string_view kFallbackLanguage = "en";
constexpr std::string_view kLanguageFolderExtension = ".lproj";
constexpr std::string_view kTableExtension = ".strings";

}  // namespace

std::optional<std::filesystem::path> localizedTableFile(const Bundle& bundle,
                                                        const std::vector<std::string>& languages,
                                                        std::string_view table) {
    const std::string file = std::string(table) + std::string(kTableExtension);
    std::vector<std::string> candidates;
    for (const auto& language : languages) {
        // An empty language would otherwise name a folder called just ".lproj".
        if (!language.empty()) {
            candidates.push_back(language + std::string(kLanguageFolderExtension) + "/" + file);
        }
    }
    candidates.push_back(std::string(kFallbackLanguage) + std::string(kLanguageFolderExtension) +
                         "/" + file);
    candidates.push_back(file);
    // Order decides: for "de" and the table "Localizable" this tries de.lproj/Localizable.strings,
    // en.lproj/Localizable.strings, then Localizable.strings.
    for (const auto& candidate : candidates) {
        if (auto path = bundle.resource(candidate)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<Value> localizedTable(const Bundle& bundle, const std::vector<std::string>& languages,
                                    std::string_view table) {
    const auto path = localizedTableFile(bundle, languages, table);
    if (!path) {
        return std::nullopt;
    }
    Value texts;
    // A table that is found but does not parse ends the search; the later candidates are not
    // tried.
    if (readPropertyListFile(*path, texts) != PlistStatus::Ok || !texts.isDictionary()) {
        return std::nullopt;
    }
    return texts;
}

std::optional<std::string> tableText(const Value& texts, std::string_view key) {
    const Value* text = texts.find(key);
    if (text == nullptr || !text->isString()) {
        return std::nullopt;
    }
    return *text->string();
}

std::optional<std::string> localizedString(const Bundle& bundle, std::string_view key,
                                           const std::vector<std::string>& languages,
                                           std::string_view table) {
    const std::optional<Value> texts = localizedTable(bundle, languages, table);
    return texts ? tableText(*texts, key) : std::nullopt;
}

}  // namespace cf
