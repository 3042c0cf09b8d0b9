/*
 * Builds small ICC profiles on disk for the tests and helps compare results with the profiles of
 * the system. A fixture goes through Little CMS for its header and description, while the 'dscm'
 * element is assembled byte by byte and stored raw. The remaining helpers read a file back as
 * bytes and tell whether a menu row shows a file from the system profile folder.
 */
#include "fixture_profiles.h"

#include <lcms2.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "color/installed_profiles.h"

namespace profile_test {
namespace {

// Four 32-bit words: type, reserved, record count and record size.
constexpr std::size_t kMlucHeader = 16;
// Two codes of 2 bytes, then a 32-bit length and a 32-bit offset.
constexpr std::uint32_t kMlucRecord = 12;

void put32(std::vector<std::byte>& out, std::uint32_t value) {
    // Highest byte first, as ICC data is big-endian: 12 is written as 00 00 00 0C.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::byte>(value >> shift));
    }
}

void putCode(std::vector<std::byte>& out, const std::string& code) {
    // at() throws for a code shorter than two characters, so a mistyped fixture fails instead of
    // shifting the table.
    out.push_back(static_cast<std::byte>(code.at(0)));
    out.push_back(static_cast<std::byte>(code.at(1)));
}

std::wstring wide(const std::u16string& text) {
    // The test texts stay in the basic multilingual plane.
    return std::wstring(text.begin(), text.end());
}

}  // namespace

std::vector<std::byte> mlucElement(const std::vector<LocalizedText>& records) {
    std::vector<std::byte> out;
    put32(out, color::signature("mluc"));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(records.size()));
    put32(out, kMlucRecord);
    // Texts start right after the table, and offsets count from the element's start. With two
    // records that is 16 + 2 * 12 = 40; if the first text has 3 units, it takes 6 bytes and the
    // second starts at 46.
    std::uint32_t offset = static_cast<std::uint32_t>(kMlucHeader + records.size() * kMlucRecord);
    for (const LocalizedText& record : records) {
        putCode(out, record.language);
        putCode(out, record.country);
        const auto length = static_cast<std::uint32_t>(record.text.size() * 2);
        put32(out, length);
        put32(out, offset);
        offset += length;
    }
    // The texts must follow in the same order as the records, since the offsets were summed in
    // that order.
    for (const LocalizedText& record : records) {
        for (const char16_t unit : record.text) {
            out.push_back(static_cast<std::byte>(unit >> 8));
            out.push_back(static_cast<std::byte>(unit & 0xFF));
        }
    }
    return out;
}

void writeFixtureProfile(const std::filesystem::path& file, const FixtureProfile& fixture) {
    std::filesystem::create_directories(file.parent_path());
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, fixture.version);
    cmsSetDeviceClass(profile, static_cast<cmsProfileClassSignature>(fixture.deviceClass));
    cmsSetColorSpace(profile, static_cast<cmsColorSpaceSignature>(fixture.space));
    cmsSetPCS(profile, cmsSigLabData);
    cmsSetHeaderManufacturer(profile, fixture.manufacturer);
    cmsSetHeaderModel(profile, fixture.model);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());

    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    // The plain description is used only when no localized records are given; the two are not
    // mixed.
    if (fixture.localizedDescription.empty()) {
        cmsMLUsetASCII(description, "en", "US", fixture.description.c_str());
    }
    for (const LocalizedText& record : fixture.localizedDescription) {
        cmsMLUsetWide(description, record.language.c_str(), record.country.c_str(),
                      wide(record.text).c_str());
    }
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    // cmsWriteTag stores its own duplicate, so the description can be freed before the profile is
    // saved.
    cmsMLUfree(description);

    if (!fixture.dscm.empty()) {
        const std::vector<std::byte> element = mlucElement(fixture.dscm);
        // Stored raw so that the bytes of mlucElement reach the file unchanged.
        cmsWriteRawTag(profile, static_cast<cmsTagSignature>(color::signature("dscm")),
                       element.data(), static_cast<cmsUInt32Number>(element.size()));
    }
    // The result is kept so that the profile is closed before a failure throws; otherwise the
    // handle would leak.
    const bool saved = cmsSaveProfileToFile(profile, file.c_str()) != 0;
    cmsCloseProfile(profile);
    if (!saved) {
        throw std::runtime_error("fixture profile not saved: " + file.string());
    }
}

std::vector<std::byte> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields no characters, hence an empty vector and no exception.
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

std::set<std::string> systemProfileFileNames() {
    std::set<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty set. Names of subfolders
    // are collected as well, since entries are not filtered.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             color::systemProfileFolder(),
             std::filesystem::directory_options::skip_permission_denied, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool showsSystemProfile(const std::string& row) {
    // A row ends in two spaces and the file name in brackets. Searching from the back keeps a
    // display name that itself contains such a bracket from being taken for the file.
    const std::size_t open = row.rfind("  [");
    if (open == std::string::npos || row.empty() || row.back() != ']') {
        return false;
    }
    // The closing bracket checked above makes the row at least open + 4 long, so the count cannot
    // wrap. For "sRGB  [a.icc]", open is 4 and the size 13, so 5 characters from position 7 give
    // "a.icc".
    const std::string file = row.substr(open + 3, row.size() - open - 4);
    return systemProfileFileNames().count(file) != 0;
}

}  // namespace profile_test
