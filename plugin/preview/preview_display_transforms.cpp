// The preview's display transforms kept between passes.
#include "preview/preview_display_transforms.h"

#include <memory>

#include "rastercore/result_codes.h"

namespace preview {

namespace {

constexpr auto kColourFailure = static_cast<std::int32_t>(rastercore::kPlgColorManagement);

}  // namespace

DisplayTransforms::~DisplayTransforms() {
    close();
}

std::int32_t DisplayTransforms::open(const CoreCommonInfoTbl& record) {
    close();
    const std::int32_t result = RasterCore_PatternProfileSearch_Open(&record, &m_profiles);
    m_usable = result == 0;
    return result;
}

void DisplayTransforms::close() {
    RasterCore_PatternProfileSearch_Close(&m_profiles);
    m_profiles = PtnProfileInfoTbl{};
    m_usable = false;
}

std::int32_t DisplayTransforms::colorManage(const CoreCommonInfoTbl& record,
                                            ColorDataRec& data) const {
    if (!m_usable) {
        return kColourFailure;
    }
    // The core takes the transforms of a record that shares them, as the test-pattern view's
    // cells do; the job record itself stays as it was filled.
    auto sharing = std::make_unique<CoreCommonInfoTbl>(record);
    sharing->patternPrint = 1;
    const std::int32_t result = RasterCore_Prev_ColorManagement(sharing.get(), &data, &m_profiles);
    return result == 0 ? 0 : kColourFailure;
}

}  // namespace preview
