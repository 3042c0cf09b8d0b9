// The band loop: copies, pages, and the steps of every line.
#include "band/band_loop.h"

#include <algorithm>
#include <chrono>

#include "band/band_services.h"
#include "band/blank_skip.h"
#include "band/cursor_move.h"
#include "band/host_fetch.h"
#include "band/image_line.h"
#include "band/line_layout.h"
#include "command/cmd_info.h"
#include "command/raster_modes.h"
#include "command/tarn_cmd.h"
#include "imaging/zoom/fg_zoom.h"
#include "qdxa/tarn_qdxa.h"
#include "rastercore/result_codes.h"
#include "record/color_info.h"
#include "record/job_context.h"
#include "record/progress_channel.h"
#include "util/memory.h"

namespace {

using namespace rastercore;

constexpr std::int32_t kSendOnce = 1;  // model value 6: one image whatever the copy count
constexpr std::int16_t kPercentDone = 100;
// The steady clock never runs backwards, so changes of the system time can't hold up the cancel
// polls that compare these values.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::size_t pixelBytes(const PLGContext& context) {
    // Rounds up to whole bytes: 24 bits give 3 bytes, and 1 bit gives 1.
    return (static_cast<std::size_t>(context.bitsPerPixel) + 7) / 8;
}

// Every line buffer holds its working line: the band line the image line, the colour output
// the band line.
bool lineBuffersFit(const PLGContext& context) {
    const std::size_t pixel = pixelBytes(context);
    return context.bandLineSize >= pixel * context.imageLineWidth &&
           context.colorOutputLineSize >= pixel * context.bandLineWidth;
}

bool sharesLines(const TARNRect& image, const TARNRect& caption) {
    return caption.top < image.bottom && image.top < caption.bottom;
}

// Replaces a context buffer by `bytes` zeroed bytes; the tear-down releases it.
std::int32_t allocateContextBuffer(std::uint8_t** buffer, std::size_t bytes) {
    // The old block goes first, so a buffer left from an earlier call isn't leaked when the
    // pointer is overwritten.
    Dispose_MemoryClear(buffer, kUnusedKind);
    return Get_MemoryClear(1, bytes, kUnusedKind, buffer) == kResultOk ? kResultOk
                                                                       : kResultNoMemory;
}

// One job's state and steps. run() goes through the copies, runCopy() through a page's lines, and
// runLine() makes, colours, captions and sends a single line. The steps return result codes, and
// the first one other than kResultOk ends the job. Context, command info and services are held by
// reference and must outlive the loop.
class BandLoop {
  public:
    BandLoop(PLGContext& context, const BandServices& services)
        : context_(context),
          info_(*context.cmdInfo),
          services_(services),
          fetcher_(context, services),
          lines_(context, fetcher_, zoom_) {}

    std::int32_t run();

  private:
    std::int32_t prepareCaption();
    std::int32_t runCopy();
    std::int32_t openZoom();
    std::int32_t beginPage();
    std::int32_t endPage();
    std::int32_t runLine(std::int32_t line);
    std::int32_t pollCancel();
    std::int32_t processColor(TARNRect* rect);
    std::int32_t placeCaption(std::int32_t line, TARNRect* rect, std::uint8_t** toSend);
    std::int32_t moveCursor(const CursorTarget& target);

    template <typename Generate>
    std::int32_t sendCommands(Generate generate);

    PLGContext& context_;
    Cmd_Info& info_;
    const BandServices& services_;
    // lines_ is constructed from fetcher_ and zoom_, so both are declared before it; members are
    // initialized in the order of their declaration.
    imaging::FG_Zoom zoom_;
    SourceFetcher fetcher_;
    ImageLineMaker lines_;

    std::int32_t lineCount_ = 0;
    std::int32_t imageLines_ = 0;
    std::int32_t imageStart_ = 0;
    std::int32_t captionStart_ = 0;
    // The raster width that each copy starts from; runCopy() puts it back into rasterWidth_.
    std::int32_t startWidth_ = 0;
    std::uint8_t hostType_ = 0;
    std::int16_t lastPercent_ = 0;
    double lastCancelPoll_ = 0;

    // Per copy.
    std::int32_t rasterWidth_ = 0;
    // True while the next captioned line must start with empty seed stores: at the start of a copy
    // and after a cursor move. placeCaption() clears it.
    bool cursorMoved_ = true;
};

std::int32_t BandLoop::run() {
    std::int32_t result = prepareCaption();
    if (result != kResultOk) {
        return result;
    }
    // The order matters: the line counts feed the start lines, and those feed the start width.
    PLG_Get_Send_Line(&context_, &lineCount_, &imageLines_);
    PLG_Get_Start_Line(&context_, lineCount_, imageLines_, &imageStart_, &captionStart_);
    PLG_Get_Start_SrcWidth(&context_, imageStart_, captionStart_, &startWidth_);

    // With kSendOnce a single image is sent even if the copy count is 0.
    const std::uint16_t copies = context_.modelTable.HDD == kSendOnce ? 1 : context_.copies;
    lastCancelPoll_ = secondsNow();
    context_.currentCopy = 1;
    // Zero copies is a success that sends no page; the caption has been prepared by then, but the
    // fetcher and the line maker have not.
    if (copies == 0) {
        return kResultOk;
    }
    // The line maker is prepared only after the fetcher has succeeded, since it works on the
    // fetcher it was built with.
    if ((result = fetcher_.prepare()) != kResultOk || (result = lines_.prepare()) != kResultOk) {
        return result;
    }
    hostType_ = hostTypeOf(context_.jobRecord);
    while (context_.currentCopy <= copies) {
        // A failure leaves currentCopy at the copy that failed.
        if ((result = runCopy()) != kResultOk) {
            return result;
        }
        ++context_.currentCopy;
    }
    return kResultOk;
}

// The caption bitmap, and the lines its merge needs.
std::int32_t BandLoop::prepareCaption() {
    if (context_.captionFlag == 0) {
        return kResultOk;
    }
    std::int32_t result = services_.captionMakeData(&context_, context_.captionKind);
    if (result != kResultOk) {
        return result;
    }
    const TARNRect& image = context_.imageRect;
    const TARNRect& caption = context_.captionRect;
    if (sharesLines(image, caption)) {
        // The merge line spans both rectangles: an image from 0 to 1000 and a caption from 200 to
        // 1200 need 1200 pixels. Without shared lines no merge buffer is allocated.
        const std::int32_t width =
            std::max(image.right, caption.right) - std::min(image.left, caption.left);
        if ((result = allocateContextBuffer(&context_.captionMergeLine,
                                            pixelBytes(context_) * std::max(width, 0))) !=
            kResultOk) {
            return result;
        }
        context_.captionMergeWidth = width;
    }
    if (context_.colorInfo != nullptr &&
        context_.colorInfo->colorMode == kColorModeMonochromePhoto) {
        // One caption row's bytes: a bitmap of 12000 bytes and 100 rows gives 120. The height
        // check keeps a caption without rows from dividing by zero.
        const std::uint32_t rowBytes =
            context_.captionHeight > 0
                ? context_.captionBitmapSize / static_cast<std::uint32_t>(context_.captionHeight)
                : 0;
        return allocateContextBuffer(&context_.captionColorLine, rowBytes);
    }
    return kResultOk;
}

// After a failure the remaining steps are skipped, endPage() included, but control still reaches
// the Close() at the end.
std::int32_t BandLoop::runCopy() {
    std::int32_t result = openZoom();
    if (result == kResultOk) {
        result = beginPage();
    }
    lines_.startCopy();
    // The width and the flag go back to their start values, because the previous copy may have
    // ended with a caption's width.
    rasterWidth_ = startWidth_;
    cursorMoved_ = true;
    for (std::int32_t line = 0; result == kResultOk && line < lineCount_; ++line) {
        result = runLine(line);
    }
    if (result == kResultOk) {
        result = endPage();
    }
    // A front left open, enabled or not, would refuse the next copy's open.
    zoom_.Close();
    return result;
}

std::int32_t BandLoop::openZoom() {
    const std::int32_t width = context_.imageRect.right - context_.imageRect.left;
    const std::int32_t height = context_.imageRect.bottom - context_.imageRect.top;
    // An image rectangle without area opens no zoom and is no error, so a page can still go on to
    // its caption.
    if (width <= 0 || height <= 0) {
        return kResultOk;
    }
    // A filter number outside the known range falls back to the default instead of failing the
    // job.
    const std::int32_t filter =
        info_.resampleFilter >= kFirstFilter && info_.resampleFilter <= kLastFilter
            ? info_.resampleFilter
            : imaging::kZoomTypeDefault;
    // The target size comes from the image rectangle, the source size from the fetcher, which
    // run() prepared before the first copy.
    return zoom_.Open(width, height, static_cast<int>(fetcher_.pixelCount()),
                      static_cast<int>(fetcher_.lineCount()), context_.bitsPerPixel,
                      filter) == imaging::kZoomDone
               ? kResultOk
               : kResultFailure;
}

// Lets `generate` fill the shared command buffer, then sends the `length` bytes it reports. The
// buffer is reused by each command, so one must be sent before the next is built. A generator that
// reports length 0 succeeds without sending.
template <typename Generate>
std::int32_t BandLoop::sendCommands(Generate generate) {
    std::uint32_t length = 0;
    std::int32_t result =
        generate(&info_, context_.commandBuffer, context_.commandBufferSize, &length);
    if (result == kResultOk && length > 0) {
        result = tarn_QDXA_SendData(context_.qdxaInfo, context_.commandBuffer, length, 0, nullptr);
    }
    return result;
}

std::int32_t BandLoop::beginPage() {
    // Seed-row compression codes a row by its differences from the one before, so the last row of
    // the previous page must not serve as the seed of this page's first.
    if (info_.compression == kCompSeedRow) {
        emptySeedStores(info_);
    }
    const std::int32_t result = stepResult(services_.startPage(&context_));
    return result != kResultOk ? result : stepResult(sendCommands(tarn_Cmd_BeginImage));
}

// Mirrors beginPage(): the image is closed before its page. If closing the image fails, the page's
// end is not sent.
std::int32_t BandLoop::endPage() {
    const std::int32_t result = stepResult(sendCommands(tarn_Cmd_EndImage));
    return result != kResultOk ? result : stepResult(services_.endPage(&context_));
}

std::int32_t BandLoop::runLine(std::int32_t line) {
    const std::int16_t percent =
        line == lineCount_ - 1
            ? kPercentDone
            : static_cast<std::int16_t>((std::int64_t{100} * line + 100) / (lineCount_ + 1));
    progressSetValue(&context_, percent, &lastPercent_);
    std::int32_t result = pollCancel();
    if (result != kResultOk) {
        return result;
    }

    // A band one line high. Its right edge starts at the image's width; the caption step may
    // change it, and the image command then gets the changed rectangle.
    TARNRect rect{line, 0, line + 1, static_cast<std::int32_t>(context_.imageLineWidth)};
    if (context_.colorInfo != nullptr) {
        // Set before processColor(), which hands this record to the colour service.
        context_.colorInfo->captionMerge =
            context_.colorInfo->colorMode == kColorModeMonochromePhoto && context_.captionFlag != 0;
    }
    if (line >= imageStart_ && line < imageStart_ + imageLines_ &&
        (result = lines_.make(context_.bandLine)) != kResultOk) {
        return result;
    }
    if ((result = processColor(&rect)) != kResultOk) {
        return result;
    }
    std::uint8_t* toSend = context_.colorOutputLine;
    // Runs after the colour step because the caption service takes the finished colour output
    // line; it may point toSend at a line of its own.
    if (context_.captionFlag != 0 && (result = placeCaption(line, &rect, &toSend)) != kResultOk) {
        return result;
    }
    return sendCommands(
        [&](Cmd_Info* info, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* length) {
            return tarn_Cmd_ImageBand(info, buffer, capacity, length, toSend, &rect);
        });
}

std::int32_t BandLoop::pollCancel() {
    // For this host type the poll is skipped while the clock hasn't advanced since the last one;
    // other hosts are polled on every line.
    if (hostType_ == kHostTypeImageEditor) {
        const double now = secondsNow();
        if (now <= lastCancelPoll_) {
            return kResultOk;
        }
        lastCancelPoll_ = now;
    }
    // The leading :: is needed: inside the class the plain name finds this method, not the free
    // function.
    return ::pollCancel(hostType_, context_.progress, &context_.jobRecord->cancelRequest,
                        CancelPoll::Normal)
               ? kResultCancelled
               : kResultOk;
}

// The band line is only read, so a line that enlargement repeats is processed from it again.
std::int32_t BandLoop::processColor(TARNRect* rect) {
    return services_.colorProcessing(context_.colorInfo, context_.bandLine, rect,
                                     context_.colorOutputLine);
}

// Blank skipping, then the caption line and the raster restart its width change needs.
std::int32_t BandLoop::placeCaption(std::int32_t line, TARNRect* rect, std::uint8_t** toSend) {
    const BlankSkipLayout layout{context_.rotate != 0, context_.captionKind, context_.imageRect,
                                 context_.captionRect, imageStart_,          captionStart_};
    std::int32_t result = kResultOk;
    // A move made here sets cursorMoved_, which the width check further down relies on to avoid a
    // second move.
    if (const auto target = blankSkipMove(layout, line);
        target && (result = moveCursor(*target)) != kResultOk) {
        return result;
    }
    const std::int32_t captionLines = context_.captionRect.bottom - context_.captionRect.top;
    if (line >= captionStart_ && line < captionStart_ + captionLines) {
        std::uint8_t* captionLine = nullptr;
        result = services_.captionSetBuff(&context_, line, imageStart_, captionStart_,
                                          context_.colorOutputLine, context_.imageLineWidth,
                                          &captionLine, &rect->right);
        if (result != kResultOk) {
            return result;
        }
        // A null captionLine leaves the colour output line as the one to send.
        if (captionLine != nullptr) {
            *toSend = captionLine;
        }
    }
    // A new width needs a new raster. If no move has come since the last one began, a relative
    // move by (0, 0) is sent, which leaves the position as it is. For example, a change from 1000
    // to 1200 on a line without a blank skip sends that move and then stores 1200.
    if (rect->right != rasterWidth_) {
        if (!cursorMoved_) {
            result = QDXA_Move_CapHV(context_.qdxaInfo, &info_, context_.commandBuffer,
                                     context_.commandBufferSize, 0, 0, kRelativeMove);
            if (result != kResultOk) {
                return result;
            }
            cursorMoved_ = true;
        }
        rasterWidth_ = rect->right;
    }
    if (cursorMoved_) {
        // After a move the next row can't be coded against the row sent before it, so the seeds
        // are emptied. Clearing the flag makes this happen once for each move.
        if (info_.compression == kCompSeedRow) {
            emptySeedStores(info_);
        }
        cursorMoved_ = false;
    }
    return kResultOk;
}

// An absolute move to working pixels (x, y), in printer dots.
std::int32_t BandLoop::moveCursor(const CursorTarget& target) {
    // Multiplies in 64 bits before dividing, so large positions neither overflow nor lose
    // precision early; the cast drops any fraction. With a printer resolution of 600 and a working
    // one of 300, pixel 150 becomes dot 300.
    const auto dots = [](std::uint16_t printer, std::int32_t pixels, double working) {
        return static_cast<std::int32_t>(
            static_cast<double>(static_cast<std::int64_t>(printer) * pixels) / working);
    };
    const std::int32_t result = QDXA_Move_CapHV(
        context_.qdxaInfo, &info_, context_.commandBuffer, context_.commandBufferSize,
        dots(info_.graphicsResolution[0], target.x, context_.outputResolution[0]),
        dots(info_.graphicsResolution[1], target.y, context_.outputResolution[1]), kAbsoluteMove);
    // Only a move that succeeded marks the raster as interrupted.
    if (result == kResultOk) {
        cursorMoved_ = true;
    }
    return result;
}

}  // namespace

std::int32_t mainloop_for_LFP(PLGContext* context) {
    // These checks come before the loop is built, because its constructor dereferences cmdInfo and
    // later steps use the other pointers unchecked. colorInfo isn't among them: the loop tests it
    // for null before reading it.
    if (context == nullptr || context->cmdInfo == nullptr || context->qdxaInfo == nullptr ||
        context->jobRecord == nullptr || context->commandBuffer == nullptr ||
        context->bandLine == nullptr || context->colorOutputLine == nullptr ||
        !lineBuffersFit(*context)) {
        return kResultFailure;
    }
    // The generator's bound covers the largest band and every raster restart, so a buffer of
    // that size is never overrun; a smaller one fails the job before anything is written.
    if (context->commandBufferSize < context->cmdInfo->bandCommandSize) {
        return kCommandBadArgument;
    }
    BandLoop loop(*context, bandServices().current());
    return loop.run();
}
