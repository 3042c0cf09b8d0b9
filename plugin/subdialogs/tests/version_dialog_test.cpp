// The version dialog through the scripted port: the plug-in's lines from its texts and bundle,
// and the media-database lines from the header of a shipped database, read within its fields.
#include "subdialogs/version_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "scripted_port.h"
#include "shipped_database.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs_test::kMainWindow;
using subdialogs_test::shippedDatabase;

constexpr char kVersionDialog[] = "PLVersionDialog";
constexpr char kProductLine[] = "kVersionStaticControl";
constexpr char kVersionLine[] = "kVersionText";
constexpr char kCopyrightLine[] = "kCopyrightStaticControl";
constexpr char kMdbVersionLine[] = "kMdbVersionStatic";
constexpr char kMdbDateLine[] = "kMdbDateStatic";
// Put into the lines before the dialog is shown; finding it afterwards proves that the dialog left
// that line alone.
constexpr char kLayoutText[] = "(layout text)";

// The header's text fields, as the shipped databases lay them out.
constexpr std::size_t kVersionOffset = 14;
// The fields lie end to end: the version fills bytes 14 to 17, the date 18 to 29, the second label
// 30 to 33. A text that fills its field is followed at once by the next field, not by a zero.
constexpr std::size_t kDateOffset = 18;
constexpr std::size_t kLabelOffset = 30;
constexpr std::size_t kMediumTypeOffset = 34;

const TableStrings kVersionTexts{{"STEXT_VERSION_CAP", "About"},
                                 {"STEXT_OK_BUTTON", "OK"},
                                 {"STEXT_VER_FOR_PHOTOSHOP", "Print Plug-in"},
                                 {"STEXT_VERSION", "Version "},
                                 {"STEXT_COPYRIGHT", "(c) Maker"},
                                 {"STEXT_RESERVE", "All rights reserved."},
                                 {"STEXT_MDBVERSION", "Media database:"},
                                 {"STEXT_DATE", "Date: "},
                                 {"STEXT_PRIOD", "."}};

/// Writes `bytes` over the header at `offset`, without a terminator.
void overwrite(std::vector<std::uint8_t>& image, std::size_t offset, std::string_view bytes) {
    // The image must reach past the offset plus the length; nothing here checks it.
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The main window is loaded and made key before the dialog exists, so a test can tell whether the
// key goes back to it.
class VersionDialog : public testing::Test {
  protected:
    VersionDialog() {
        port.layouts.insert(kVersionDialog);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
    }

    /// Shows the dialog, the lines seeded with their layout texts; the user presses OK.
    void show(const ui::Strings& texts, const cf::Bundle* bundle, std::uint8_t* mediaData,
              std::optional<std::string> title = std::nullopt) {
        // A fresh dialog for each call, so cases in a loop share no dialog state. The lines are
        // seeded after it is built and before it is shown; seeding later would wipe out what the
        // dialog wrote.
        kVersion_ = std::make_unique<subdialogs::kVersion>(port);
        for (const char* line :
             {kProductLine, kVersionLine, kCopyrightLine, kMdbVersionLine, kMdbDateLine}) {
            port.control(kVersionDialog, line).text = kLayoutText;
        }
        // Plays the user while the dialog runs: work already posted is done first, then the flag
        // records that the modal run took place, and the click on OK ends it.
        port.userDuringModalRun = [this] {
            port.runPosted();
            ranModal = true;
            port.click(kVersionDialog, subdialogs::kOkButton);
        };
        kVersion_->show(texts, bundle, mediaData, "interface", std::move(title), "9.9");
    }
    std::string line(const char* name) { return port.control(kVersionDialog, name).text; }
    bool hidden(const char* name) { return port.control(kVersionDialog, name).hidden; }

    /// A plug-in bundle whose information holds `version` (none: no version value).
    std::unique_ptr<cf::Bundle> plugInBundle(std::optional<std::string> version) {
        // The counter gives each bundle its own folder, so cases within one test never read each
        // other's Info.plist.
        const auto bundleFolder = folder / ("Plug-in" + std::to_string(++bundles) + ".bundle");
        std::filesystem::create_directories(bundleFolder);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the bundle is opened.
        std::ofstream(bundleFolder / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>orvane.ZORVEX_common_V600_PS</string>"
            << (version ? "<key>PlugInVersionString</key><string>" + *version + "</string>" : "")
            << "</dict></plist>\n";
        return cf::Bundle::open(bundleFolder);
    }

    // Declared first, so the variable is set before the other members are built and outlasts them.
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", MEDIA_DRIVER_ROOT};
    testsupport::TemporaryFolder folder;
    int bundles = 0;
    ScriptedPort port;
    std::unique_ptr<subdialogs::kVersion> kVersion_;
    bool ranModal = false;
};

TEST_F(VersionDialog, PlugInLinesFromTheTextsAndTheBundle) {
    // Has no product text on purpose: the product line then shows the key itself,
    // STEXT_VER_FOR_PHOTOSHOP.
    const TableStrings commaMark{{"STEXT_VERSION", "Version "}, {"STEXT_PRIOD", ","}};
    struct Case {
        const char* name;
        const ui::Strings& texts;
        std::optional<std::string> bundleVersion;  // none: the bundle lacks the value
        bool bundle;
        std::optional<std::string> title;
        std::string product, version;
    };
    // The local mark replaces each dot of the bundle's version, so 6.0.2 becomes 6,0,2. Without a
    // version value or a bundle the line keeps its layout text; the "9.9" that show() passes does
    // not appear in its place. An opener's title takes precedence over the product text.
    const Case cases[] = {
        {"version with the local mark", kVersionTexts, "6.0.2", true, std::nullopt, "Print Plug-in",
         "Version 6.0.2"},
        {"comma as the mark", commaMark, "6.0.2", true, std::nullopt, "STEXT_VER_FOR_PHOTOSHOP",
         "Version 6,0,2"},
        {"the opener's title", kVersionTexts, "6.0.2", true, "Photo Print", "Photo Print",
         "Version 6.0.2"},
        {"a bundle without the version", kVersionTexts, std::nullopt, true, std::nullopt,
         "Print Plug-in", kLayoutText},
        {"no bundle", kVersionTexts, std::nullopt, false, std::nullopt, "Print Plug-in",
         kLayoutText},
    };
    for (const Case& c : cases) {
        const auto bundle = plugInBundle(c.bundleVersion);
        ASSERT_NE(bundle, nullptr);
        show(c.texts, c.bundle ? bundle.get() : nullptr, nullptr, c.title);
        EXPECT_EQ(line(kProductLine), c.product) << c.name;
        EXPECT_EQ(line(kVersionLine), c.version) << c.name;
    }
}

TEST_F(VersionDialog, RunsUntilOkAndGivesTheKeyBack) {
    show(kVersionTexts, nullptr, nullptr);
    EXPECT_TRUE(ranModal);
    EXPECT_EQ(port.windows[kVersionDialog].title, "About");
    EXPECT_EQ(line(subdialogs::kOkButton), "OK");
    // Two texts share one control, joined by a line break.
    EXPECT_EQ(line(kCopyrightLine), "(c) Maker\nAll rights reserved.");
    EXPECT_FALSE(port.isVisible(kVersionDialog));
    // The main window held the key before the dialog opened and must have it again once the dialog
    // is gone.
    EXPECT_EQ(port.key, kMainWindow);
}

TEST_F(VersionDialog, WithoutAMediaDatabaseBothLinesAreHidden) {
    // The null media data is what hides the lines here; data that is present but unreadable leaves
    // them visible, as the last test shows.
    show(kVersionTexts, nullptr, nullptr);
    EXPECT_TRUE(hidden(kMdbVersionLine));
    EXPECT_TRUE(hidden(kMdbDateLine));
}

TEST_F(VersionDialog, MediaDatabaseLinesFromTheHeaderWithinItsFields) {
    const std::vector<std::uint8_t> shipped = shippedDatabase();
    ASSERT_FALSE(shipped.empty());
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    struct Case {
        const char* name;
        Edit edit;
        std::string version, date;
    };
    // The version decides about its whole line: with it empty, the label A01 is dropped as well
    // and the line ends after the colon. An empty date leaves its line unwritten, without even the
    // "Date: " prefix.
    const Case cases[] = {
        {"shipped header", [](auto&) {}, "Media database: 1.2 (A01)", "Date: 2026.03.01"},
        {"empty second label: no parentheses",
         [](auto& image) { overwrite(image, kLabelOffset, std::string(4, '\0')); },
         "Media database: 1.2", "Date: 2026.03.01"},
        {"empty version: the label alone, whatever the second label",
         [](auto& image) { overwrite(image, kVersionOffset, std::string(4, '\0')); },
         "Media database:", "Date: 2026.03.01"},
        {"empty date: the layout's text",
         [](auto& image) { overwrite(image, kDateOffset, std::string(12, '\0')); },
         "Media database: 1.2 (A01)", kLayoutText},
        // Every field filled to its end with no terminator: each text stops at its field.
        {"fields without terminators",
         [](auto& image) {
             // Four characters fill the field, and the date's first digit follows directly.
             // Reading on to a zero byte would give 9.992026 and so on, where 9.99 is expected.
             overwrite(image, kVersionOffset, "9.99");
             overwrite(image, kDateOffset, "2026.12.31-Z");
             overwrite(image, kLabelOffset, "ABCD");
             // Placed right behind the second label, so a label read past its four bytes would
             // show as ABCDZZ.
             overwrite(image, kMediumTypeOffset, "ZZ");
         },
         "Media database: 9.99 (ABCD)", "Date: 2026.12.31-Z"},
    };
    for (const Case& c : cases) {
        // Each case edits its own copy, so no change carries over to the next, and the copy lives
        // until the dialog has closed.
        std::vector<std::uint8_t> image = shipped;
        c.edit(image);
        show(kVersionTexts, nullptr, image.data());
        EXPECT_EQ(line(kMdbVersionLine), c.version) << c.name;
        EXPECT_EQ(line(kMdbDateLine), c.date) << c.name;
        EXPECT_FALSE(hidden(kMdbVersionLine)) << c.name;
        EXPECT_FALSE(hidden(kMdbDateLine)) << c.name;
    }
}

TEST_F(VersionDialog, AnUnreadableDatabaseShowsNoHeaderTexts) {
    // No database image at all: the framework refuses it and the header stays empty.
    std::vector<std::uint8_t> notADatabase(256, 'x');
    show(kVersionTexts, nullptr, notADatabase.data());
    EXPECT_EQ(line(kMdbVersionLine), "Media database:");
    EXPECT_EQ(line(kMdbDateLine), kLayoutText);
    // Unlike null data, a refused image keeps the version line in view with its label alone.
    EXPECT_FALSE(hidden(kMdbVersionLine));
}

}  // namespace
