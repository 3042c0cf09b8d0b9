// The owner and the client job identifier of a job.
#include "jobstart/job_identity.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <algorithm>

#include <cstring>
#include <string>

#include "jobstart/job_start_services.h"
#include "record/job_context.h"
#include "support/missing_environment.h"

namespace {

// Checks the job's owner and client identifier, partly against this machine's real account and
// host name and partly with a recorded text conversion. RecordingTransfer replaces only
// transferString for as long as it lives, so a test without one runs the core's own conversion.
// Expected owner names are worked out here separately from the code under test.
TEST(ClientJobId, TheHostNameCutToFifteenBytes) {
    const struct {
        const char* host;
        const char* identifier;
    } cases[] = {
        {"studio-mac-1234", "studio-mac-1234"},   // 15 bytes: whole
        {"studio-mac-12345", "studio-mac-1234"},  // 16 bytes: its first 15
        {"a", "a"},
    };
    for (const auto& c : cases) {
        QDXA_Info info{};
        // The field is filled with x up to its last byte, so a missing clear or terminator would
        // show as trailing x characters.
        std::memset(info.jobIdentifier, 'x', sizeof info.jobIdentifier - 1);
        setClientJobID(&info, c.host);
        EXPECT_STREQ(info.jobIdentifier, c.identifier) << c.host;
    }
    QDXA_Info info{};
    // An empty host name must return before the clear, leaving the earlier identifier in place.
    std::strcpy(info.jobIdentifier, "kept");
    setClientJobID(&info, "");
    EXPECT_STREQ(info.jobIdentifier, "kept");

    char host[512] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    PLG_Make_ClientJobID(&info);
    // The real host name may be shorter than 15 bytes; substr then returns it whole, as the code
    // does.
    EXPECT_EQ(std::string(info.jobIdentifier), std::string(host).substr(0, 15));
}

// The conversion of the owner belongs to the job-text module; here it is recorded.
class RecordingTransfer {
  public:
    // The lambda holds `this`, so the object must stay where it was built while the override is
    // active.
    explicit RecordingTransfer(std::int32_t result) {
        services_.transferString = [this, result](const unsigned char* source, char* destination,
                                                  std::uint16_t* length, const ModelAtlasTbl* m,
                                                  std::int16_t kind) {
            // The source is length-prefixed: byte 0 is the count and the text starts at byte 1.
            given = std::string(reinterpret_cast<const char*>(source + 1), source[0]);
            model = m;
            textKind = kind;
            // On failure the destination and length stay untouched, so the caller must not rely on
            // them.
            if (result == 0) {
                std::strcpy(destination, "OWNER");
                *length = 5;
            }
            return result;
        };
    }
    std::string given;
    const ModelAtlasTbl* model = nullptr;
    std::int16_t textKind = -1;

  private:
    // Must be declared before override_, whose initialiser takes it; members are built in
    // declaration order.
    JobStartServices services_ = jobStartServices().production();
    seam::ScopedOverride<JobStartServices> override_{jobStartServices(), services_};
};

// Follows the same rule as the code under test: the account comment up to its first comma, or the
// login name when that is empty.
std::string accountFullName() {
    const passwd* account = ::getpwuid(::getuid());
    const std::string comment = account->pw_gecos != nullptr ? account->pw_gecos : "";
    const std::string name = comment.substr(0, comment.find(','));
    return name.empty() ? account->pw_name : name;
}

TEST(Owner, TheUsersFullNameConvertedAsAnOwnerText) {
    PLGContext context{};
    QDXA_Info info{};
    info.context = &context;
    RecordingTransfer transfer(0);
    EXPECT_EQ(PLG_Make_Owner(&info), 0);
    EXPECT_EQ(transfer.given, accountFullName());
    // Compares addresses, so the conversion must get the context's own model table and not a copy.
    EXPECT_EQ(transfer.model, &context.modelTable);
    EXPECT_EQ(transfer.textKind, kTextKindOwner);
    EXPECT_STREQ(info.ownerText, "OWNER");
    EXPECT_EQ(info.ownerUnicodeBytes, 5);
}

TEST(Owner, TheCoresOwnConversionGivesTheAccountNameInTheModelsEncoding) {
    PLGContext context{};
    QDXA_Info info{};
    info.context = &context;
    ASSERT_EQ(PLG_Make_Owner(&info), 0);
    const std::string name = accountFullName();
    // A set high bit marks a byte outside ASCII. Only pure ASCII names can be compared byte for
    // byte with the converted text.
    if (std::any_of(name.begin(), name.end(), [](char c) { return (c & 0x80) != 0; })) {
        SKIP_OR_FAIL_IN_CI() << "the account's name is not ASCII, so its encoded form differs";
    }
    EXPECT_EQ(std::string(info.ownerText), name);
    EXPECT_EQ(info.ownerUnicodeBytes, name.size());
}

TEST(Owner, AFailedConversionLeavesNoOwner) {
    QDXA_Info info{};
    // Earlier text is planted to prove that a failed conversion clears it. The record has no
    // context, so the null model path runs too.
    std::strcpy(info.ownerText, "earlier");
    RecordingTransfer transfer(-1);
    EXPECT_EQ(PLG_Make_Owner(&info), -1);
    EXPECT_STREQ(info.ownerText, "");
    EXPECT_EQ(PLG_Make_Owner(nullptr), -1);
}

}  // namespace
