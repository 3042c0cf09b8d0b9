// The migration driver: finds which old settings files wait for conversion ("check") and
// converts them ("convert") for one printer and product folder.
#pragma once

#include <cstdint>
#include <vector>

#include "conversion_check.h"

/// Exit status of "check" when at least one old file waits for conversion, and of "convert" when
/// a new file it had to write was not written, so that its old file still waits; every other run
/// exits with kExitNothingToDo.
inline constexpr int kExitConversionWaiting = 1;
inline constexpr int kExitNothingToDo = 0;

bool checkConvUserPaper();
bool checkConvConnect(const char* printerName, const PrinterFolder& printerFolder);
bool checkConvUI(const PrinterFolder& printerFolder);
bool checkConvJobAndFavorite(const PrinterFolder& printerFolder);

/// The four checks, and the four converters, in the order of their bits; the mask of the kinds
/// that wait for conversion, or that were converted. The converters' new files that were not
/// written, or that could not keep all of their old files, are added to `told`, in the same
/// order.
std::int32_t checkFiles(const char* printerName, const PrinterFolder& printerFolder);
std::int32_t convFiles(const char* printerName, const PrinterFolder& printerFolder,
                       const char* productFolder, std::vector<NewFileWrite>* told);

/// The check pass: whether any old file waits for conversion. Finds, and makes when missing,
/// the product folder and the printer's folder under Preferences, when both names are UTF-8.
bool checkConvert(const char* printerName, const char* productFolder);

/// The convert pass; the mask of the kinds converted, the new files to be told added to `told`
/// (see convFiles). Without Preferences, or without a printer name and a product folder name that
/// are both UTF-8, only the shared paper list is converted.
std::int32_t modelSerch(const char* printerName, const char* productFolder,
                        std::vector<NewFileWrite>* told);

/// Whether `name` can be a folder name below its parent: not empty, not "." or "..", and holding
/// no "/".
bool isSafeFolderName(const char* name);

/// The program: printer name, product folder and mode as arguments 1 to 3; the exit status.
/// A missing argument, a name that would lead out of its folder, or an unknown mode does nothing.
/// The convert pass tells on standard error each broken new file it kept before converting, and
/// then each new file that was not written, with the reason, after which it exits with
/// kExitConversionWaiting, and what each new file written could not keep of its old file.
int DataConverterMain(int argc, const char* const argv[]);
