// The preview's profiles: the embedded profile of the host's record, installed profiles found by
// file name and printer profiles found by path, and the source profile of each colour mode, host
// and image mode.
#include "preview/preview_profiles.h"

#include <gtest/gtest.h>

#include "color/color_sync.h"
#include "preview_fixture.h"

namespace {

using namespace previewtest;

// A null profile becomes "(none)", so the case tables can expect a missing profile as plain text,
// and a failed comparison prints descriptions instead of pointers.
std::string describe(const ProfileRef& profile) {
    return profile != nullptr ? profile->description() : "(none)";
}

// Adds a driver root of its own to the installed profiles of the base fixture. The tests tell
// profiles apart by description, so each file written here carries a distinct one. output.icc and
// embedded.icc lie outside the user data folder's icc directory: they are reached by path, URL or
// bytes, not by the search through installed profiles.
class PreviewProfileRules : public PreviewProfiles {
  protected:
    PreviewProfileRules() {
        // The photo application's own sRGB profiles, under the driver root's Applications.
        const auto write = [&](const char* path, const char* description) {
            // relative_path() drops the leading slash. In std::filesystem, joining an absolute
            // path replaces the left side, so the file would otherwise go to the real
            // /Applications instead of under root_.
            const fs::path file = root_ / fs::path(path).relative_path();
            fs::create_directories(file.parent_path());
            // The content is a grey profile whatever the file name says, which is enough because
            // the source rules are checked by description alone.
            color_test::writeGreyProfile(file, description);
        };
        // The cases expect this one for host type 2 at versions 4 and 7, and the next one at
        // version 3.
        write(
            "/Applications/Orvane Utilities/Vantor Studio 4/Vantor Studio 4.app/Contents/"
            "PlugIns/VpxCore.bundle/Contents/Resources/icc/sRGB Color Space Profile.icm",
            "Photo application 4 sRGB");
        write(
            "/Applications/Orvane Utilities/Vantor Studio/Vantor Studio.app/Contents/"
            "Frameworks/VPX.framework/Versions/A/Resources/sRGB Color Space Profile.icm",
            "Photo application sRGB");
        color_test::writeRgbPrinterProfile(root_ / "output.icc", "Output");
        color_test::writeRgbPrinterProfile(root_ / "embedded.icc", "Embedded");
    }

    // Must stay declared before driverRoot_, whose initialiser reads its path.
    testsupport::TemporaryFolder root_;
    testsupport::ScopedVariable driverRoot_{"STRATOLINE_ROOT", root_.path().c_str()};
};

// Embedded and output profiles are supplied in each case, so the expected description shows which
// rule won, not which file happened to exist. For example, {kFixedRgb, 1, 2, 4, kCmyk} expects
// "Output": proof comes before both the embedded profile of host type 2 and the default for CMYK.
TEST_F(PreviewProfileRules, SourceProfileOfEachColourModeHostAndImage) {
    // Read from the files rather than written out, so the expectations hold whatever descriptions
    // the installed profiles carry.
    const std::string srgb = color::Profile::openPath(kSrgb)->description();
    const std::string adobe = color::Profile::openPath(kAdobeRgb)->description();
    struct Case {
        std::int32_t colorMode;
        std::int32_t previewProof;
        std::uint8_t hostType;
        std::uint32_t hostVersion;
        std::uint16_t imageMode;
        std::string expected;
    };
    // Going by the image's mode, grey gives sRGB, CMYK gives Adobe RGB, RGB gives the embedded
    // profile, and modes 2 and 16 give none. The proof flag changes the result in colour mode 2
    // alone: {kColor, 1, 1, 0, kCmyk} still ends at Adobe RGB, not at "Output".
    const Case cases[] = {
        // Colour mode 2: the output profile with proof, else the photo application's image
        // profile, else by the image's mode.
        {kFixedRgb, 1, 1, 0, kGrey, "Output"},
        {kFixedRgb, 1, 2, 4, kCmyk, "Output"},
        {kFixedRgb, 0, 2, 4, kGrey, "Embedded"},
        {kFixedRgb, 0, 1, 0, kGrey16, srgb},
        {kFixedRgb, 0, 1, 0, kCmyk16, adobe},
        // Colour mode 3: the photo application's sRGB by its version, the installed sRGB.
        {kMonochrome, 0, 2, 4, kRgb, "Photo application 4 sRGB"},
        {kMonochrome, 1, 2, 7, kGrey, "Photo application 4 sRGB"},
        {kMonochrome, 0, 2, 3, kRgb, "Photo application sRGB"},
        {kMonochrome, 0, 1, 0, kCmyk, srgb},
        {kMonochrome, 0, 0, 0, kRgb, "Embedded"},  // an unknown host: by the image's mode
        // Other colour modes: the photo application's image profile, else by the image's mode.
        {kColor, 0, 2, 4, kCmyk, "Embedded"},
        {kIcc, 1, 2, 4, kGrey, "Embedded"},
        {kColor, 0, 1, 0, kGrey, srgb},
        {kIcc, 0, 1, 0, kRgb16, "Embedded"},
        {kColor, 1, 1, 0, kCmyk, adobe},
        {kColor, 0, 1, 0, 2, "(none)"},
        {kIcc, 0, 1, 0, 16, "(none)"},
    };
    for (const Case& c : cases) {
        // Owns the profile bytes and the path value that the two records point at, so it has to
        // outlive the call below.
        PreviewRecords records;
        records.embed(root_ / "embedded.icc");
        records.output(root_ / "output.icc");
        records.record.colorMode = 99;  // the call's own colour mode is the one that counts
        records.record.previewProof = c.previewProof;
        records.host.hostType = c.hostType;
        records.host.hostMajorVersion = c.hostVersion;
        records.host.imageMode = c.imageMode;
        const PreviewJob job{records.record, records.host, c.colorMode};
        EXPECT_EQ(describe(CreatePrevSrcProfile(job)), c.expected)
            << "colour mode " << c.colorMode << ", proof " << c.previewProof << ", host "
            << int{c.hostType} << " version " << c.hostVersion << ", image mode " << c.imageMode;
    }
}

// A path to a file that does not exist ends in a null profile, which callers have to expect.
TEST_F(PreviewProfileRules, SourceProfileIsNoneWhenItsFileIsMissing) {
    PreviewRecords records;
    records.output(root_ / "missing.icc");
    records.record.previewProof = 1;
    EXPECT_EQ(CreatePrevSrcProfile(PreviewJob{records.record, records.host, kFixedRgb}), nullptr);
    // No embedded profile for an RGB image.
    EXPECT_EQ(CreatePrevSrcProfile(PreviewJob{records.record, records.host, kColor}), nullptr);
}

// Bytes count only when both pointer and length are given; if either is missing, the URL is used.
// Once both are there the choice is final: 200 bytes of garbage beside a valid URL yield no
// profile, not the URL's "Output".
TEST_F(PreviewProfileRules, EmbeddedProfileFromBytesThenUrl) {
    const std::vector<std::uint8_t> bytes = testsupport::fileBytes(root_ / "embedded.icc");
    // Longer than the 128-byte ICC header, but without the "acsp" signature that a header must
    // hold.
    const std::vector<std::uint8_t> garbage(200, 0x41);
    const cf::Value url("file://" + (root_ / "output.icc").string());
    const cf::Value otherScheme("http://example.invalid/output.icc");
    struct Case {
        const char* label;
        const void* data;
        std::uint32_t length;
        const cf::Value* fileUrl;
        std::string expected;
    };
    const Case cases[] = {
        {"bytes", bytes.data(), static_cast<std::uint32_t>(bytes.size()), &url, "Embedded"},
        {"bytes without length", bytes.data(), 0, &url, "Output"},
        {"length without bytes", nullptr, 100, &url, "Output"},
        {"URL alone", nullptr, 0, &url, "Output"},
        {"bytes that hold no profile", garbage.data(), 200, &url, "(none)"},
        {"a URL of another scheme", nullptr, 0, &otherScheme, "(none)"},
        {"nothing", nullptr, 0, nullptr, "(none)"},
    };
    for (const Case& c : cases) {
        const ProfileTable table{c.data, c.length, c.fileUrl};
        // Starts at a value other than 0, so a successful call that forgot to set the error would
        // be noticed.
        std::int32_t error = -7;
        const ProfileRef profile = ColorSyncProfileCreateWithProfileTable(&table, &error);
        EXPECT_EQ(describe(profile), c.expected) << c.label;
        EXPECT_EQ(error, profile != nullptr ? 0 : kColorSyncProfileError) << c.label;
    }
    // Both pointers may be null: the result is a null profile, and no error is written.
    EXPECT_EQ(ColorSyncProfileCreateWithProfileTable(nullptr, nullptr), nullptr);
}

TEST_F(PreviewProfileRules, ColourSpaceOfAHeader) {
    // The temporary shared_ptr from openPath lives until the full expression ends, so the raw
    // pointer stays valid during the call.
    EXPECT_EQ(GetProfileColorSpace(color::Profile::openPath(greyProfile()).get()),
              color::kSpaceGrey);
    EXPECT_EQ(GetProfileColorSpace(color::Profile::openPath(cmykProof()).get()), color::kSpaceCmyk);
    EXPECT_EQ(GetProfileColorSpace(color::Profile::openPath(kSrgb).get()), color::kSpaceRgb);
    EXPECT_EQ(GetProfileColorSpace(nullptr), 0U);
}

TEST_F(PreviewProfileRules, InstalledProfileByFileName) {
    ProfileRef found;
    EXPECT_EQ(ProfileGetByFileName(&found, "grey.icc"), 0);
    EXPECT_EQ(describe(found), "Grey 2.2");
    EXPECT_EQ(ProfileGetByFileName(&found, "sRGB.icc"), 0);
    EXPECT_EQ(found->colorSpace(), color::kSpaceRgb);
    // The whole last component, not a part of it nor a path.
    EXPECT_EQ(ProfileGetByFileName(&found, "grey"), -1);
    // The variable still held the sRGB profile of the last successful lookup, so null here shows
    // that a failed lookup clears the result.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ProfileGetByFileName(&found, "icc/grey.icc"), -1);
    // A file of this name exists under the driver root's Applications, yet the search by name does
    // not find it.
    EXPECT_EQ(ProfileGetByFileName(&found, "sRGB Color Space Profile.icm"), -1);
    EXPECT_EQ(ProfileGetByFileName(nullptr, "grey.icc"), -1);
    EXPECT_EQ(ProfileGetByFileName(&found, nullptr), -1);
}

// A match needs the installed profile's path, character for character, and a suitable kind. Output
// accepts the RGB printer but not the CMYK one, while proof accepts both and also reports the
// colour space.
TEST_F(PreviewProfileRules, PrinterProfilesByTheirWholePath) {
    struct Case {
        const char* label;
        PrevProfileSearch::Mode mode;
        std::string path;
        std::string expected;
        color::Signature space;
    };
    const std::string cmyk = cmykProof().string();
    const std::string rgb = rgbProof().string();
    const Case cases[] = {
        {"an RGB printer as output", PrevProfileSearch::kOutput, rgb, "RGB proof printer", 0},
        {"a CMYK printer is no output", PrevProfileSearch::kOutput, cmyk, "(none)", 0},
        {"a CMYK printer as proof", PrevProfileSearch::kProof, cmyk, "CMYK proof printer",
         color::kSpaceCmyk},
        {"an RGB printer as proof", PrevProfileSearch::kProof, rgb, "RGB proof printer",
         color::kSpaceRgb},
        {"a display profile is no printer", PrevProfileSearch::kProof, greyProfile().string(),
         "(none)", 0},
        {"the path is compared exactly", PrevProfileSearch::kProof,
         (data_->path() / "icc/./cmyk-proof.icc").string(), "(none)", 0},
        {"a file that is not installed", PrevProfileSearch::kOutput,
         (root_ / "output.icc").string(), "(none)", 0},
    };
    for (const Case& c : cases) {
        // A new search per case, so its results and proofSpace cannot carry over from the case
        // before.
        PrevProfileSearch search;
        search.mode = c.mode;
        (c.mode == PrevProfileSearch::kOutput ? search.outputPath : search.proofPath) = c.path;
        searchInstalledPrinterProfile(search);
        const ProfileRef& found =
            c.mode == PrevProfileSearch::kOutput ? search.output : search.proof;
        EXPECT_EQ(describe(found), c.expected) << c.label;
        // Stays 0 for a failed proof search and for output searches, even one that finds its
        // profile.
        EXPECT_EQ(search.proofSpace, c.space) << c.label;
        // The result that belongs to the other mode must stay null.
        EXPECT_EQ(c.mode == PrevProfileSearch::kOutput ? search.proof : search.output, nullptr)
            << c.label;
    }
}

}  // namespace
