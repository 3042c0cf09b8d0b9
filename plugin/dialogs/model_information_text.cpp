#include "dialogs/model_information_text.h"

#include "dialogs/plugin_strings.h"
#include "loaders/model_atlas_loader.h"
#include "ui/alert_path.h"

namespace dialogs {
namespace {

/// Each names what it looked at and says what to do: open the dialog again, when another
/// program took the file or named itself in it; install the plug-in again, when the bundle is
/// missing or lacks the printer's tables.
constexpr const char* kNoIdentifierKey = "MESS_NOT_FIND_FILE_NO_IDENTIFIER";
constexpr const char* kOtherShellKey = "MESS_NOT_FIND_FILE_OTHER_SHELL";
constexpr const char* kNoBundleKey = "MESS_NOT_FIND_FILE_NO_BUNDLE";
constexpr const char* kNoTablesKey = "MESS_NOT_FIND_FILE_NO_TABLES";

const char* textKey(const ModelAtlasSearch& search) {
    switch (search.outcome) {
        case ModelAtlasSearch::Outcome::NoIdentifier:
            return kNoIdentifierKey;
        case ModelAtlasSearch::Outcome::ShellNotLoaded:
            return kOtherShellKey;
        case ModelAtlasSearch::Outcome::NoBundle:
            return kNoBundleKey;
        case ModelAtlasSearch::Outcome::Found:
            break;
    }
    // A bundle that cannot be loaded is as good as missing.
    return GetModelAtlasBundle() != nullptr ? kNoTablesKey : kNoBundleKey;
}

}  // namespace

std::string MissingModelInformationText(const ui::Strings& strings) {
    const ModelAtlasSearch search = SearchModelAtlasBundle();
    // What was looked at is a file or a folder, but for the shell named in the identifier file.
    const bool path = search.outcome != ModelAtlasSearch::Outcome::ShellNotLoaded;
    return FormattedText(strings, textKey(search),
                         {path ? ui::alertPathText(search.lookedAt) : search.lookedAt});
}

}  // namespace dialogs
