// The version 4 test of the image's source profile and the display's profile, with real sRGB
// profiles of version 2 and 4 made by lcms2.
#include "subdialogs/icc_v4_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cf/value.h"
#include "srgb_profiles.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

using subdialogs_test::Bytes;
using subdialogs_test::srgbProfile;
using subdialogs_test::writeFile;

/// An ICC header shorter than a profile: the bytes of `bytes` up to its version field and a bit
/// beyond, which no reader takes as a profile.
constexpr std::uint32_t kTruncatedLength = 100;

// Calls the check directly, without a dialog. The answer is true when the source or the display
// has a readable version 4 profile; whatever is missing or unreadable counts as not version 4 and
// leaves the decision to the other.
TEST(IccV4Check, SourceProfileByHostTypeThenTheDisplays) {
    testsupport::TemporaryFolder folder;
    const Bytes v2 = srgbProfile(2.1);
    const Bytes v4 = srgbProfile(4.3);
    // Makes sure that the cut length really shortens a profile.
    ASSERT_GT(v2.size(), kTruncatedLength);
    writeFile(folder / "source v2.icc", v2);
    writeFile(folder / "source v4.icc", v4);
    writeFile(folder / "display v2.icc", v2);
    writeFile(folder / "display v4.icc", v4);
    const std::string displayV2 = (folder / "display v2.icc").string();
    const std::string displayV4 = (folder / "display v4.icc").string();
    const std::string absentDisplay = (folder / "absent.icc").string();
    // The file names contain a space, written as %20 in the URLs but left plain in `pathV4`. The
    // cases thus cover both the decoding of a file URL and a bare path.
    const cf::Value urlV2("file://" + (folder.path() / "source%20v2.icc").string());
    const cf::Value urlV4("file://" + (folder.path() / "source%20v4.icc").string());
    const cf::Value pathV4((folder / "source v4.icc").string());
    const cf::Value urlAbsent("file://" + (folder.path() / "absent.icc").string());
    const cf::Value notAString(std::int64_t{4});

    enum class Source { None, V2, V4, TruncatedV4 };
    struct Case {
        const char* name;
        std::uint8_t hostType;
        Source bytes;
        const cf::Value* url;
        const std::string& display;
        bool expected;
    };
    const Case cases[] = {
        {"editor, v4 bytes", 1, Source::V4, nullptr, displayV2, true},
        {"editor, v2 bytes", 1, Source::V2, nullptr, displayV2, false},
        {"editor, v2 bytes, v4 display", 1, Source::V2, nullptr, displayV4, true},
        {"editor, no bytes", 1, Source::None, nullptr, displayV2, false},
        {"editor, no bytes, v4 display", 1, Source::None, nullptr, displayV4, true},
        {"editor, cut-off v4 bytes", 1, Source::TruncatedV4, nullptr, displayV2, false},
        {"editor reads the bytes, not the URL", 1, Source::V2, &urlV4, displayV2, false},
        {"host type 3 as the editor", 3, Source::V4, &urlV2, displayV2, true},
        {"photo application, v4 file URL", 2, Source::None, &urlV4, displayV2, true},
        {"photo application, v4 path", 2, Source::None, &pathV4, displayV2, true},
        {"photo application, v2 file URL", 2, Source::None, &urlV2, displayV2, false},
        {"photo application reads the URL, not the bytes", 2, Source::V4, &urlV2, displayV2, false},
        {"photo application, missing file", 2, Source::None, &urlAbsent, displayV2, false},
        {"photo application, missing file, v4 display", 2, Source::None, &urlAbsent, displayV4,
         true},
        {"photo application, no URL", 2, Source::None, nullptr, displayV2, false},
        {"photo application, a URL that is no text", 2, Source::None, &notAString, displayV2,
         false},
        {"unreadable display", 1, Source::V2, nullptr, absentDisplay, false},
    };
    for (const Case& c : cases) {
        testsupport::ScopedVariable display("STRATOLINE_DISPLAY_PROFILE", c.display.c_str());
        // The URL is passed for every host type. In the cases that fill both fields, bytes and URL
        // have different versions, so the answer shows which one was read: version 2 bytes with a
        // version 4 URL give false for the editor.
        ProfileTable table{nullptr, 0, c.url};
        if (c.bytes != Source::None) {
            const Bytes& bytes = c.bytes == Source::V2 ? v2 : v4;
            table.bytes = bytes.data();
            // The pointer is that of the whole version 4 profile and only the count is cut to 100.
            // The version field at bytes 8 to 11 lies within the count, yet false is expected with
            // a version 2 display: the profile has to be readable, not merely carry a 4.
            table.byteCount = c.bytes == Source::TruncatedV4
                                  ? kTruncatedLength
                                  : static_cast<std::uint32_t>(bytes.size());
        }
        EXPECT_EQ(subdialogs::isSRCorMONProfileICCv4(c.hostType, table), c.expected) << c.name;
    }
}

}  // namespace
