// The command line of the host stand-in and the messages it ends with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dialog_choices.h"
#include "host_shell.h"
#include "job_record.h"

namespace host {

struct HostOptions {
    std::string image;
    HostType hostType = HostType::ImageEditor;
    JobChoices job;
    std::optional<int> cancelAtPercent;  ///< cancel once the progress reaches it
    bool describe = false;               ///< print the model, medium and printer profile
    bool quiet = false;                  ///< no progress lines
    bool verbose = false;                ///< the result's plug-in code and message key as well
    /// The plug-in's dialog to open on the image instead of printing it directly.
    std::optional<DialogChoices> dialog;
};

/// The options of `argv`; none with the reason in `*error` for a bad command line.
std::optional<HostOptions> parseOptions(int argc, char** argv, std::string* error);

/// The usage text.
const char* usageText();

/// The line that tells the print's result `code` as a person reads it; empty for a background print
/// that did not go out where the spooling framework told why on standard error already, so that
/// each sentence is read once. `verbose` puts the plug-in code and its message key, as the print
/// dialog's alert table names it, before the words, and gives the words in every case.
std::string resultMessage(std::uint32_t code, bool verbose);

}  // namespace host
