// Shows the media detail dialog in each of its three layouts on a private X server, for a model
// of the legacy group, one with calibration and one without (a copy of the shipped model
// information with the calibration taken off), with a shipped media database, and writes each as
// a PNG into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "media_detail_fixture.h"
#include "patched_model_atlas.h"
#include "plugin_windows.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "subdialogs/media_detail.h"
#include "support/missing_environment.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::saveWhenUp;

// A table of shots drives one loop: each pass prepares the model information, opens the dialog on
// the same medium of the same database, and saves one picture through saveWhenUp. The pictures are
// read back only after the loop, once the Qt objects of the inner block are gone. The printer
// number and the edits are what vary between the shots; the dialog's values are alike in all of
// them.
constexpr std::int32_t kRollSource = 1;
constexpr std::int32_t kFineQuality = 8;

TEST(Screenshots, MediaDetailLayouts) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_media_detail", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    testsupport::ScopedVariable root("STRATOLINE_ROOT", MEDIA_DRIVER_ROOT);
    plugin_windows::registerPlugInWindows();
    const testsupport::ModelAtlasHost atlas(ATLAS_SHIPPED_SHELL);
    ASSERT_TRUE(atlas.ready());
    // The dialog receives a raw pointer into this buffer, so the vector has to stay alive and
    // unresized until the last shot is done.
    std::vector<std::uint8_t> database = subdialogs_test::shippedDatabase();
    ASSERT_FALSE(database.empty());
    // Falls back to medium 0 when the search finds none.
    const std::int16_t medium =
        subdialogs_test::mediumWithInkImpact(database.data(), true).value_or(0);

    // One picture: its file name, the printer it is taken for, and the changes made to the model
    // information beforehand.
    struct Shot {
        const char* file;
        std::int32_t printerID;
        std::vector<dialogs_test::AtlasChange> edits;
    };
    // The last two shots share printer 7440, so the calibration edit alone accounts for their
    // different layouts.
    const std::vector<Shot> shots{
        {"PLMediaDetail_legacy.png", 2400, {}},
        {"PLMediaDetail_type1.png", 7440, {}},
        {"PLMediaDetail_type2.png", 7440, {subdialogs_test::calibrationOff()}}};
    {
        QtDialogs d;
        for (const Shot& shot : shots) {
            // Names the picture in any failure message, since every pass runs the same checks.
            SCOPED_TRACE(shot.file);
            // Declared inside the loop so that each pass starts empty and the edited atlas of one
            // shot is destroyed before the next begins.
            std::optional<dialogs_test::PatchedModelAtlas> edited;
            ASSERT_TRUE(subdialogs_test::editModelInformation(edited, shot.edits));
            // Built afresh for each shot because the dialog gets a non-const pointer, so nothing
            // it might write can reach the next picture.
            MediaDetailValues values{.tipSpace = 3,
                                     .backendSpace = 2,
                                     .pageWaitTime = 4,
                                     .bandWaitTime = 3,
                                     .cutspeed = 2,
                                     .calibration = 1,
                                     .paperThick = 3,
                                     .paperSuction = 4,
                                     .mirror = 0,
                                     .forceOneDirection = 1,
                                     .inkImpact = 1,
                                     .grazeGurd = 0,
                                     .ssc = 1,
                                     .sscLevel = 2};
            bool saved = false;
            subdialogs::kMediaDetail dialog(d.port);
            // Has to come before show, which returns only once the dialog has ended.
            saveWhenUp(folder / shot.file, &saved);
            // The name is derived from the number, so 2400 becomes "SL-2400" and the two cannot
            // disagree.
            dialog.show(d.strings, nullptr, nullptr, "SL-" + std::to_string(shot.printerID),
                        database.data(), shot.printerID, medium, 0, kFineQuality, 0, 0, kRollSource,
                        0, &values);
            EXPECT_TRUE(saved);
        }
    }

    for (const Shot& shot : shots) {
        expectPicture(folder / shot.file, {300, 200});
    }
}

}  // namespace
