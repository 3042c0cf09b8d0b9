// The host stand-in's command line and result messages.
#include "host_options.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>

#include "DovoCommonLib/ios_library.h"
#include "IOSProxyKit/ios_agency.h"
#include "cf/own_folder.h"
#include "cf/writable_folder.h"
#include "color_modes.h"
#include "rastercore/result_codes.h"

namespace host {

namespace {

// The settings model's print layouts.
constexpr std::int32_t kLayoutCorner = 0;
constexpr std::int32_t kLayoutCentre = 1;

// Succeeds only when the whole text is one number that fits T. from_chars takes no leading space
// or plus sign and reports a value out of range, and comparing `end` with the end of the text
// turns down trailing characters, so "12x" and an empty text both fail.
template <typename T>
bool number(std::string_view text, T& value) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return problem == std::errc() && end == text.data() + text.size();
}

// Reads a number with an optional fraction, such as "62.5". Reading has to run into the end of the
// text: "50" does, while "50%" stops at the percent sign, leaves eof unset and is refused.
bool decimal(const std::string& text, double& value) {
    std::istringstream in(text);
    in >> value;
    return !in.fail() && in.eof();
}

// What a print whose spool folder cannot be used says: the folder and why (not the user's own,
// or not to be written).
std::string spoolFolderRefused() {
    // Zeroed first, so that the sentence below still gets an ended, empty string if the call
    // writes nothing.
    char folder[kIOSAgencyPathBufferSize] = {};
    IOS_Agency_GetRootSpoolFolder(folder);
    // Ownership is asked about first, and writing only when ownership gives no reason, so the
    // sentence carries one reason at most. When neither check finds one, the "since" part is
    // dropped.
    std::string why = cf::whyNotOwnFolder(folder);
    if (why.empty()) {
        why = cf::whyNotWritableFolder(folder);
    }
    return std::string("the spool folder ") + folder + " was not used" +
           (why.empty() ? "" : ", since " + why) + ": the job was not spooled";
}

// What a print that found no room to spool its job says: the root spool folder, when it can be
// named.
std::string spoolFolderFull() {
    char folder[kIOSAgencyPathBufferSize] = {};
    // The buffer is put into the sentence only after the call succeeded; otherwise the wording
    // without a folder is used.
    if (IOS_Agency_GetRootSpoolFolder(folder) != kIOSAgencyNoErr) {
        return "the spool folder is full: the job was not spooled";
    }
    return std::string("the spool folder ") + folder + " is full: the job was not spooled";
}

// What a print that found no disk with room for the device library's printer registry says: the
// full folder, as the library named it.
std::string registryDiskFull() {
    char folder[kIOS_FolderBufferSize] = {};
    // Same pattern as in spoolFolderFull(): without a folder from the library, the message keeps
    // to the general wording.
    if (IOS_GetWorkDirectoryWithoutRoom(folder, sizeof(folder)) != kIOS_NoErr) {
        return "no disk has room for the printer registry: nothing was printed";
    }
    return std::string("the disk of ") + folder +
           " has no room for the printer registry: nothing was printed";
}

// Whether the spooling framework told on standard error why the last job it opened or closed did
// not go out.
bool spoolingFrameworkTold() {
    char notice[kIOSAgencyNoticeBufferSize] = {};
    // A notice counts only if it could be fetched and is not empty. resultMessage() stays silent
    // on the strength of this, so a false yes would leave the user without a reason.
    return IOS_Agency_GetLastNotice(notice) == kIOSAgencyNoErr && notice[0] != '\0';
}

}  // namespace

// The text is a single literal with static storage, so the caller must not free it. It is not
// built from the tables in parseOptions(): a new option or a changed default has to be entered
// here as well.
const char* usageText() {
    return "usage: stratoline-host [options] IMAGE\n"
           "  IMAGE                8- or 16-bit grey, RGB or CMYK TIFF, or grey or RGB PNG\n"
           "  --printer ADDRESS    the printer's address (127.0.0.1); with a dialog, installed\n"
           "                       for the run as a printer of the model (without it, the\n"
           "                       dialog offers the machine's print queues of the model)\n"
           "  --model NAME         SL-7440, SL-2400 or SL-5170 (SL-7440)\n"
           "  --medium ID          the medium (the model's first roll medium)\n"
           "  --host-type 1|2      1 the image editor, 2 the photo application (1)\n"
           "  --copies N\n"
           "  --dpi 300|600        working resolution\n"
           "  --output-bits 8|10|12\n"
           "  --scale PERCENT      enlarged or reduced printing\n"
           "  --fit page|roll      fit the page or the roll width\n"
           "  --centre             centre the image on the page (the shipped models' default)\n"
           "  --corner             put the image in the top-left corner of the printable area\n"
           "                       (its top-right corner with --turn)\n"
           "  --filter nearest|bilinear|bicubic\n"
           "  --sharpen N\n"
           "  --monochrome         monochrome photo\n"
           "  --borderless, --mirror, --turn\n"
           "  --pattern            a test-pattern sheet of the model's pattern settings\n"
           "  --background         spool the job for the job sender\n"
           "  --caption TEXT       print TEXT beside the image\n"
           "  --cancel-at PERCENT  cancel once the progress reaches PERCENT\n"
           "  --describe           print the model, medium and printer profile first\n"
           "  --quiet              no progress lines\n"
           "  --verbose            the result's plug-in code and message key before its words\n"
           "  --dialog             open the print plug-in's dialog on the image (needs a\n"
           "                       display); the options of a direct print are not used\n"
           "  --version-dialog     open the print plug-in's version dialog\n";
}

// Works from two tables, one for options that stand alone and one for those that take the next
// argument. Their handlers write straight into `o` through captured references, so a repeated
// option overrides the earlier one. Any failure returns nothing, which throws away whatever was
// already stored.
std::optional<HostOptions> parseOptions(int argc, char** argv, std::string* error) {
    HostOptions o;
    // A reference into `o`, so the job choices set by the handlers are part of the returned
    // options.
    JobChoices& j = o.job;
    // The loop ignores what these handlers return. The `, true` only gives those that assign
    // something other than a bool the result type that the shared function signature needs.
    const std::map<std::string, std::function<bool()>> flags = {
        {"--centre", [&] { return j.layout = kLayoutCentre, true; }},
        {"--corner", [&] { return j.layout = kLayoutCorner, true; }},
        {"--monochrome", [&] { return j.colorMode = color_modes::kMonochromePhoto, true; }},
        {"--borderless", [&] { return j.borderless = true; }},
        {"--mirror", [&] { return j.mirror = true; }},
        {"--turn", [&] { return j.turned = true; }},
        {"--pattern", [&] { return j.pattern = true; }},
        {"--background", [&] { return j.background = true; }},
        {"--describe", [&] { return o.describe = true; }},
        {"--quiet", [&] { return o.quiet = true; }},
        {"--verbose", [&] { return o.verbose = true; }},
        {"--dialog", [&] { return o.dialog.emplace().kind = DialogKind::Print, true; }},
        {"--version-dialog", [&] { return o.dialog.emplace().kind = DialogKind::Version, true; }},
    };
    // Remembers that an address was typed, which the address alone cannot tell because JobChoices
    // may hold a default.
    bool printerGiven = false;
    // Shared by all handlers of the table below, which capture it by reference. The loop must fill
    // it before it calls one.
    std::string value;
    // A handler returns false for a value it does not accept, and the loop turns that into the
    // "bad value" error.
    const std::map<std::string, std::function<bool()>> valued = {
        {"--printer",
         [&] {
             j.printerAddress = value;
             printerGiven = true;
             return !value.empty();
         }},
        {"--model", [&] { return j.model = value, !value.empty(); }},
        {"--medium",
         [&] {
             // Parsed as 16 bits, so 40000 is refused rather than wrapped. The job's medium is
             // assigned only after the parse succeeded.
             std::int16_t id = 0;
             return number(value, id) && (j.medium = id, true);
         }},
        {"--host-type",
         [&] {
             // The choice is stored before the text is checked. Any text but "2" selects the image
             // editor for a moment, but the false returned for a wrong one discards the options.
             // The handlers for resolution, bits, fit and filter work the same way.
             o.hostType = value == "2" ? HostType::PhotoApplication : HostType::ImageEditor;
             return value == "1" || value == "2";
         }},
        {"--copies",
         [&] {
             // Zero and negative counts are refused, and so is a number too large for 32 bits.
             std::int32_t n = 0;
             return number(value, n) && n > 0 && (j.copies = n, true);
         }},
        {"--dpi",
         [&] {
             // Stores a code, not the resolution: 300 becomes 1 and 600 becomes 2.
             j.inputResolution = value == "300" ? 1 : 2;
             return value == "300" || value == "600";
         }},
        {"--output-bits",
         [&] {
             // 8, 10 and 12 bits are stored as 0, 1 and 2.
             j.inputBit = value == "8" ? 0 : (value == "10" ? 1 : 2);
             return value == "8" || value == "10" || value == "12";
         }},
        {"--scale",
         [&] {
             // Kept as a percentage, not as a factor: "50" is stored as 50.0. Zero and negative
             // values are refused.
             double percent = 0;
             return decimal(value, percent) && percent > 0 && (j.magnification = percent, true);
         }},
        {"--fit",
         [&] {
             // Page is stored as 0 and roll as 1.
             j.fitType = value == "roll" ? 1 : 0;
             return value == "page" || value == "roll";
         }},
        {"--filter",
         [&] {
             // nearest, bilinear and bicubic are stored as 0, 1 and 2.
             j.expandMethod = value == "nearest" ? 0 : (value == "bicubic" ? 2 : 1);
             return value == "nearest" || value == "bilinear" || value == "bicubic";
         }},
        {"--sharpen",
         [&] {
             // Unlike the number of copies, zero is accepted here.
             std::int32_t n = 0;
             return number(value, n) && n >= 0 && (j.sharpness = n, true);
         }},
        {"--caption", [&] { return j.caption = value, !value.empty(); }},
        {"--cancel-at",
         [&] {
             // Any whole number passes. ProgressDisplay compares it with a last percentage that
             // starts at -1, so 0 waits for the first report of 0 or more, while a negative number
             // asks for the cancel at once.
             int percent = 0;
             return number(value, percent) && (o.cancelAtPercent = percent, true);
         }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // The match is on the whole argument, so the form --name=value is not known and ends in
        // the error below.
        if (const auto flag = flags.find(argument); flag != flags.end()) {
            flag->second();
            continue;
        }
        if (const auto option = valued.find(argument); option != valued.end()) {
            if (i + 1 == argc) {
                *error = argument + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even if it looks like an option: after
            // --caption, "--mirror" is the caption's text. Advancing `i` keeps it from being read
            // again as an argument of its own.
            value = argv[++i];
            if (!option->second()) {
                *error = "bad value for " + argument + ": " + value;
                return std::nullopt;
            }
            continue;
        }
        // Refuses unknown names that begin with two dashes, and a second image. A word with a
        // single dash, such as "-x", is taken as the image's name.
        if (argument.rfind("--", 0) == 0 || !o.image.empty()) {
            *error = "unknown argument " + argument;
            return std::nullopt;
        }
        o.image = argument;
    }
    // An image is required in every case, the two dialog options included.
    if (o.image.empty()) {
        *error = "no image file";
        return std::nullopt;
    }
    // Done after the loop so that --model and --printer count wherever they stand relative to
    // --dialog. The address is passed on only if it was typed, which leaves the dialog's own
    // default in place otherwise. If both dialog options are given, the later one holds, since
    // emplace() replaces the earlier.
    if (o.dialog) {
        o.dialog->model = j.model;
        if (printerGiven) {
            o.dialog->printerAddress = j.printerAddress;
        }
    }
    return o;
}

std::string resultMessage(std::uint32_t code, bool verbose) {
    using namespace rastercore;
    // The last notice is looked at only for spooling results, so one that is still held cannot
    // silence an unrelated error. An empty string means that there is nothing left to print.
    if (!verbose && IsSpoolingResult(code) && spoolingFrameworkTold()) {
        return {};
    }
    // Adds the code and key only in verbose mode. Code 31 with key K and text "t" gives "0x1F K:
    // t".
    const auto message = [code, verbose](const char* key, const std::string& text) {
        if (!verbose) {
            return text;
        }
        std::ostringstream out;
        out << "0x" << std::hex << std::uppercase << code << " " << key << ": " << text;
        return out.str();
    };
    // Success gives the same plain word in verbose mode, without code or key. The messages that
    // name a folder ask for it here, when the message is built, and only in the case that needs
    // it.
    switch (code) {
        case kPlgSuccess:
            return "printed";
        case kPlgCheckPrinter:
            return message("MESS_CHECKPRINTER_ALERT", "the job could not be opened on the printer");
        case kPlgNoMemory:
            return message("MESS_ERR_MEM_ALLOC", "out of memory");
        case kPlgCancelled:
            return message("MESS_PRINT_CANCELED", "the print was cancelled");
        case kPlgPrintingError:
            return message("MESS_PRINTING_ERROR", "printing failed");
        case kPlgPrinterNotAnswering:
            return message("MESS_PRINTING_ERROR_NO_ANSWER", "the printer stopped answering");
        case kPlgConnectionLost:
            return message("MESS_PRINTING_ERROR_CONNECTION_LOST",
                           "the connection to the printer was lost");
        case kPlgWriteFile:
            return message("MESS_ERR_WRITE_FILE", spoolFolderFull());
        case kPlgPrinterRefused:
            return message("MESS_PRINTING_ERROR_REFUSED", "the printer refused the job");
        case kPlgRegistryDiskFull:
            return message("MESS_PRINTING_ERROR_DISK_FULL", registryDiskFull());
        case kPlgKeptSenderCannotRun:
            return message("MESS_SPOOLED_SENDER_CANNOT_RUN",
                           "the job is kept in the spool folder and not sent yet: the job sender "
                           "program cannot be run");
        case kPlgKeptSenderNoAnswer:
            return message("MESS_SPOOLED_SENDER_NO_ANSWER",
                           "the job is kept in the spool folder and not sent yet: the job sender "
                           "does not answer");
        case kPlgKeptSenderUnreachable:
            return message("MESS_SPOOLED_SENDER_UNREACHABLE",
                           "the job is kept in the spool folder and not sent yet: no job sender "
                           "of this user and spool folder can be reached");
        case kPlgSpoolFolderRefused:
            return message("MESS_SPOOL_FOLDER_REFUSED", spoolFolderRefused());
        case kPlgSpoolFileFailed:
            return message("MESS_SPOOL_FILE_FAILED",
                           "a file of the spool folder cannot be written: the job was not spooled");
        case kPlgSpooledJobDeleted:
            return message("MESS_SPOOLED_JOB_DELETED",
                           "the job was deleted from the job sender's queue while it was written, "
                           "and the print stopped");
        case kPlgKeptQueueStopped:
            return message("MESS_SPOOLED_QUEUE_STOPPED",
                           "the job waits in the job sender's stopped queue and is not sent yet: "
                           "jobsender-ctl restart sends it");
        // Codes without a case of their own share these words; verbose output still shows which
        // code it was.
        default:
            return message("MESS_ERR_NOT_DEFINE", "the print core could not print the image");
    }
}

}  // namespace host
