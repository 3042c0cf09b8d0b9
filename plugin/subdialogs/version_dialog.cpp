/*
 * Fills the version dialog from three sources: the localized texts, the plug-in bundle's
 * information and the header record of the open media database. show() stores what the caller
 * passes and starts the dialog; setControlString() then leads to the methods that write the lines.
 * Missing data never stops the dialog: a line is hidden, shortened or left with its layout text
 * instead.
 */
#include "subdialogs/version_dialog.h"

#include <cstring>
#include <utility>

#include "dialogs/common_function.h"
#include "loaders/media_db_loader.h"

namespace subdialogs {
namespace {

// The dialog's lines.
constexpr char kProductLine[] = "kVersionStaticControl";
constexpr char kVersionLine[] = "kVersionText";
constexpr char kCopyrightLine[] = "kCopyrightStaticControl";
constexpr char kMdbVersionLine[] = "kMdbVersionStatic";
constexpr char kMdbDateLine[] = "kMdbDateStatic";

/// The plug-in bundle's information value that holds its version.
constexpr char kPlugInVersionKey[] = "PlugInVersionString";

/// A text of the media database's header record: NUL-terminated within its field, or filling it.
struct HeaderText {
    std::size_t offset;
    std::size_t size;
};
// The three fields lie back to back: 14 + 4 = 18 starts the date, and 18 + 12 = 30 starts the
// label.
constexpr HeaderText kMdbVersionText{14, 4};
constexpr HeaderText kMdbDateText{18, 12};
constexpr HeaderText kMdbLabelText{30, 4};
// The label ends last, so checking it alone bounds the other two fields as well.
static_assert(kMdbLabelText.offset + kMdbLabelText.size <= sizeof(DEF_HEADERPART::bytes));

std::string headerText(const DEF_HEADERPART& header, HeaderText field) {
    const char* text = reinterpret_cast<const char*>(header.bytes) + field.offset;
    // A text that fills its field has no terminator, so the length is capped at the field's size;
    // otherwise the read would run into the next field.
    return std::string(text, strnlen(text, field.size));
}

/// The header of the open media database; all zeros when it cannot be read.
DEF_HEADERPART readHeader(std::uint8_t* mediaData) {
    DEF_HEADERPART header{};
    if (Load_mdb3GetHeaderPart(mediaData, &header) == 0) {
        // Clears whatever a failed load may have written, so that headerText gives empty strings
        // for its fields.
        header = DEF_HEADERPART{};
    }
    return header;
}

}  // namespace

kVersion::kVersion(ui::Port& port) : kSubDialogBaseClass(port, kVersionLayout) {}

void kVersion::show(const ui::Strings& bundle, const cf::Bundle* plugInBundle,
                    std::uint8_t* mediaData, std::optional<std::string> /*interfaceName*/,
                    std::optional<std::string> plugInTitle,
                    std::optional<std::string> /*plugInVersion*/) {
    // The pointers are kept, not the objects, so both must outlive the dialog's run. They are set
    // before showDialog because filling the lines reads them.
    m_plugInBundle = plugInBundle;
    m_mediaData = mediaData;
    m_plugInTitle = std::move(plugInTitle);
    showDialog(bundle, std::nullopt, 0);
}

void kVersion::setControlString() {
    setVersionString();
}

void kVersion::setVersionString() {
    m_port.setTitle(sWindow, localized("STEXT_VERSION_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    // A title that is given but empty still replaces the localized product line.
    m_port.setText(sWindow, kProductLine,
                   m_plugInTitle ? *m_plugInTitle : localized("STEXT_VER_FOR_PHOTOSHOP"));
    const cf::Value* version =
        m_plugInBundle != nullptr ? m_plugInBundle->info().find(kPlugInVersionKey) : nullptr;
    // A missing or non-string value leaves the version line untouched.
    if (version != nullptr && version->isString()) {
        m_port.setText(sWindow, kVersionLine,
                       localized("STEXT_VERSION") + dialogs::kCommonFunction::changePriodForString(
                                                        *m_nsBundle, *version->string()));
    }
    m_port.setText(sWindow, kCopyrightLine,
                   localized("STEXT_COPYRIGHT") + "\n" + localized("STEXT_RESERVE"));
    setMediaDatabaseLines();
}

void kVersion::setMediaDatabaseLines() {
    if (m_mediaData == nullptr) {
        m_port.setHidden(sWindow, kMdbVersionLine, true);
        m_port.setHidden(sWindow, kMdbDateLine, true);
        return;
    }
    const DEF_HEADERPART header = readHeader(m_mediaData);
    std::string versionLine = localized("STEXT_MDBVERSION");
    // The label appears only together with a version: "1.20" and "A" append " 1.20 (A)", while an
    // empty version leaves just the localized text.
    if (const std::string version = headerText(header, kMdbVersionText); !version.empty()) {
        versionLine += " " + version;
        if (const std::string label = headerText(header, kMdbLabelText); !label.empty()) {
            versionLine += " (" + label + ")";
        }
    }
    m_port.setText(sWindow, kMdbVersionLine, versionLine);
    // An empty date leaves the line as the layout has it; unlike the case without a database, it
    // isn't hidden.
    if (const std::string date = headerText(header, kMdbDateText); !date.empty()) {
        m_port.setText(sWindow, kMdbDateLine, localized("STEXT_DATE") + date);
    }
}

}  // namespace subdialogs
