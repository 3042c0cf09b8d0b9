// The page of the job: input depth, copies, borderless printing and fitting, the layout, the
// resolutions, the print direction, the paper and its margins.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "command/cmd_info.h"
#include "geometry/page_geometry.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"
#include "record/model_flags.h"
#include "setup/setup_rules.h"
#include "setup/setup_steps_internal.h"
#include "util/units.h"

namespace setup {

namespace {

using namespace rastercore;

constexpr std::uint16_t kResolution300 = 300;
constexpr std::uint16_t kResolution600 = 600;
constexpr std::int32_t kBitsPerPixel16 = 48;
constexpr std::int32_t kBitsPerPixel8 = 24;
// One bit in common with this mask is enough to rule out borderless printing: source 0x0010 is
// refused, 0x0100 is not.
constexpr std::uint32_t kSourcesWithoutBorderless = 0xF0F0;
constexpr std::int32_t kHundredthsPerTenth = 10;
constexpr std::uint8_t kLayoutCentre = 2;
constexpr std::uint8_t kLayoutCentreRollFit = 4;
constexpr std::uint8_t kFitPage = 0;
constexpr std::int32_t kDrawMode = 1;
constexpr std::int32_t kCompressionSeedRow = 2;  // the job's compression choice
constexpr std::uint32_t kBandHeight = 1;

std::uint8_t flag(std::int32_t value) {
    return value != 0 ? 1 : 0;
}

// The borderless test has to come first. setLayout gives borderless jobs the roll-width fit as
// well, so the second test would otherwise turn their layout 2 into 4.
std::uint8_t pageLayoutKind(const PLGContext& context, const CoreCommonInfoTbl& table) {
    if (context.borderless != 0) {
        return kLayoutCentre;
    }
    if (context.expansionReduction != 0 && context.fitType == kFitRollWidth) {
        return kLayoutCentreRollFit;
    }
    if (context.expansionReduction != 0 && context.fitType == kFitPage) {
        return kLayoutCentre;
    }
    return static_cast<std::uint8_t>(table.printLayout);
}

// Multiplies in floating point, so large sizes do not overflow an integer, then drops the
// fraction. A length of exactly kTenthsPerInch at 600 dpi gives 600 dots.
std::int32_t dots(std::int32_t tenths, double resolution) {
    return static_cast<std::int32_t>(tenths * resolution / kTenthsPerInch);
}

}  // namespace

// Without IngammaTbl_bit, a choice of 2 becomes 1 while 0 stays 0. It edits the table, so it must
// run before setLayout, setColorRecord and allocateRowBuffers, which derive their depths from
// inputBit.
void limitInputDepth(const PLGContext& context, CoreCommonInfoTbl& table) {
    if (context.modelTable.IngammaTbl_bit != kModelYes && table.inputBit != 0) {
        table.inputBit = 1;
    }
}

// Settles the fit, resolution and direction values that setPaper and setCommandOptions read later.
// Returns kResultHostImage when a resolution is zero, with the fields already written.
std::int32_t setLayout(PLGContext& context, const CoreCommonInfoTbl& table) {
    Cmd_Info& command = *context.cmdInfo;
    context.backgroundPrint = table.backgroundPrint;
    // A background job is rendered once; makePrinterAddress puts the requested count into the
    // packet's spoolCopies instead.
    context.copies = context.backgroundPrint != 0
                         ? 1
                         : static_cast<std::uint16_t>(clamped(table.copies, 0, 0xFFFF));
    const auto source = static_cast<std::uint32_t>(table.paperSource);
    context.borderless = (source & kSourcesWithoutBorderless) == 0 ? flag(table.noFrame) : 0;
    // Borderless overrides the user's scaling choices: it always counts as scaled to the roll
    // width, whatever the table holds.
    context.expansionReduction = context.borderless != 0 ? 1 : flag(table.expansionReduction);
    context.fitType =
        context.borderless != 0 ? kFitRollWidth : static_cast<std::uint8_t>(table.fitType);
    // Converting NaN or an out-of-range double to a 16-bit integer is undefined, so such values
    // are dealt with first: NaN and infinity become 0, -5 becomes 0, 70000 becomes 65535, and
    // 150.7 is cut to 150.
    const double magnification = std::isfinite(table.magnification) ? table.magnification : 0;
    context.magnification = static_cast<std::uint16_t>(std::clamp(magnification, 0.0, 65535.0));
    // The table's hundredths become the context's tenths: 1230 is stored as 123.
    context.layoutLeft = table.printLayoutLeft / kHundredthsPerTenth;
    context.layoutTop = table.printLayoutTop / kHundredthsPerTenth;
    command.mirror = table.mirror;
    // Reads borderless, expansionReduction and fitType from the context, so it stays below their
    // assignments.
    context.pageLayoutKind = pageLayoutKind(context, table);

    // Every input resolution other than the 300 choice works at 600.
    const std::uint16_t working =
        table.inputResolution == kInputResolution300 ? kResolution300 : kResolution600;
    command.graphicsResolution[0] = command.graphicsResolution[1] = working;
    context.outputResolution[0] = context.outputResolution[1] = working;
    // Three channels of 16 or 8 bits each.
    context.bitsPerPixel = table.inputBit != 0 ? kBitsPerPixel16 : kBitsPerPixel8;
    PLG_Get_Peculiar_DPI(&context.modelTable, table.inputResolution, &command.pjlResolution[0],
                         &command.pjlResolution[1]);
    context.rotate = table.printDirection == kTurned ? 1 : 0;
    command.drawMode = kDrawMode;
    command.compression = kCompressionSeedRow;
    command.bandHeight = kBandHeight;
    // A default for models without the roll options; setRollOptions overwrites it on the others,
    // so this step must come first.
    command.singleSSC = kSingleSscNotSent;
    // Cursor moves, the raster origin and custom page sizes divide by these: a job without a
    // resolution cannot be printed.
    const bool resolved =
        context.outputResolution[0] > 0 && context.outputResolution[1] > 0 &&
        std::all_of(std::begin(command.graphicsResolution), std::end(command.graphicsResolution),
                    [](std::uint16_t dpi) { return dpi != 0; }) &&
        std::all_of(std::begin(command.pjlResolution), std::end(command.pjlResolution),
                    [](std::uint16_t dpi) { return dpi != 0; });
    // The working resolution was set to 300 or 600 above, so the PJL values from
    // PLG_Get_Peculiar_DPI are the ones that can realistically be zero here.
    return resolved ? kResultOk : kResultHostImage;
}

// Needs setLayout first: the roll test uses its fit values, and the dot sizes would be wrong
// without its output resolution.
void setPaper(PLGContext& context, const CoreCommonInfoTbl& table) {
    Cmd_Info& command = *context.cmdInfo;
    const bool roll = (static_cast<std::uint32_t>(table.paperSource) & kRollSourceMask) != 0;
    // A test pattern takes its own sheet size before the roll is considered, even when it prints
    // from a roll.
    if (context.patternPrint != 0) {
        context.paperWidth = table.patternPaperWidth;
        context.paperHeight = table.patternPaperLength;
    } else if (roll && context.expansionReduction != 0 && context.fitType == kFitRollWidth) {
        // Borderless jobs on a roll also land here, because setLayout marks them as scaled to the
        // roll width.
        context.paperWidth = table.rollWidth;
        context.paperHeight = table.rollLength;
    } else {
        context.paperWidth = table.paperWidth;
        context.paperHeight = table.paperHeight;
    }
    context.paperWidthDots = dots(context.paperWidth, context.outputResolution[0]);
    context.paperHeightDots = dots(context.paperHeight, context.outputResolution[1]);
    command.paperSourceMask = static_cast<std::uint32_t>(table.paperSource);
    TARNMarginSize margins{};
    // If no margins can be found, the command record keeps the ones it had and the set-up carries
    // on, since this step returns nothing.
    if (PLG_Get_MarginSize(&context, context.borderless, &margins) == kResultOk) {
        command.leftMargin = margins.side1;
        command.rightMargin = margins.side2;
        command.topMargin = margins.top;
        command.bottomMargin = margins.bottom;
    }
}

}  // namespace setup
