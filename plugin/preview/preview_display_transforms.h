// The print core's display transforms of the preview, made once for the settings that choose them
// (profiles, intents, proof) and kept while those settings stay: a pass after another colour
// change (adjustments, tone curves, sharpening) or after a move of the image then only processes
// and matches its pixels, without linking profiles again.
#pragma once

#include <cstdint>

#include "rastercore/core_common_info_tbl.h"
#include "rastercore/preview_color.h"

namespace preview {

class DisplayTransforms {
  public:
    DisplayTransforms() = default;
    ~DisplayTransforms();
    DisplayTransforms(const DisplayTransforms&) = delete;
    DisplayTransforms& operator=(const DisplayTransforms&) = delete;

    /// Makes the transforms for the filled job record's settings, the old ones released; 0, or
    /// the core's failure (then matching fails until the next open).
    std::int32_t open(const CoreCommonInfoTbl& record);
    /// Releases the transforms.
    void close();

    /// Colour processing and display matching of the record's settings through the kept
    /// transforms, as `RasterCore_Prev_ColorManagement` does them: 0, or
    /// `rastercore::kPlgColorManagement` on failure.
    std::int32_t colorManage(const CoreCommonInfoTbl& record, ColorDataRec& data) const;

  private:
    PtnProfileInfoTbl m_profiles{};
    bool m_usable = false;
};

}  // namespace preview
