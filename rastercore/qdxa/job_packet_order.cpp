// The order of a job's packets.
#include "qdxa/job_packet_order.h"

#include <vector>

#include "qdxa/attribute_values.h"
#include "qdxa/tarn_qdxa.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"
#include "record/model_flags.h"

namespace {

using rastercore::kResultFailure;
using rastercore::kResultOk;
using Step = std::int32_t (*)(QDXA_Info*);

constexpr std::uint8_t kNoReply = 0;
constexpr std::uint8_t kEndKindNormal = 0;

// Cutting-type model values.
constexpr std::int32_t kCuttingAlways = 1;
// Cutting type is sent only when the paper source has a roll bit set.
constexpr std::int32_t kCuttingOnRoll = 2;
constexpr std::int32_t kCuttingUnsupported = 3;
// Detail-media model values.
constexpr std::int32_t kDetailFull = 1;
constexpr std::int32_t kDetailOnly = 2;
// Path-mode bytes sent under the path-mode model values 2 and 1.
constexpr std::uint8_t kPathModeFine = 8;
constexpr std::uint8_t kPathModeSixteen = 1;
// Impressions model values.
constexpr std::int32_t kImpressions32 = 2;
constexpr std::int32_t kImpressions16 = 1;

// One packet of the glue with the record's own value, no reply and no status.
template <auto Send>
std::int32_t send(QDXA_Info* info) {
    // Each instantiation is a plain function of the Step type, which lets packets with different
    // senders stand in one plan.
    return Send(info, nullptr, kNoReply, nullptr);
}

// A step that fails when it is run, not when it is planned, so the packets queued before it are
// still sent first.
std::int32_t unsupported(QDXA_Info*) {
    return kResultFailure;
}

// Any one of the three conditions is enough. Path mode 8 is sent when PrintMode is 1 or 2, or when
// PathMode is 2; with PrintMode 0 and PathMode 1 only path mode 1 is sent.
bool pathModeSent(const ModelAtlasTbl& model, std::uint8_t pathMode) {
    return ((model.PrintMode == 1 || model.PrintMode == 2) && pathMode != 0) ||
           (model.PathMode == 2 && pathMode == kPathModeFine) ||
           (model.PathMode == 1 && pathMode == kPathModeSixteen);
}

void planJobStart(const ModelAtlasTbl& model, std::vector<Step>& plan) {
    // The job-start-2 values already hold name, owner and submission time, so this branch returns
    // without queueing the separate packets for them.
    if (model.JobStart2 == kModelYes) {
        plan.push_back(send<tarn_QDXA_JobStart2>);
        if (model.Copies == kModelYes) {
            plan.push_back(send<tarn_QDXA_SetJob_Copise>);
        }
        plan.push_back(send<tarn_QDXA_SetDocument_Detail_Media_CreatorID>);
        if (model.GroupID == kModelYes) {
            plan.push_back(send<tarn_QDXA_SetDocument_GroupID>);
        }
        return;
    }
    plan.insert(plan.end(), {send<tarn_QDXA_JobStart>, send<tarn_QDXA_SetJob_IdentifierOnClient>,
                             send<tarn_QDXA_SetJob_Name>, send<tarn_QDXA_SetJob_Owner>,
                             send<tarn_QDXA_SetJob_SubnissionTimeOnClient>});
}

// Optimise, n-up, one-pass and the rest of the detail-media group, as the model asks.
void planDetailMedia(const ModelAtlasTbl& model, const QDXA_Info& info, std::vector<Step>& plan) {
    const std::int32_t group = model.Optimize_Nup_OnePassPrint_DetailMediaInfo;
    // This model value asks for the detail-media packet alone; calibration and path mode are not
    // considered, even if their own model values are set.
    if (group == kDetailOnly) {
        plan.push_back(send<tarn_QDXA_SetDocument_Detail_Media_Info>);
        return;
    }
    if (group != kDetailFull) {
        return;
    }
    plan.insert(plan.end(), {send<tarn_QDXA_SetDocument_Optimize>, send<tarn_QDXA_SetDocument_Nup>,
                             send<tarn_QDXA_SetDocument_OnePassPrint>});
    if (model.BorderlessPrint_RollWidth == kModelYes) {
        plan.insert(plan.end(), {send<tarn_QDXA_SetDocument_BorderlessPrint>,
                                 send<tarn_QDXA_SetDocument_RollWidth>});
    }
    plan.push_back(send<tarn_QDXA_SetDocument_Detail_Media_Info>);
    // The model's support is not enough: for a job that does not calibrate, PLG_Get_Calibration
    // leaves the list empty, so no packet is queued.
    if (model.MediaCalibration == kModelYes && info.calibration != kCalibrationOff) {
        plan.push_back(send<tarn_QDXA_SetDocument_Detail_Media_Calibration>);
    }
    if (pathModeSent(model, info.pathMode)) {
        plan.push_back(send<tarn_QDXA_SetDocument_PathMode>);
    }
}

// Decides the whole order before anything is sent. The record's values, such as the panel message
// and calibration byte, must therefore be set beforehand, and info.context must not be null, which
// the caller checks.
std::vector<Step> jobStartPlan(const QDXA_Info& info) {
    const ModelAtlasTbl& model = info.context->modelTable;
    std::vector<Step> plan;
    planJobStart(model, plan);
    plan.insert(plan.end(), {send<tarn_QDXA_BinderStart>, send<tarn_QDXA_SetBinder_Copies>,
                             send<tarn_QDXA_DocumentStart>});
    // An empty panel message is left out, not sent with length 0.
    if (info.panelMessage.length != 0) {
        plan.push_back(send<tarn_QDXA_SetDocument_PanelMessage>);
    }
    plan.insert(plan.end(),
                {send<tarn_QDXA_SetDocument_DocumentFormat>, send<tarn_QDXA_SetDocument_Copise>,
                 send<tarn_QDXA_SetDocument_PrintQuality>});
    const std::int32_t cutting = model.CuttingType_MarkerColorantDryingType;
    if (cutting == kCuttingUnsupported) {
        // Ends the plan here, so the tray, medium and detail-media packets are not queued for such
        // a model.
        plan.push_back(unsupported);
        return plan;
    }
    // Model value 1 sends the cutting type for any paper, value 2 only for roll paper; other
    // values leave it out and the plan goes on.
    if (cutting == kCuttingAlways ||
        (cutting == kCuttingOnRoll && (info.paperSource & kRollPaperSourceMask) != 0)) {
        plan.push_back(send<tarn_QDXA_SetDocument_CuttingType>);
    }
    plan.insert(plan.end(),
                {send<tarn_QDXA_SetDocument_InputTrayPriorityArray>,
                 send<tarn_QDXA_SetDocument_Medium>, send<tarn_QDXA_SetDocument_MediumTypeEx>});
    planDetailMedia(model, info, plan);
    return plan;
}

}  // namespace

std::int32_t tarn_QDXA_SendJobStartPackets(QDXA_Info* info) {
    if (info == nullptr || info->context == nullptr) {
        return kResultFailure;
    }
    // Steps run strictly in plan order and the first failure stops the loop, so no later packet
    // follows a failed one.
    for (const Step step : jobStartPlan(*info)) {
        const std::int32_t result = step(info);
        if (result != kResultOk) {
            return rastercore::stepResult(result);
        }
    }
    return kResultOk;
}

std::int32_t tarn_QDXA_SendJobEndPackets(QDXA_Info* info, std::uint32_t impressions) {
    if (info == nullptr || info->context == nullptr) {
        return kResultFailure;
    }
    // The results of the two end packets are not looked at, so the job's closing goes on whatever
    // they return.
    send<tarn_QDXA_DocumentEnd>(info);
    send<tarn_QDXA_BinderEnd>(info);
    // Stored before the impressions packets are sent, because send passes no value and they take
    // it from the record.
    info->impressions = impressions;
    const std::int32_t model = info->context->modelTable.Impressions;
    if (model == kImpressions32) {
        std::int32_t result = send<tarn_QDXA_SetJob_Impressions2>(info);
        // Octets follow only after the impressions packet has succeeded. A failure of either
        // returns before jobEnded is set and before the job end is sent.
        if (result == kResultOk) {
            result = send<tarn_QDXA_SetJob_Octets>(info);
        }
        if (result != kResultOk) {
            return rastercore::stepResult(result);
        }
    }
    // Unlike the branch above, this result is not checked, so the job end is sent in any case.
    if (model == kImpressions16) {
        send<tarn_QDXA_SetJob_Impressions>(info);
    }
    // Set before the call below, so it stays 1 even when sending the job end fails. That call's
    // result is returned as it is, without passing through stepResult.
    info->jobEnded = 1;
    return tarn_QDXA_JobEnd(info, kEndKindNormal, kNoReply, nullptr);
}
