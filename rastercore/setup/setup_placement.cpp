// The caption, the placement of the image and the page commands that follow from them.
#include <algorithm>
#include <cstring>
#include <string>

#include "caption/caption_geometry.h"
#include "cf/value.h"
#include "command/cmd_info.h"
#include "geometry/page_geometry.h"
#include "geometry/placement.h"
#include "geometry/start_position.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"
#include "setup/setup_rules.h"
#include "setup/setup_steps_internal.h"
#include "strings/text_codec.h"

namespace setup {

namespace {

using namespace rastercore;

constexpr std::uint16_t kCaptionResolution300 = 300;
constexpr std::uint16_t kCaptionResolution600 = 600;
// A floating-point value, so that the caption scale keeps its fraction: 300 / 200 gives 1.5, not
// 1.
constexpr double kCaptionBitmapResolution = 200;
// The caption's font: a 9-point text at 200 dpi.
constexpr std::int16_t kCaptionPoints = 9;
constexpr std::int16_t kCaptionDpi = 200;
constexpr std::int16_t kPointsPerInch = 72;
constexpr std::size_t kSpoolCommentMax = 32;
constexpr std::int32_t kFirstUserPaperSizeId = 30000;

}  // namespace

// The caption box has to be measured before the image is placed and before setPageCommands joins
// the two rectangles. With no caption the rectangle is emptied and captionFlag is not set.
std::int32_t setCaption(PLGContext& context, const CoreCommonInfoTbl& table) {
    if (context.patternPrint != 0 || !captionRequested(table, context.borderless != 0)) {
        context.captionRect = {};
        return kResultOk;
    }
    // captionRequested has already made sure that the value exists and holds a non-empty string,
    // so both dereferences hold.
    const std::string& text = *table.captionText->string();
    context.captionFlag = 1;
    copyCut(context.captionText, sizeof context.captionText, text, kCaptionTextMax);
    // Counted after the cut, so it is the length in bytes of what captionText really holds.
    context.captionLength = static_cast<std::uint16_t>(std::strlen(context.captionText));
    context.captionKind = static_cast<std::int16_t>(table.infoPosition);
    if (context.backgroundPrint != 0) {
        QDXA_Info& packet = *context.qdxaInfo;
        copyCut(packet.spoolComment, sizeof packet.spoolComment, text, kSpoolCommentMax);
    }
    context.captionResolution = table.inputResolution == kInputResolution300
                                    ? kCaptionResolution300
                                    : kCaptionResolution600;
    context.captionScale = context.captionResolution / kCaptionBitmapResolution;
    return PLG_Get_CaptionWiAndHi(&context, kCaptionPoints, kCaptionDpi, kPointsPerInch);
}

// For a normal job the placement calculation is the whole result. A pattern job runs it too, then
// replaces the source and image rectangles with the sheet's own.
std::int32_t placeImage(PLGContext& context, CoreCommonInfoTbl& table) {
    const std::int32_t result =
        PLG_Get_Management_Rec(&table, &context, &context.sourceWidth, &context.sourceHeight,
                               &context.scale[0], &context.scale[1]);
    if (result != kResultOk || context.patternPrint == 0) {
        return result;
    }
    // A test-pattern sheet prints the cropped part of the image where its layout puts it.
    context.sourceRect[0] = table.cropRange[1];
    // The crop range runs left, top, right, bottom and the source rectangle top, left, bottom,
    // right, so each pair changes places.
    context.sourceRect[1] = table.cropRange[0];
    context.sourceRect[2] = table.cropRange[3];
    context.sourceRect[3] = table.cropRange[2];
    context.imageRect = context.patternImageRect;
    return kResultOk;
}

// Needs the final image rectangle, so it runs after placeImage. The caption rectangle is filled
// first, because the line count and band width below cover both.
void setPageCommands(PLGContext& context, const CoreCommonInfoTbl& table) {
    Cmd_Info& command = *context.cmdInfo;
    if (context.captionFlag != 0) {
        PLG_Get_Caption_Rec(&context, &context.captionRect);
    }
    PLG_Get_Start_Position(&context, &command.imageX, &command.imageY);

    const bool roll = (static_cast<std::uint32_t>(table.paperSource) & kRollSourceMask) != 0;
    const bool rollFitted =
        roll && context.expansionReduction != 0 && context.fitType == kFitRollWidth;
    // These two cases come before the paper's own number: a sheet of changed length or a fitted
    // roll is sent as a custom size even when the job names a standard paper.
    if ((context.patternPrint != 0 && context.patternPaperLengthChanged != 0) || rollFitted) {
        PLG_Get_PaperSize(&context, &command, kPaperIdCustom);
    } else if (table.paperSizeID < kFirstUserPaperSizeId) {
        PLG_Get_PaperSize(&context, &command, table.paperSizeID);
    } else {
        PLG_Get_UserPaperSize(&context, &command, context.paperWidth, context.paperHeight);
    }

    const TARNRect& image = context.imageRect;
    const TARNRect& caption = context.captionRect;
    const bool captioned = context.captionFlag != 0;
    const std::int32_t top = captioned ? std::min(image.top, caption.top) : image.top;
    const std::int32_t bottom = captioned ? std::max(image.bottom, caption.bottom) : image.bottom;
    context.lineCount = std::max(bottom - top, 0);
    // Held at 0 before the cast, since a negative width would turn into a huge unsigned one.
    context.imageLineWidth = static_cast<std::uint32_t>(std::max(image.right - image.left, 0));
    const std::int32_t unionWidth =
        captioned ? std::max(image.right, caption.right) - std::min(image.left, caption.left) : 0;
    context.bandLineWidth =
        std::max(context.imageLineWidth, static_cast<std::uint32_t>(std::max(unionWidth, 0)));
    // The command never carries a width of 0, even when nothing is left to print.
    command.imageWidth = std::max<std::uint32_t>(context.bandLineWidth, 1);
}

}  // namespace setup
