// The job, binder and document attributes: each value, from the caller or the record, in its
// wire form behind its attribute or method id.
#include <algorithm>
#include <vector>

#include "qdxa/attribute_encoding.h"
#include "qdxa/packet_writer.h"
#include "qdxa/tarn_qdxa.h"
#include "qdxa/tarn_qdxa_internal.h"
#include "qdxa_protocol/codes.h"
#include "rastercore/result_codes.h"
#include "record/qdxa_info.h"

namespace {

using AttributeWriter = std::int32_t (*)(QDXA_Info*, std::uint8_t, std::uint32_t, std::uint32_t,
                                         const QDXA_Attribute&);
using MethodWriter = std::int32_t (*)(QDXA_Info*, std::uint8_t, std::uint32_t, std::uint32_t,
                                      const std::uint8_t*, std::uint32_t);

// Attribute ids.
constexpr std::uint16_t kAttrJobOwner = 6;
constexpr std::uint16_t kAttrIdentifierOnClient = 8;
// Both impression ids are fed from the same record field: this one takes the count as 32 bits, the
// next one takes it as 16 bits held to 0xFFFF.
constexpr std::uint16_t kAttrImpressions32 = 275;
constexpr std::uint16_t kAttrImpressions16 = 2004;
constexpr std::uint16_t kAttrOctets = 2006;
constexpr std::uint16_t kAttrDocumentFormat = 46;
constexpr std::uint16_t kAttrColorMode = 2104;
constexpr std::uint16_t kAttrMedium = 2029;
constexpr std::uint16_t kAttrPrintQuality = 2042;
constexpr std::uint16_t kAttrPanelMessage = 2140;
constexpr std::uint16_t kAttrInputTrayPriority = 2158;
constexpr std::uint16_t kAttrMediumTypeEx = 2214;
constexpr std::uint16_t kAttrCuttingType = 2217;
constexpr std::uint16_t kAttrDryingType = 2218;
constexpr std::uint16_t kAttrDryingTime = 2219;
constexpr std::uint16_t kAttrNup = 2229;
constexpr std::uint16_t kAttrOptimize = 2343;
constexpr std::uint16_t kAttrOnePassPrint = 2355;
constexpr std::uint16_t kAttrBorderlessPrint = 2409;
constexpr std::uint16_t kAttrRollWidth = 2410;

// The static type T picks the encoding, so a caller has to pass the value in the type the
// attribute is sent in; tarn_QDXA_SetJob_Impressions narrows its count for that reason. The bytes
// come back in a vector that the caller must keep until its writer has returned.
template <typename T>
std::vector<std::uint8_t> wireForm(const T& value) {
    std::vector<std::uint8_t> wire;
    bytes::ByteWriter out(wire);
    encodeValue(out, value);
    return wire;
}

// Sends one attribute through a set-job, set-binder or set-document writer.
template <typename T>
std::int32_t setAttribute(QDXA_Info* info, AttributeWriter writer, std::uint16_t id, const T* value,
                          T QDXA_Info::*field, std::uint8_t replyFlag, std::int16_t* status) {
    // The status is cleared before the record is checked, so a call refused for a null record
    // still leaves a defined 0 in it. A failure shows in the return value, not in the status.
    clearStatus(status);
    if (info == nullptr) {
        return rastercore::kPacketBadArgument;
    }
    // A null value means "send what the record holds". That relies on tarn_QDXA_Initialize, or a
    // later step, having filled the field. Both arms must have the type T, so a field of another
    // width cannot be passed by mistake.
    const std::vector<std::uint8_t> wire = wireForm(value != nullptr ? *value : info->*field);
    // The attribute holds a pointer into wire, not a copy of it, which is valid here because wire
    // lives until the writer has returned. A writer that kept the pointer for longer would read
    // freed memory.
    return writer(info, replyFlag, kJobIdentifier, kJobIdentifier,
                  {id, wire.data(), static_cast<std::uint32_t>(wire.size())});
}

// Sends one value through an execute-method writer.
template <typename T>
std::int32_t executeMethod(QDXA_Info* info, MethodWriter writer, const T& value,
                           std::uint8_t replyFlag) {
    // This overload neither checks the record nor clears the status. Both of its callers, the
    // overload below and tarn_QDXA_SetDocument_Detail_Media_CreatorID, do so first, and a new
    // caller must do the same.
    const std::vector<std::uint8_t> wire = wireForm(value);
    return writer(info, replyFlag, kJobIdentifier, kJobIdentifier, wire.data(),
                  static_cast<std::uint32_t>(wire.size()));
}

// The same choice between caller and record as in setAttribute, for values that travel without an
// attribute id: the method is told by which writer is passed. Six arguments select this overload,
// and its inner call with four selects the one above, so it does not recurse.
template <typename T>
std::int32_t executeMethod(QDXA_Info* info, MethodWriter writer, const T* value,
                           T QDXA_Info::*field, std::uint8_t replyFlag, std::int16_t* status) {
    clearStatus(status);
    if (info == nullptr) {
        return rastercore::kPacketBadArgument;
    }
    return executeMethod(info, writer, value != nullptr ? *value : info->*field, replyFlag);
}

}  // namespace

// On the wire a text is its character set as two bytes, high byte first, then one length byte,
// then the text. A 32-byte name in character set 4 goes out as 00 04 20 followed by the 32 bytes.
std::int32_t tarn_QDXA_SetJob_Name(QDXA_Info* info, const QDXA_TextValue* value,
                                   std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetJob, kAttrJobName, value, &QDXA_Info::jobName, replyFlag,
                        status);
}

std::int32_t tarn_QDXA_SetJob_Owner(QDXA_Info* info, const QDXA_TextValue* value,
                                    std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetJob, kAttrJobOwner, value, &QDXA_Info::owner, replyFlag,
                        status);
}

// The identifier has a text type of its own, QDXA_ShortText, and so its own encoding.
// PLG_Get_JobID prepares the record's copy during tarn_QDXA_Initialize.
std::int32_t tarn_QDXA_SetJob_IdentifierOnClient(QDXA_Info* info, const QDXA_ShortText* value,
                                                 std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetJob, kAttrIdentifierOnClient, value,
                        &QDXA_Info::identifierOnClient, replyFlag, status);
}

// With a null value the time sent is the one PLG_Get_SubnissionTimeOnClient stored during
// tarn_QDXA_Initialize, not the time of this call, so a delay before sending does not shift it.
std::int32_t tarn_QDXA_SetJob_SubnissionTimeOnClient(QDXA_Info* info, const QDXA_DateWords* value,
                                                     std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetJob, kAttrSubmissionTime, value, &QDXA_Info::submissionTime,
                        replyFlag, status);
}

// tarn_QDXA_Initialize sets the record's count to 0, so a null value sends 0 unless the field has
// been given a count since then. No clipping is needed here, as the attribute takes all 32 bits.
std::int32_t tarn_QDXA_SetJob_Impressions2(QDXA_Info* info, const std::uint32_t* value,
                                           std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetJob, kAttrImpressions32, value, &QDXA_Info::impressions,
                        replyFlag, status);
}

std::int32_t tarn_QDXA_SetJob_Impressions(QDXA_Info* info, const std::uint32_t* value,
                                          std::uint8_t replyFlag, std::int16_t* status) {
    clearStatus(status);
    // The record is checked here as well as in setAttribute, because the count may be read from it
    // before setAttribute is reached.
    if (info == nullptr) {
        return rastercore::kPacketBadArgument;
    }
    const std::uint32_t count = value != nullptr ? *value : info->impressions;
    // Counts too large for 16 bits are held at the maximum instead of wrapping: 70000 is sent as
    // 65535, where a plain cast would give 4464.
    const auto narrow = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF));
    // The type is spelled out because it cannot be deduced from a null member pointer. That null
    // is harmless: narrow's address is not null, so setAttribute takes the value and does not
    // touch the field.
    return setAttribute<std::uint16_t>(info, QDXA_SetJob, kAttrImpressions16, &narrow, nullptr,
                                       replyFlag, status);
}

// Like the impressions, the octet count starts at 0 in tarn_QDXA_Initialize and is sent as 0 for a
// null value until something sets it.
std::int32_t tarn_QDXA_SetJob_Octets(QDXA_Info* info, const std::uint32_t* value,
                                     std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetJob, kAttrOctets, value, &QDXA_Info::octetCount, replyFlag,
                        status);
}

// Job, binder and document copies share one attribute id, and the writer tells the levels apart.
// The job level carries the real count: on a model that stores jobs, an unspooled job with 3
// copies puts 3 here, while a model that does not store jobs gets 1.
std::int32_t tarn_QDXA_SetJob_Copise(QDXA_Info* info, const std::uint16_t* value,
                                     std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetJob, qdxa::kAttrCopies, value, &QDXA_Info::jobCopies,
                        replyFlag, status);
}

// The record's binder copies are set to 1 by tarn_QDXA_Initialize, whatever the job asks for, so a
// null value leaves the count to the job level.
std::int32_t tarn_QDXA_SetBinder_Copies(QDXA_Info* info, const std::uint16_t* value,
                                        std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetBinder, qdxa::kAttrCopies, value, &QDXA_Info::binderCopies,
                        replyFlag, status);
}

// As for the binder, the record holds 1 here after tarn_QDXA_Initialize.
std::int32_t tarn_QDXA_SetDocument_Copise(QDXA_Info* info, const std::uint16_t* value,
                                          std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, qdxa::kAttrCopies, value,
                        &QDXA_Info::documentCopies, replyFlag, status);
}

// The record's format is kDocumentFormatRaster with its two other members empty, set by
// tarn_QDXA_Initialize.
std::int32_t tarn_QDXA_SetDocument_DocumentFormat(QDXA_Info* info, const QDXA_DocumentFormat* value,
                                                  std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrDocumentFormat, value,
                        &QDXA_Info::documentFormat, replyFlag, status);
}

// The record holds 2 for a monochrome photo job and 1 for others, including a job whose context
// has no job record.
std::int32_t tarn_QDXA_SetDocument_ColorMode(QDXA_Info* info, const std::uint8_t* value,
                                             std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrColorMode, value, &QDXA_Info::colorMode,
                        replyFlag, status);
}

// The medium lookup is the last step of tarn_QDXA_Initialize, and its result is returned when no
// medium was found. Send the record's medium only after that call has succeeded.
std::int32_t tarn_QDXA_SetDocument_Medium(QDXA_Info* info, const QDXA_Medium* value,
                                          std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrMedium, value, &QDXA_Info::medium, replyFlag,
                        status);
}

// The record's quality comes from the print method: method 1 gives 1, method 4 gives 3 and other
// methods give 2.
std::int32_t tarn_QDXA_SetDocument_PrintQuality(QDXA_Info* info, const std::uint8_t* value,
                                                std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrPrintQuality, value, &QDXA_Info::printQuality,
                        replyFlag, status);
}

// The record's message has already been cut to the model's limit and put in the model's character
// set by PLG_Get_PanelMessage. A text given by the caller is sent without either step.
std::int32_t tarn_QDXA_SetDocument_PanelMessage(QDXA_Info* info, const QDXA_TextValue* value,
                                                std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrPanelMessage, value, &QDXA_Info::panelMessage,
                        replyFlag, status);
}

// PLG_Get_InputTrayPriorityArray fills the record's array with a single entry, whose tray code
// follows from the model and the paper source.
std::int32_t tarn_QDXA_SetDocument_InputTrayPriorityArray(QDXA_Info* info,
                                                          const QDXA_TrayArray* value,
                                                          std::uint8_t replyFlag,
                                                          std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrInputTrayPriority, value,
                        &QDXA_Info::trayArray, replyFlag, status);
}

std::int32_t tarn_QDXA_SetDocument_MediumTypeEx(QDXA_Info* info, const QDXA_MediumTypeEx* value,
                                                std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrMediumTypeEx, value, &QDXA_Info::mediumTypeEx,
                        replyFlag, status);
}

// tarn_QDXA_Initialize calls PLG_Get_CuttingType for large-format models alone, and there just for
// roll paper or when the model asks for it. In other cases that step leaves the field as it was,
// so a null value suits those jobs only.
std::int32_t tarn_QDXA_SetDocument_CuttingType(QDXA_Info* info, const std::uint8_t* value,
                                               std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrCuttingType, value, &QDXA_Info::cuttingType,
                        replyFlag, status);
}

// PLG_Get_InkDryType is what works out the record's value; for a model whose
// MarkerColorantDryingType is 1 it stores 2.
std::int32_t tarn_QDXA_SetDocument_MarkerColorantDryingType(QDXA_Info* info,
                                                            const std::uint8_t* value,
                                                            std::uint8_t replyFlag,
                                                            std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrDryingType, value, &QDXA_Info::inkDryingType,
                        replyFlag, status);
}

std::int32_t tarn_QDXA_SetDocument_MarkerColorantDryingTime(QDXA_Info* info,
                                                            const std::uint32_t* value,
                                                            std::uint8_t replyFlag,
                                                            std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrDryingTime, value, &QDXA_Info::dryingTime,
                        replyFlag, status);
}

// The record holds the constant 2 after tarn_QDXA_Initialize; it does not depend on the model or
// the job.
std::int32_t tarn_QDXA_SetDocument_Nup(QDXA_Info* info, const std::uint8_t* value,
                                       std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrNup, value, &QDXA_Info::nUp, replyFlag,
                        status);
}

// Models with PrintMode 1 or 2 send the record's optimizeMode. For the rest the record holds 3
// when the model has VGM and the job sets optimizeFlag, and 2 otherwise.
std::int32_t tarn_QDXA_SetDocument_Optimize(QDXA_Info* info, const std::uint8_t* value,
                                            std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrOptimize, value, &QDXA_Info::optimize,
                        replyFlag, status);
}

std::int32_t tarn_QDXA_SetDocument_OnePassPrint(QDXA_Info* info, const std::uint8_t* value,
                                                std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrOnePassPrint, value, &QDXA_Info::onePassPrint,
                        replyFlag, status);
}

std::int32_t tarn_QDXA_SetDocument_BorderlessPrint(QDXA_Info* info, const std::uint8_t* value,
                                                   std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrBorderlessPrint, value,
                        &QDXA_Info::borderlessPrint, replyFlag, status);
}

std::int32_t tarn_QDXA_SetDocument_RollWidth(QDXA_Info* info, const std::uint16_t* value,
                                             std::uint8_t replyFlag, std::int16_t* status) {
    return setAttribute(info, QDXA_SetDocument, kAttrRollWidth, value, &QDXA_Info::rollWidth,
                        replyFlag, status);
}

// The record's list of pairs can be empty when the job sets no media details, and this call does
// not hold an empty list back; whether to send it is for the caller to decide.
std::int32_t tarn_QDXA_SetDocument_Detail_Media_Info(QDXA_Info* info, const QDXA_DetailMedia* value,
                                                     std::uint8_t replyFlag, std::int16_t* status) {
    return executeMethod(info, QDXA_SetExcuteMethod, value, &QDXA_Info::detailMedia, replyFlag,
                         status);
}

// This sends just the calibration byte. The list that PLG_Get_Calibration builds from the same
// field is separate and does not go out here.
std::int32_t tarn_QDXA_SetDocument_Detail_Media_Calibration(QDXA_Info* info,
                                                            const std::uint8_t* value,
                                                            std::uint8_t replyFlag,
                                                            std::int16_t* status) {
    return executeMethod(info, QDXA_SetExcuteMethod_Calibration, value, &QDXA_Info::calibration,
                         replyFlag, status);
}

std::int32_t tarn_QDXA_SetDocument_PathMode(QDXA_Info* info, const std::uint8_t* value,
                                            std::uint8_t replyFlag, std::int16_t* status) {
    return executeMethod(info, QDXA_SetExcuteMethod_PathMode, value, &QDXA_Info::pathMode,
                         replyFlag, status);
}

std::int32_t tarn_QDXA_SetDocument_Detail_Media_CreatorID(QDXA_Info* info,
                                                          const std::uint32_t* value,
                                                          std::uint8_t replyFlag,
                                                          std::int16_t* status) {
    // The fallback is the constant kCreatorId and not a record field, so the overload taking a
    // member pointer does not fit. Its two opening steps, clearing the status and refusing a null
    // record, are therefore repeated here.
    clearStatus(status);
    if (info == nullptr) {
        return rastercore::kPacketBadArgument;
    }
    return executeMethod(info, QDXA_SetExecuteMethod_CreatorID,
                         value != nullptr ? *value : kCreatorId, replyFlag);
}

std::int32_t tarn_QDXA_SetDocument_GroupID(QDXA_Info* info, const std::uint16_t* value,
                                           std::uint8_t replyFlag, std::int16_t* status) {
    return executeMethod(info, QDXA_SetExcuteMethod_GroupID, value, &QDXA_Info::groupId, replyFlag,
                         status);
}
