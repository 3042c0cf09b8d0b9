#include "data_converter.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>
#include <utility>

#include "cf/list_text.h"
#include "connect_conversion.h"
#include "job_conversion.h"
#include "settings/settings_folders.h"
#include "settings/unreadable_settings.h"
#include "ui_conversion.h"
#include "user_paper_conversion.h"

namespace {

constexpr const char* kProgramName = "ZORVEX_DataConverter";

// Whether a string can be had of `name`: whether it is UTF-8.
bool isUtf8Name(const char* name) {
    return name != nullptr && cf::isListText(name);
}

// The printer's folder under Preferences/productFolder, both made when missing; none when either
// name is not UTF-8.
PrinterFolder printerFolderOf(const char* printerName, const char* productFolder) {
    if (!isUtf8Name(printerName) || !isUtf8Name(productFolder)) {
        return std::nullopt;
    }
    const auto preferences = GetPreferencesFolderURLRef();
    const auto product =
        preferences ? GetFolderURLRef(1, *preferences, productFolder) : std::nullopt;
    return product ? GetFolderURLRef(1, *product, printerName) : std::nullopt;
}

bool isEmpty(const char* text) {
    return text == nullptr || text[0] == '\0';
}

// Tells each broken new file that the convert pass set aside before writing over its name, or
// left where it was since it could not be set aside.
void tellSetAsideFiles(std::ostream& out) {
    for (const cf::SetAsideFile& file : UnreadableSettingsFiles().take()) {
        out << kProgramName << ": " << file.original.string() << " could not be read; ";
        if (file.keptAs) {
            out << "it is kept as " << file.keptAs->string() << " and converted anew\n";
        } else {
            out << "it could not be set aside and is left as it is\n";
        }
    }
}

// Tells each new file that its writer did not write, and why, and what each one written could not
// keep of its old file.
void tellNewFiles(const std::vector<NewFileWrite>& told, std::ostream& out) {
    for (const NewFileWrite& file : told) {
        out << kProgramName << ": " << file.path.string();
        if (file.written()) {
            out << " was written; " << file.leftOut << "\n";
        } else if (file.error != 0) {
            out << " was not written: " << std::strerror(file.error) << "\n";
        } else {
            out << " was not written: error " << file.result << "\n";
        }
    }
}

}  // namespace

bool checkConvUserPaper() {
    const auto preferences = GetPreferencesFolderURLRef();
    const auto common =
        preferences ? GetFolderURLRef(0, *preferences, kCommonFolder) : std::nullopt;
    return common && mustConvert(*common, kCustomPaperFileName, kOldUserPaperFileName);
}

bool checkConvConnect(const char* printerName, const PrinterFolder& printerFolder) {
    return !isEmpty(printerName) && printerFolder &&
           mustConvert(*printerFolder, kConnectPrinterFileName, kOldConnectFileName);
}

bool checkConvUI(const PrinterFolder& printerFolder) {
    return printerFolder && mustConvert(*printerFolder, kUISettingFileName, kOldUIFileName);
}

bool checkConvJobAndFavorite(const PrinterFolder& printerFolder) {
    return printerFolder && mustConvert(*printerFolder, kJobHistoryFileName, kOldJobFileName);
}

std::int32_t checkFiles(const char* printerName, const PrinterFolder& printerFolder) {
    std::int32_t mask = 0;
    mask |= checkConvUserPaper() ? kConvertUserPaper : 0;
    mask |= checkConvConnect(printerName, printerFolder) ? kConvertConnect : 0;
    mask |= checkConvUI(printerFolder) ? kConvertUI : 0;
    mask |= checkConvJobAndFavorite(printerFolder) ? kConvertJobAndFavorite : 0;
    return mask;
}

std::int32_t convFiles(const char* printerName, const PrinterFolder& printerFolder,
                       const char* productFolder, std::vector<NewFileWrite>* told) {
    // Each kind is converted whatever became of the kinds before it.
    const std::pair<std::int32_t, ConversionResult> results[] = {
        {kConvertUserPaper, convUserPaper()},
        {kConvertConnect, convConnect(printerName, printerFolder, productFolder)},
        {kConvertUI, convUI(printerName, printerFolder, productFolder)},
        {kConvertJobAndFavorite, convJobAndFavorite(printerName, printerFolder, productFolder)},
    };
    std::int32_t mask = 0;
    for (const auto& [bit, result] : results) {
        if (!result) {
            continue;
        }
        if (result->written()) {
            mask |= bit;
        }
        if (!result->written() || !result->leftOut.empty()) {
            told->push_back(*result);
        }
    }
    return mask;
}

bool checkConvert(const char* printerName, const char* productFolder) {
    if (isEmpty(printerName) || isEmpty(productFolder)) {
        return false;
    }
    return checkFiles(printerName, printerFolderOf(printerName, productFolder)) != 0;
}

std::int32_t modelSerch(const char* printerName, const char* productFolder,
                        std::vector<NewFileWrite>* told) {
    const PrinterFolder folder =
        isEmpty(printerName) ? std::nullopt : printerFolderOf(printerName, productFolder);
    return convFiles(printerName, folder, productFolder, told);
}

bool isSafeFolderName(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const std::string_view text(name);
    return !text.empty() && text != "." && text != ".." && text.find('/') == std::string_view::npos;
}

int DataConverterMain(int argc, const char* const argv[]) {
    constexpr int kArguments = 4;  // the program, printer name, product folder, mode
    if (argc < kArguments || argv == nullptr) {
        return kExitNothingToDo;
    }
    const char* printerName = argv[1];
    const char* productFolder = argv[2];
    const std::string_view mode = argv[3] != nullptr ? argv[3] : "";
    // Both names become folder names under Preferences: a name that would lead elsewhere is
    // refused before anything is looked at.
    const bool namesUsable = (isEmpty(printerName) || isSafeFolderName(printerName)) &&
                             (isEmpty(productFolder) || isSafeFolderName(productFolder));
    if (!namesUsable) {
        return kExitNothingToDo;
    }
    if (mode == "check") {
        return checkConvert(printerName, productFolder) ? kExitConversionWaiting : kExitNothingToDo;
    }
    if (mode == "convert") {
        std::vector<NewFileWrite> told;
        modelSerch(printerName, productFolder, &told);
        tellSetAsideFiles(std::cerr);
        tellNewFiles(told, std::cerr);
        return std::ranges::all_of(told, &NewFileWrite::written) ? kExitNothingToDo
                                                                 : kExitConversionWaiting;
    }
    return kExitNothingToDo;
}
