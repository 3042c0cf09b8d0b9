// The flags of the colour layer's table transforms, for tests that make the engine's own.
#pragma once

#include <lcms2.h>

namespace color_test {

/// The whole chain folded into one 65-point table, white left as the profiles make it: the
/// flags the colour layer makes its transforms with.
inline constexpr cmsUInt32Number kTableFlags = cmsFLAGS_FORCE_CLUT | cmsFLAGS_HIGHRESPRECALC |
                                               cmsFLAGS_NOWHITEONWHITEFIXUP |
                                               cmsFLAGS_GRIDPOINTS(65);

}  // namespace color_test
