// The command options of a large-format printer: sharpening, resampling, the packet record's
// print choices, stored jobs, paper kind and saving, the SSC, ink and roll-width options and the
// option bytes.
#include <cstring>
#include <string>

#include "bytes/byte_order.h"
#include "cf/value.h"
#include "command/cmd_info.h"
#include "geometry/page_geometry.h"
#include "medab2/medab2.h"
#include "mediadb/media_framework.h"
#include "record/job_context.h"
#include "record/model_flags.h"
#include "setup/setup_rules.h"
#include "setup/setup_steps_internal.h"
#include "strings/job_strings.h"
#include "strings/text_codec.h"

namespace setup {

namespace {

constexpr std::uint8_t kOnePassUnidirectional = 2;
constexpr std::uint8_t kOnePassBidirectional = 1;
constexpr std::int32_t kCalibrationOff = 3;
constexpr std::uint8_t kPathModeFine = 8;
constexpr std::uint8_t kPathModeSixteen = 1;
constexpr std::int32_t kLastStandardPaperSizeId = 10000;
constexpr std::uint8_t kBorderlessPrintOn = 2;
constexpr std::uint8_t kBorderlessPrintOff = 3;
constexpr std::int32_t kInkSystemSecond = 2;
constexpr std::size_t kMinimumSharpenedRow = 2;

// The print mode byte the path-mode method sends.
std::uint8_t pathMode(const PLGContext& context, const CoreCommonInfoTbl& table) {
    // For models ruled by the media database this returns what getOptimizeMode stored in the
    // packet during openMediaDatabase, so that step has to run before setCommandOptions.
    const ModelAtlasTbl& model = context.modelTable;
    if (takesPrintModeFromDatabase(model)) {
        return context.qdxaInfo->pathMode;  // the optimise flag of the media database's rule
    }
    // PathMode 2 answers only to the ink impact choice and PathMode 1 only to printMode16. A
    // PathMode 2 model with printMode16 set but ink impact off therefore falls through to 0.
    if (model.PathMode == 2 && table.inkImpact == kInkImpactOn) {
        return kPathModeFine;
    }
    return model.PathMode == 1 && table.printMode16 != 0 ? kPathModeSixteen : 0;
}

// The name of a job stored on the printer's disk, cut to 32 bytes and converted.
void setStoredJobName(QDXA_Info& packet, const CoreCommonInfoTbl& table,
                      const ModelAtlasTbl& model) {
    // Both the saved name and its string may be null; either case ends as an empty name with a
    // zero length byte.
    const std::string* name =
        table.saveDataName != nullptr ? table.saveDataName->string() : nullptr;
    const std::string_view text = name != nullptr ? std::string_view(*name) : std::string_view();
    // The converter takes a counted string: the length in byte 0, then the text. "Poster" is
    // stored as 6 followed by its six bytes.
    unsigned char counted[kCountedStringBuffer] = {};
    const std::size_t length = textcodec::cutLength(text, kNameMaxBytes);
    counted[0] = static_cast<unsigned char>(length);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (length > 0) {
        std::memcpy(counted + 1, text.data(), length);
    }
    PLGTransferString_Mac(counted, packet.dataNameText, &packet.dataNameUnicodeBytes, &model,
                          kTransferStoredJobName);
}

// The medium's QDXA medium type from the media database's header, for the group id method.
std::uint16_t headerMediumType(void* mediaDatabase) {
    // The header call is looked up by name at run time. The type is 0 when the function is not
    // found, when there is no database or when the call itself returns 0.
    const MediaFramework framework;
    const auto header = framework.bind<decltype(mdb3GetHeaderPart)>("mdb3GetHeaderPart");
    DEF_HEADERPART part{};
    if (header == nullptr || mediaDatabase == nullptr ||
        header(static_cast<std::uint8_t*>(mediaDatabase), &part) == 0) {
        return 0;
    }
    return bytes::loadLE16(part.bytes + kMdbHeaderMediumTypeOffset);
}

// The SSC, ink and roll-width options of the models that take them.
void setRollOptions(PLGContext& context, const CoreCommonInfoTbl& table) {
    // Relies on values settled earlier: borderless, expansionReduction and fitType from setLayout,
    // and the database from openMediaDatabase. The kind written to singleSSC replaces the "not
    // sent" default that setLayout put there.
    Cmd_Info& command = *context.cmdInfo;
    QDXA_Info& packet = *context.qdxaInfo;
    const ModelAtlasTbl& model = context.modelTable;
    command.singleSSC = blurPreventionKind(table.blurPrevention);
    command.sscAdjustment = sscLevel(table.sscSetting);
    command.inkType = table.inkSystem == kInkSystemSecond ? 1 : 0;
    // A borderless job is always sized to the roll; any other job only when it is scaled and
    // fitted to the roll width. The same answer decides below whether a roll width code is sent.
    const bool rollSized = context.borderless != 0 ||
                           (context.expansionReduction != 0 && context.fitType == kFitRollWidth);
    if (rollSized) {
        PLG_Get_RollWidth(&context, &command, nullptr);
    }
    if (model.Borderless_RollWidth == kModelYes) {
        packet.groupId = headerMediumType(context.mediaDatabase);
    }
    packet.borderlessPrint = context.borderless != 0 ? kBorderlessPrintOn : kBorderlessPrintOff;
    // The length search is bounded, so a name without a terminator is not read past kPaperNameMax
    // + 1 bytes.
    const std::string paperName(command.paperName, strnlen(command.paperName, kPaperNameMax + 1));
    packet.rollWidth = rollSized ? rollWidthCode(paperName) : kRollWidthNone;

    // The packet's media choices are derived from the same option bytes that go into the context,
    // so the two stay in step. Both copies replace the "not sent" fill made by setCommandOptions.
    const auto options = optionBytes(table, model);
    std::memcpy(context.optionBytes, options.data(), options.size());
    const auto choices = mediaDetailChoices(options);
    std::memcpy(packet.mediaDetailChoices, choices.data(), choices.size());
}

}  // namespace

// Runs after the layout and media database steps, whose results it reads from the context and the
// packet.
void setCommandOptions(PLGContext& context, const CoreCommonInfoTbl& table) {
    Cmd_Info& command = *context.cmdInfo;
    QDXA_Info& packet = *context.qdxaInfo;
    const ModelAtlasTbl& model = context.modelTable;
    // Both arrays start as "not sent" because only setRollOptions fills them, and models without
    // SSC_Ink_RollWidth never reach it.
    std::memset(context.optionBytes, kNotSent, sizeof context.optionBytes);
    std::memset(packet.mediaDetailChoices, kNotSent, sizeof packet.mediaDetailChoices);

    // The photo application's sharpening already holds the host's own share.
    const std::int32_t sharpness =
        context.hostTypeFlag != 0 ? command.sharpenLevel : table.sharpness;
    // Rows of a turned page run along the source height. A source 1 pixel wide and 500 high has
    // rows of 1 pixel upright, which turns sharpening off, but rows of 500 when turned, which
    // keeps it.
    const std::uint32_t rowLength =
        context.rotate != 0 ? context.sourceHeight : context.sourceWidth;
    // With hostTypeFlag set, this field is also where the level was read from, so it must not be
    // overwritten before that read.
    command.sharpenLevel = rowLength < kMinimumSharpenedRow ? 0 : sharpness;
    command.resampleFilter = table.expandMethod;
    packet.printAfterReception = static_cast<std::uint8_t>(table.printAllDataReceived);
    packet.onePassPrint =
        table.forceOneDirection != 0 ? kOnePassUnidirectional : kOnePassBidirectional;
    // The packet carries the choice itself, while the command record holds only on or off: 3 gives
    // 0, and every other value, 0 included, gives 1.
    packet.calibration = static_cast<std::uint8_t>(table.calibration);
    command.calibration = table.calibration != kCalibrationOff ? 1 : 0;
    packet.pathMode = pathMode(context, table);
    packet.cuttingChoice = table.autoCut;
    if (model.HDD == kModelYes) {
        packet.outputMethod = table.jobOutputMethod;
        packet.boxNumber = static_cast<std::uint16_t>(table.boxNumber);
        setStoredJobName(packet, table, model);
    }
    // The limit itself is still a standard size: 10000 gives the short edge, 10001 the long edge.
    command.paperOrientation =
        table.paperSizeID > kLastStandardPaperSizeId ? kOrientationLongEdge : kOrientationShortEdge;
    // Saving paper applies to roll sources only; for any other source the user's choice is
    // dropped.
    const bool roll = (static_cast<std::uint32_t>(table.paperSource) & kRollSourceMask) != 0;
    command.savePaper = table.conservePaper != 0 && roll ? 1 : 0;
    packet.optimizeFlag = model.VGM == kModelYes && table.printMode16 != 0 ? 1 : 0;
    if (model.SSC_Ink_RollWidth == kModelYes) {
        setRollOptions(context, table);
    }
}

}  // namespace setup
