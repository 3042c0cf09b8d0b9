// Old settings record groups from fixtures written by an independent Python writer
// (make_old_records.py): reading a whole file, byte order, the upgrade of records of version 100
// and 102, and the conversion of version-200 records into history entries with their settings,
// with the profiles they name installed in a temporary profile folder.
#include "history/old_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>

#include "fixture_profiles.h"
#include "support/python_oracle.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// The binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector rather than an error, so a wrong path shows up later as a failed expectation.
std::vector<std::uint8_t> fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> fixture(const char* name) {
    return fileBytes(fs::path(OLD_RECORDS_DATA) / name);
}

// The printer number starts at -1, which no expected result uses. A conversion that forgot to set
// it would therefore differ even from the 0 expected for an unknown printer.
struct Converted {
    SetDataList entry;
    std::int32_t printerID = -1;
};

// Profiles "My Printer.icc" and "Proof B.icc" installed in the user's profile folder.
class OldRecords : public testing::Test {
  protected:
    // The members declared at the end of the class are already set up when this body runs, so
    // folder_ exists and XDG_DATA_HOME points at its data folder, under which the two profiles are
    // written.
    OldRecords() {
        profile_test::writeFixtureProfile(folder_ / "data/icc/My Printer.icc",
                                          {.version = 2.1, .description = "My Printer"});
        profile_test::writeFixtureProfile(folder_ / "data/icc/Proof B.icc",
                                          {.version = 2.1, .description = "Proof B"});
    }

    // Every record of a fixture file, read, upgraded and converted.
    std::vector<Converted> convertFile(const char* name, std::int16_t expectedVersion,
                                       const char* encoding = kLegacyTextEncoding) {
        // The read is checked with EXPECT and an early return, because the ASSERT macros need a
        // function returning void. Callers get an empty vector on failure, which their own size
        // check then reports.
        const auto read = ReadOldRegistGroup(fixture(name));
        EXPECT_TRUE(read.has_value()) << name;
        if (!read) {
            return {};
        }
        EXPECT_EQ(read->version, expectedVersion) << name;
        std::vector<Converted> converted(Regist_GetCount(read->group));
        for (std::size_t i = 0; i < converted.size(); ++i) {
            // Record numbers count from 1 while the vector counts from 0, so entry i takes record
            // i + 1.
            const RegistRec* record = Regist_Get(read->group, static_cast<std::int16_t>(i + 1));
            change_SetDataListFromRegistRec(&converted[i].entry, record, &converted[i].printerID,
                                            encoding);
        }
        return converted;
    }

    std::string installed(const char* name) const { return (folder_ / "data/icc" / name).string(); }

    // folder_ must stay declared before the three variables, since their initialisers use its
    // path. Destruction runs in reverse, so the variables end before the folder does.
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable home_{"HOME", folder_.path().c_str()};
    testsupport::ScopedVariable data_{"XDG_DATA_HOME", (folder_ / "data").c_str()};
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", (folder_ / "root").c_str()};
};

// Running the writer again into the temporary folder and comparing byte for byte keeps the
// checked-in files and the script in step: changing one without the other fails here. The ASSERT
// stops the test before it compares files that a failed run did not write.
TEST_F(OldRecords, CheckedInFixturesAreWhatTheWriterMakes) {
    ASSERT_EQ(testsupport::runPython(OLD_RECORDS_WRITER, {folder_.path().string()}), 0);
    for (const char* name : {"v100_group.bin", "v102_group.bin", "v200_group.bin"}) {
        EXPECT_EQ(fileBytes(folder_ / name), fixture(name)) << name;
    }
}

// An earlier version is recognised when the size is exactly the 2 count bytes plus count times its
// record size. Two records of version 102 make 2 + 2 * 2052 = 4106 bytes; with one byte more or
// less the answer falls back to 200. The count matters as much as the size: 2562 bytes mean
// version 100 for a count of 2 but 200 for a count of 32767.
TEST(OldRegistFile, VersionFromTheFileSize) {
    const std::tuple<std::uintmax_t, std::int16_t, std::int16_t> sizes[] = {
        {2 + 2 * 5634, 2, 200},
        {2 + 2 * 2052, 2, 102},
        {2 + 2 * 1280, 2, 100},
        {2 + 3 * 2052, 3, 102},
        {2, 0, 200},
        // Bytes after a group of version 200 are no part of it.
        {2 + 2 * 5634 + 1, 2, 200},
        {500, 0, 200},
        {2 + 5634, -1, 200},
        // Short of a group of version 200, a file was cut short while it was written, even where
        // it holds a whole group of an earlier version or lies between two.
        {2 + 2 * 2052 + 3000, 2, 200},
        {2 + 2 * 1280 + 1, 2, 200},
        {2 + 2 * 1280 - 1, 2, 200},
        {2 + 2 * 1280, 32767, 200},
        {2 + 1000, 1, 200},  // shorter than one record of any version
    };
    for (const auto& [size, count, version] : sizes) {
        EXPECT_EQ(OldRegistFileVersion(size, count), version)
            << size << " bytes, " << count << " records";
    }
}

// Reading must report both the count the file claims and the number of records its bytes can
// really fill, so that a cut file still gives up its complete records.
TEST_F(OldRecords, AFileGivesTheRecordsItHoldsWholeOfItsVersion) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::optional<std::int16_t> version;
        // named is the count taken from the file, with a negative one reported as 0; whole is how
        // many records the resulting group holds.
        std::int16_t named;
        std::int16_t whole;
    };
    const std::vector<std::uint8_t> v200 = fixture("v200_group.bin");
    const std::vector<std::uint8_t> v100 = fixture("v100_group.bin");
    // The first two bytes are the count, and FF FE is negative in either byte order. The three
    // bytes after it must not be taken for a record.
    const std::vector<std::uint8_t> negative = {0xFF, 0xFE, 1, 2, 3};
    // The size must not exceed that of the file, as the end iterator is computed without a check.
    const auto first = [](const std::vector<std::uint8_t>& file, std::size_t size) {
        return std::vector<std::uint8_t>(file.begin(),
                                         file.begin() + static_cast<std::ptrdiff_t>(size));
    };
    // The second record of version 100 made no copy: no record, among two that are.
    std::vector<std::uint8_t> v100NoCopy = v100;
    // The offset skips the count and the whole first record, then goes to the copies field inside
    // the second one.
    const std::size_t secondCopies =
        kRGroupCountSize + kRegistRec100Size + offsetof(RegistRec100, copies);
    // Both bytes of the field are cleared, so the value is 0 whichever byte order the file uses.
    v100NoCopy[secondCopies] = v100NoCopy[secondCopies + 1] = 0;
    // For the cut files, whole is the number of bytes after the count divided by 5634, rounded
    // down. Three records of version 102 take 3 * 2052 = 6156 bytes, enough for one of version
    // 200; three of version 100 take 3840, enough for none.
    const Case cases[] = {
        {"version 200 whole", v200, kRegistVersion200, 3, 3},
        {"version 200 short of one byte", first(v200, v200.size() - 1), kRegistVersion200, 3, 2},
        {"version 200 cut inside its first record", first(v200, 2 + 100), kRegistVersion200, 3, 0},
        {"version 100 whole", v100, kRegistVersion100, 3, 3},
        {"version 100 with a record that is none", v100NoCopy, kRegistVersion100, 3, 3},
        // Cut where three records of an earlier version would end, and read as such, the records
        // were no records of it; read as version 200 cut short they are what it holds whole.
        {"version 200 cut where three of version 102 end", first(v200, 2 + 3 * 2052),
         kRegistVersion200, 3, 1},
        {"version 200 cut where three of version 100 end", first(v200, 2 + 3 * 1280),
         kRegistVersion200, 3, 0},
        // A cut file is read as version 200, whatever version it holds.
        {"version 100 short of one byte", first(v100, v100.size() - 1), kRegistVersion200, 3, 0},
        {"no count", {0x00}, std::nullopt, 0, 0},
        {"negative count", negative, kRegistVersion200, 0, 0},
    };
    // This complete read is the reference for the cut ones below. The ASSERT matters because the
    // loop dereferences it.
    const auto whole = ReadOldRegistGroup(v200);
    ASSERT_TRUE(whole);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadOldRegistGroup(c.bytes);
        // Both sides must agree on whether there is a result. After this line and the skip below,
        // c.version is known to hold a value and can be dereferenced.
        ASSERT_EQ(read.has_value(), c.version.has_value());
        if (!read) {
            continue;
        }
        EXPECT_EQ(read->version, *c.version);
        EXPECT_EQ(read->named, c.named);
        EXPECT_EQ(Regist_GetCount(read->group), c.whole);
        // The size is counted in current records whatever version was read, so a file of version
        // 100 must come out with its records already enlarged, and a cut file without the leftover
        // bytes of its last record.
        EXPECT_EQ(read->group.size(), kRGroupCountSize + c.whole * kRegistRecSize);
        // Files of version 100 are left out, since the reference group was read from the
        // version-200 fixture and holds other records.
        if (read->version == kRegistVersion200) {
            // The records held whole are those of the file whole.
            for (std::int16_t n = 1; n <= c.whole; ++n) {
                EXPECT_EQ(std::memcmp(Regist_Get(read->group, n), Regist_Get(whole->group, n),
                                      kRegistRecSize),
                          0)
                    << "record " << n;
            }
        }
    }
}

// This looks at the records between the upgrade and the conversion to entries, so a wrong value
// can be traced to one of the two steps. The numbers here are still those of the old record
// format: colour mode 2 stays 2 and becomes 3 only in the settings.
TEST_F(OldRecords, Version100RecordsAreUpgradedWithTheirValueMappings) {
    const auto read = ReadOldRegistGroup(fixture("v100_group.bin"));
    ASSERT_TRUE(read);
    struct Expected {
        std::int16_t mediaType;
        std::uint16_t colorMode;
        std::int16_t nearEnd, cutSpeed, thickness;
    };
    // -120 lies among the retired media; -156 and -104 do not.
    const Expected expected[] = {{0, 1, 3, 3, 3}, {-156, 2, 4, 2, 2}, {-104, 2, 4, 4, 4}};
    for (std::int16_t n = 1; n <= 3; ++n) {
        const RegistRec* rec = Regist_Get(read->group, n);
        ASSERT_NE(rec, nullptr);
        // Record numbers start at 1 and the array at 0, hence the n - 1.
        const Expected& e = expected[n - 1];
        // The unary plus hands EXPECT_EQ a plain value instead of a reference to the field inside
        // the record, here and in the lines below.
        EXPECT_EQ(+rec->mediaType, e.mediaType) << n;
        EXPECT_EQ(+rec->colorMode, e.colorMode) << n;
        EXPECT_EQ(+rec->safetyMarginNearEnd, e.nearEnd) << n;
        EXPECT_EQ(+rec->cutSpeed, e.cutSpeed) << n;
        EXPECT_EQ(+rec->mediaThickness, e.thickness) << n;
        EXPECT_EQ(+rec->mediaTypeName.length, 0) << n;
        EXPECT_EQ(+rec->paperSizeName.length, 0) << n;
        EXPECT_EQ(+rec->scale, 100.0) << n;
        EXPECT_EQ(+rec->fromLeftMargin, -20) << n;
        EXPECT_EQ(+rec->rollPaperLayout, 5) << n;
        EXPECT_EQ(+rec->ssc, 1) << n;
    }
}

// The fixture goes through the whole path here, from bytes through the upgrade to a history entry.
// The first entry is checked at length; the other two add a different medium and colour mode, and
// a bad text length.
TEST_F(OldRecords, Version100EntriesAndSettings) {
    const auto converted = convertFile("v100_group.bin", kRegistVersion100);
    ASSERT_EQ(converted.size(), 3u);
    const SetDataList& first = converted[0].entry;
    // In the table of changePrinterID, 19 is the current number of old printer 23.
    EXPECT_EQ(converted[0].printerID, 19);
    EXPECT_EQ(first.NameString, "Portr\u00e4t");
    EXPECT_EQ(first.FileNameString, "photo.tif");
    EXPECT_EQ(first.DateString, "2009/05/01");
    EXPECT_EQ(first.ColorSetString, "C0 M0 Y0");
    EXPECT_EQ(first.PrinterNameString, "SL-7440");
    EXPECT_EQ(first.CommentString, "first print");
    EXPECT_EQ(first.listNumber, 3);
    EXPECT_EQ(first.DateCount, 7);
    EXPECT_EQ(first.DefaultFlg, 1);
    EXPECT_EQ(first.PrintFinish, 0);
    ASSERT_TRUE(first.settings);
    const UISave& ui = *first.settings;
    EXPECT_EQ(ui.MediaType, 0);
    // A name the record lacks must come out as no value, not as an empty string.
    EXPECT_EQ(ui.MediaTypeName, std::nullopt);
    EXPECT_EQ(ui.ColorMode, 1);
    EXPECT_EQ(ui.OutputProfile, 0);
    EXPECT_EQ(ui.OutputProfileName, std::nullopt);
    // The upgraded record holds a scale of 100.0, and the setting is a hundred times that.
    EXPECT_EQ(ui.ScalingValue, 10000);
    EXPECT_EQ(ui.PaperSizeName, std::nullopt);
    EXPECT_EQ(ui.PaperSizeWidth, 0);
    EXPECT_EQ(ui.MatchingMethod, 1);
    EXPECT_EQ(ui.Layout, 2);
    EXPECT_EQ(ui.FromTopMargin, 150);
    EXPECT_EQ(ui.GrayTone, 7);
    EXPECT_EQ(ui.RollPaperWidth, 1118);
    EXPECT_EQ(ui.InkSystem, 3);
    EXPECT_EQ(ui.SafetyMargin_NearEndMargin, 3);
    EXPECT_EQ(ui.CutSpeed, 3);
    EXPECT_EQ(ui.MediaThickness, 3);
    // What older records lack comes from the upgrade's values.
    EXPECT_EQ(ui.RoolPaperLayout, 0);
    EXPECT_EQ(ui.ColorBalance, 2);
    EXPECT_EQ(ui.Curves_Gray_PointNum, 2);
    EXPECT_EQ(ui.Curves_Gray_X[1], 255);
    EXPECT_EQ(ui.Curves_Gray_Y[1], 255);
    // The upgrade leaves 1 in the record's ssc field. That is outside the 4 to 6 that convSSC
    // knows, so it gives its fallback, check 0 and adjustment 1.
    EXPECT_EQ(ui.SSCCheck, 0);
    EXPECT_EQ(ui.SSCAdjustment, 1);
    EXPECT_EQ(ui.CalibrationValue, 1);
    EXPECT_EQ(ui.Background, 1);
    EXPECT_EQ(ui.InboxNo, 1);
    EXPECT_EQ(ui.ConversionEngine, 1);
    EXPECT_EQ(ui.ImageEnlargementMethod, 0);

    const UISave& second = *converted[1].entry.settings;
    EXPECT_EQ(converted[1].entry.DefaultFlg, 0);
    EXPECT_EQ(converted[1].entry.PrintFinish, 1);
    EXPECT_EQ(second.MediaType, -156);
    // convColorMode swaps 2 and 3, so the record's colour mode 2 is 3 here.
    EXPECT_EQ(second.ColorMode, 3);
    // The length byte says 200 of a 63-byte field.
    EXPECT_EQ(converted[2].entry.NameString, std::string(63, 'N'));
    // The overlong length must spoil only its own text, so the file name of the same record still
    // reads whole.
    EXPECT_EQ(converted[2].entry.FileNameString, "photo.tif");
}

// The three records differ in name, number, date count and medium name, so one read from the wrong
// place, or written to another's, shows up at once.
TEST_F(OldRecords, Version102RecordsKeepTheirPlaceAndMediumName) {
    const auto converted = convertFile("v102_group.bin", kRegistVersion102);
    ASSERT_EQ(converted.size(), 3u);
    const char* names[] = {"one", "two", "three"};
    for (std::size_t i = 0; i < converted.size(); ++i) {
        const SetDataList& entry = converted[i].entry;
        EXPECT_EQ(entry.listNumber, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(entry.DateCount, static_cast<std::int32_t>(11 + i));
        EXPECT_EQ(entry.NameString, names[i]);
        const UISave& ui = *entry.settings;
        EXPECT_EQ(ui.MediaTypeName, "Glossy " + std::to_string(i + 1));
        // Retired media are a version-100 matter only; thickness is not remapped in 102.
        EXPECT_EQ(ui.MediaType, -120);
        EXPECT_EQ(ui.SafetyMargin_NearEndMargin, 3);
        EXPECT_EQ(ui.CutSpeed, 3);
        EXPECT_EQ(ui.MediaThickness, 2);
    }
}

// Records of version 200 need no upgrade, so these results come from byte order and conversion
// alone. The first record fills most fields; the second and third cover profiles that cannot be
// found and the choice of enlargement field.
TEST_F(OldRecords, Version200RecordsConvertWithProfilesAndEnlargementMethod) {
    const auto converted = convertFile("v200_group.bin", kRegistVersion200);
    ASSERT_EQ(converted.size(), 3u);

    // Flags 0x2200: a default favourite of a print that failed; its medium is dropped.
    const SetDataList& first = converted[0].entry;
    EXPECT_EQ(converted[0].printerID, 26);
    EXPECT_EQ(first.DefaultFlg, 1);
    EXPECT_EQ(first.PrintFinish, 0);
    EXPECT_EQ(first.CommentString, "caf\u00e9 print");
    const UISave& ui = *first.settings;
    EXPECT_EQ(ui.ConvertOldVersion, 1);
    EXPECT_EQ(ui.MediaType, 0);
    EXPECT_EQ(ui.MediaTypeName, std::nullopt);
    EXPECT_EQ(ui.ScalingValue, 125);
    // 4 is the fallback of convColorMode, given for a mode that is not 1, 2 or 3.
    EXPECT_EQ(ui.ColorMode, 4);
    EXPECT_EQ(ui.OutputProfile, 7);
    EXPECT_EQ(ui.OutputProfileName, "My Printer");
    EXPECT_EQ(ui.OutputProfilePath, installed("My Printer.icc"));
    // Two bracketed names: the last one, without its folder.
    EXPECT_EQ(ui.Proof, 1);
    EXPECT_EQ(ui.ProofProfile, 3);
    EXPECT_EQ(ui.ProofProfileName, "Proof B");
    EXPECT_EQ(ui.ProofProfilePath, installed("Proof B.icc"));
    EXPECT_EQ(ui.ImageEnlargementMethod, 2);  // 201 selects the field at 4584, which holds 5
    // The four bytes of this value, and of the paper width below, all differ. A missed or doubled
    // byte swap would give 0x0D0C0B0A instead of passing unnoticed.
    EXPECT_EQ(ui.PrintMode, 0x0A0B0C0D);
    EXPECT_EQ(ui.PaperSizeWidth, 0x01020304);
    EXPECT_EQ(ui.PaperSizeName, "A3+");
    // Negative numbers show that the sign survives both the byte swap and the widening to the
    // settings' types.
    EXPECT_EQ(ui.FromTopMargin, -35);
    EXPECT_EQ(ui.Cyan, -1);
    EXPECT_EQ(ui.GrayTone, -7);
    EXPECT_EQ(ui.Mono_Shadow, 14);
    EXPECT_EQ(ui.Layout, 1);
    EXPECT_EQ(ui.RoolPaperLayout, 1);
    EXPECT_EQ(ui.Enlarged_ReducedPrinting_VPX, 2);
    EXPECT_EQ(ui.CalibrationValue, 2);
    // Check 1 with adjustment 2 is what convSSC gives for 5.
    EXPECT_EQ(ui.SSCCheck, 1);
    EXPECT_EQ(ui.SSCAdjustment, 2);
    EXPECT_EQ(ui.DotPlacement, 1);
    EXPECT_EQ(ui.OutputMethod, 2);
    EXPECT_EQ(ui.InkSystem, 1);
    EXPECT_EQ(ui.ConversionEngine, 1);
    EXPECT_EQ(ui.NameOfDataToBeSaved, "saved data");
    EXPECT_EQ(ui.Curves_SelChannel, 2);
    EXPECT_EQ(ui.Curves_RGB_PointNum, 3);
    EXPECT_EQ(ui.Curves_RGB_X, (UISaveCurve{0, 128, 255}));
    EXPECT_EQ(ui.Curves_RGB_Y, (UISaveCurve{0, 140, 255}));
    // 40 points claimed: the 16 slots a curve has.
    EXPECT_EQ(ui.Curves_Gray_PointNum, 16);
    // Checking the last slot shows that the points are really copied up to the limit, not just
    // that the number of points is cut from 40 to 16.
    EXPECT_EQ(ui.Curves_Gray_X[15], 150);
    EXPECT_EQ(ui.Curves_Gray_Y[15], 250);
    // What the dialog sets for a converted set, and the test-pattern values of missing keys.
    EXPECT_EQ(ui.Gradation, 4);
    EXPECT_EQ(ui.Gamma, 0);
    EXPECT_EQ(ui.UISaveVersion, 0);
    EXPECT_EQ(ui.CommentChk, 1);
    EXPECT_EQ(ui.PrintHistoryNumber, 1);
    EXPECT_EQ(ui.SelectTab, 1);
    EXPECT_EQ(ui.XAdjustItem_Mono, 8);
    EXPECT_EQ(ui.YAdjustItem_Color, 16);
    EXPECT_EQ(ui.UseSizeName_Color, std::nullopt);

    // "]" before "[" names no profile; a proof profile no longer installed turns the proof off.
    const SetDataList& second = converted[1].entry;
    EXPECT_EQ(converted[1].printerID, 0);
    EXPECT_EQ(second.DefaultFlg, 0);
    EXPECT_EQ(second.PrintFinish, 1);
    const UISave& ui2 = *second.settings;
    EXPECT_EQ(ui2.MediaType, 12);
    EXPECT_EQ(ui2.MediaTypeName, "Matte");
    EXPECT_EQ(ui2.ColorMode, 1);
    // Without a profile name the output profile's number still stands, and only its name is
    // absent. A proof profile that cannot be found is treated more strictly: the proof itself is
    // switched off.
    EXPECT_EQ(ui2.OutputProfile, 4);
    EXPECT_EQ(ui2.OutputProfileName, std::nullopt);
    EXPECT_EQ(ui2.Proof, 0);
    EXPECT_EQ(ui2.ProofProfilePath, std::nullopt);
    EXPECT_EQ(ui2.ImageEnlargementMethod, 2);  // 5 at 4860 keeps its own field

    const SetDataList& third = converted[2].entry;
    EXPECT_EQ(third.PrintFinish, 0);
    EXPECT_EQ(third.NameString, std::string(63, 'Z'));
    const UISave& ui3 = *third.settings;
    EXPECT_EQ(ui3.ColorMode, 3);
    EXPECT_EQ(ui3.OutputProfile, 0);
    EXPECT_EQ(ui3.OutputProfileName, std::nullopt);
    EXPECT_EQ(ui3.Proof, 0);
    EXPECT_EQ(ui3.ImageEnlargementMethod, 1);  // 199 always takes 4860
}

// The same fixture read under two encodings proves that the parameter reaches the text conversion.
// The byte 0x8A is a small a with diaeresis in Mac Roman and a capital S with caron in CP1252.
TEST_F(OldRecords, TextsFollowTheLegacyEncodingSetting) {
    const auto converted = convertFile("v100_group.bin", kRegistVersion100, "CP1252");
    ASSERT_FALSE(converted.empty());
    EXPECT_EQ(converted[0].entry.NameString, "Portr\u0160t");
}

TEST(OldRecordGroups, RecordAccessStaysWithinCountAndBytes) {
    // The vector starts zeroed with room for exactly two records. The count is written with memcpy
    // in the machine's own order, as these functions work on groups whose bytes are already
    // swapped.
    std::vector<std::uint8_t> group(kRGroupCountSize + 2 * kRegistRecSize);
    std::int16_t count = 2;
    std::memcpy(group.data(), &count, sizeof count);
    EXPECT_EQ(Regist_Get(group, 0), nullptr);
    EXPECT_NE(Regist_Get(group, 2), nullptr);
    EXPECT_EQ(Regist_Get(group, 3), nullptr);
    // A count larger than the records there.
    count = 5;
    std::memcpy(group.data(), &count, sizeof count);
    // The count says 5 but the bytes hold two records, and the smaller number wins. A caller that
    // loops up to Regist_GetCount therefore stays inside the group.
    EXPECT_EQ(Regist_GetCount(group), 2);
    EXPECT_EQ(Regist_Get(group, 3), nullptr);
    count = -3;
    std::memcpy(group.data(), &count, sizeof count);
    EXPECT_EQ(Regist_GetCount(group), 0);
    EXPECT_EQ(Regist_Get(group, 1), nullptr);
    // An empty span has no room even for the count, which must not be read then.
    EXPECT_EQ(Regist_GetCount(std::span<const std::uint8_t>()), 0);
}

// Swapping works in place on the group, so the test takes its own copy of the fixture. A number
// must be swapped even where nothing uses it, while a text beside it must keep its byte order.
TEST(OldRecordGroups, ByteOrderCoversUnusedNumbersAndLeavesTexts) {
    std::vector<std::uint8_t> group = fixture("v102_group.bin");
    EndianRGroup102(group);
    std::int32_t unused = 0;
    // The number lies 2 + 1280 = 1282 bytes into the group, which is no multiple of 4, so it is
    // copied out rather than read through a pointer.
    std::memcpy(&unused, group.data() + kRGroupCountSize + 1280, sizeof unused);
    EXPECT_EQ(unused, 0x11223344);
    const auto* text = group.data() + kRGroupCountSize + 1284;
    // Texts start with a length byte followed by the characters; swapping this area as numbers
    // would garble both.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Glossy 1");
}

TEST(OldRecordGroups, UpgradeOfOneRecordOrOfOtherVersions) {
    std::vector<std::uint8_t> old = fixture("v102_group.bin");
    // The upgrade takes numbers in the machine's order, so the swap has to come first.
    EndianRGroup102(old);
    std::vector<std::uint8_t> group(kRGroupCountSize + 3 * kRegistRecSize);
    // Neither 200 nor 101 is a version to upgrade from, so both functions must leave the zeroed
    // destination untouched.
    for (const std::int16_t version : {kRegistVersion200, std::int16_t{101}}) {
        Convert10XTo200Regist(old, group, version);
        Convert10XTo200RegistOne(old, group, version);
        EXPECT_EQ(group, std::vector<std::uint8_t>(group.size())) << version;
    }
    // Regist_Get gives null beyond the count, so the count is set to 3 to make the second record
    // readable. Its list number of 0 then shows that just the first record was converted.
    std::int16_t count = 3;
    std::memcpy(group.data(), &count, sizeof count);
    Convert10XTo200RegistOne(old, group, kRegistVersion102);
    EXPECT_EQ(+Regist_Get(group, 1)->listNumber, 1);
    EXPECT_EQ(+Regist_Get(group, 2)->listNumber, 0);
    // A destination too small for the record is left alone.
    std::vector<std::uint8_t> small(kRGroupCountSize + kRegistRecSize - 1);
    Convert10XTo200Regist(old, small, kRegistVersion102);
    EXPECT_EQ(small, std::vector<std::uint8_t>(small.size()));
}

TEST(OldRecordGroups, NullArgumentsAndOutOfRangeScale) {
    RegistRec rec{};
    change_SetDataListFromRegistRec(nullptr, &rec, nullptr);
    SetDataList entry;
    change_SetDataListFromRegistRec(&entry, nullptr, nullptr);
    EXPECT_FALSE(entry.settings);
    // Converting a double outside the range of an integer type is undefined in C++, so the
    // conversion has to clamp first: 1e300 gives INT32_MAX, -1e300 gives INT32_MIN and NaN, which
    // compares with nothing, gives 0.
    for (const double scale : {1e300, -1e300, std::nan("")}) {
        rec.scale = scale;
        change_SetDataListFromRegistRec(&entry, &rec, nullptr);
        ASSERT_TRUE(entry.settings);
        EXPECT_EQ(entry.settings->ScalingValue,
                  std::isnan(scale) ? 0 : (scale > 0 ? INT32_MAX : INT32_MIN));
    }
    // The record is zeroed, so its name has length 0, and that must give no value rather than an
    // empty string.
    EXPECT_EQ(entry.NameString, std::nullopt);
}

}  // namespace
