#include "builder/layout_tools.h"

#include "builder/modal_session.h"

namespace layout {
namespace {

constexpr double kPercent = 100.0;
// The blurred edge types' radius: 5 pixels at 72 ppi, growing with the resolution.
constexpr double kBlurPixelsAt72 = 5.0;
constexpr double kBlurReferencePpi = 72.0;
constexpr double kBlurMaximum = 250.0;
constexpr double kBlurMinimum = 0.1;

}  // namespace

double toolInToMM(double inches) {
    return inches * kMillimetresPerInch;
}

double toolMMtoIn(double millimetres) {
    return millimetres / kMillimetresPerInch;
}

double SelectFitVH(double a, double b, double c, double d, std::int32_t mode, std::int32_t* which) {
    std::int32_t taken = kFitTookHeight;
    double percentage = kPercent;
    // A source box without a width or a height has no ratio to the target: it keeps its size.
    const bool modeKnown = mode >= kFitCover && mode <= kFitVertical;
    if (modeKnown && a != 0.0 && b != 0.0) {
        const double rH = c / a * kPercent;
        const double rV = d / b * kPercent;
        const bool widthTaken = (mode == kFitCover && rH > rV) || (mode == kFitInside && rV > rH) ||
                                mode == kFitHorizontal;
        taken = widthTaken ? kFitTookWidth : kFitTookHeight;
        percentage = widthTaken ? rH : rV;
    }
    if (which != nullptr) {
        *which = taken;
    }
    return percentage;
}

double MathGaussianBlur(double resolution) {
    const double radius = kBlurPixelsAt72 * (resolution / kBlurReferencePpi);
    if (radius > kBlurMaximum) {
        return kBlurMaximum;
    }
    if (radius < kBlurMinimum) {
        return 0.0;
    }
    return radius;
}

void runModalSession(ModalSession* session) {
    if (session != nullptr) {
        session->runOnce();
    }
}

}  // namespace layout
