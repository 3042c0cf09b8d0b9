// The core job record of a test-pattern job.
#include "pattern_job_record.h"

#include "plugin_error_codes.h"

namespace pattern {

std::uint32_t setCoreCommonTable(const ui::Strings& /*bundle*/,
                                 kCommonDataClass_ZORVEX_common_V600_PS& model,
                                 CoreCommonInfoTbl* record, CommonInfoTable* host,
                                 ColorAdjustValues /*adjusts*/, PatternUISettings /*settings*/,
                                 std::int8_t /*mode*/) {
    if (host == nullptr) {
        return plugin_error_codes::kErrPrinting;
    }
    if (record == nullptr) {
        return plugin_error_codes::kErrRecordOutOfMemory;
    }
    return model.setCoreCommonTable(record, host);
}

void terminateCoreCommonTable(CoreCommonInfoTbl* /*record*/) {}

void setStringSettingCaption(const ui::Strings& /*bundle*/,
                             const kCommonDataClass_ZORVEX_common_V600_PS& /*model*/,
                             CoreCommonInfoTbl* /*record*/) {}

std::string makeStringSettingCaption(const ui::Strings& bundle, std::string_view key,
                                     std::int32_t value) {
    return bundle.text(key) + " : " + std::to_string(value);
}

}  // namespace pattern
