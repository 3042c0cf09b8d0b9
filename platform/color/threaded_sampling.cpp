// The threaded table sampling: an optimisation plug-in of an engine context of its own that does
// what the engine's resampling does for a table forced by the flags (the pipeline evaluated at
// every node, the table's own interpolation as the transform's evaluator), with the nodes shared
// out between threads.
#include "color/threaded_sampling.h"

#include <lcms2_plugin.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <list>
#include <mutex>
#include <span>
#include <vector>

#include "color/thread_runs.h"

namespace color {
namespace {

// Below this many nodes a thread of its own does not pay for its start.
constexpr std::size_t kLeastNodesPerThread = 4096;
// 16-bit input values, the largest of them as a float, and the rounding to the nearest one.
constexpr std::size_t kInputValues = 65536;
constexpr cmsFloat32Number kLargestInput = 65535.0F;
constexpr cmsFloat32Number kHalf = 0.5F;
// Grid points on an axis that a remembered first stage can number (in one byte).
constexpr std::size_t kMostRememberedPoints = 256;

// The engine's parametric curves are defined above kCurveDomainLow up to kCurveDomainHigh and give
// kCurveDomainLow for any other value; its power curve is its type 1.
constexpr cmsFloat32Number kCurveDomainLow = -1e22F;
constexpr cmsFloat32Number kCurveDomainHigh = 1e22F;
constexpr cmsInt32Number kPowerCurve = 1;

cmsUInt32Number gridPointsOf(cmsUInt32Number flags) {
    return (flags >> 16) & 0xFF;
}

// The flags the transform being made on this thread hands to the optimisation: only that
// pipeline is sampled here, never one of a transform the engine makes on the way.
struct Request {
    cmsUInt32Number flags = 0;
    bool armed = false;
    bool taken = false;
    std::span<const std::byte> identity;  // empty: the table is not kept
};
thread_local Request request;

// The table being filled: its nodes in the engine's order (the first input varies slowest),
// each holding the results at its inputs.
struct Table {
    cmsUInt32Number inputs = 0;
    cmsUInt32Number outputs = 0;
    std::vector<cmsUInt16Number> axis;  // the input value of each grid point, as on every axis
    cmsUInt16Number* entries = nullptr;
};

cmsInt32Number recordAxis(const cmsUInt16Number in[], cmsUInt16Number /*out*/[], void* cargo) {
    static_cast<std::vector<cmsUInt16Number>*>(cargo)->push_back(in[0]);
    return TRUE;
}

// The input values of the grid points, as the engine's own sampling gives them to a table of
// `points` points: read from a one-input table of as many points.
bool axisValues(cmsContext context, cmsUInt32Number points, std::vector<cmsUInt16Number>& axis) {
    cmsStage* line = cmsStageAllocCLut16bit(context, points, 1, 1, nullptr);
    if (line == nullptr) {
        return false;
    }
    axis.reserve(points);  // the sampling calls back into code that may not throw
    const bool read = cmsStageSampleCLut16bit(line, recordAxis, &axis, SAMPLER_INSPECT) != 0;
    cmsStageFree(line);
    return read && axis.size() == points;
}

// The engine's sampler evaluates the pipeline in floating point from the node's 16-bit inputs
// and rounds the results to 16 bits, as the pipeline's own 16-bit evaluation does.
void evaluateNodes(const cmsPipeline* pipeline, const Table& table, std::size_t first,
                   std::size_t last) {
    cmsUInt16Number in[cmsMAXCHANNELS] = {};
    const std::size_t points = table.axis.size();
    for (std::size_t node = first; node < last; ++node) {
        std::size_t rest = node;
        for (std::size_t i = table.inputs; i-- > 0;) {
            in[i] = table.axis[rest % points];
            rest /= points;
        }
        cmsPipelineEval16(in, table.entries + node * table.outputs, pipeline);
    }
}

// The engine frees no missing stage.
void freeStage(cmsStage* stage) {
    if (stage != nullptr) {
        cmsStageFree(stage);
    }
}

// The pipeline the nodes are evaluated through: the stages of the transform's pipeline in their
// order, each giving the very numbers the original gives, with less work where a stage allows it.
// A first stage of curves (each channel alone) is remembered at the grid's input values: every
// node's inputs are such values, so the stage runs once per value and channel instead of once per
// node. A later set of curves that each give back their input (the power curve of exponent 1 that
// profiles carry as their identity, which the engine evaluates through pow()) passes its values
// over.
class EvaluatedPipeline {
  public:
    EvaluatedPipeline() = default;
    ~EvaluatedPipeline() {
        if (pipeline_ != nullptr) {
            cmsPipelineFree(pipeline_);
        }
    }
    EvaluatedPipeline(const EvaluatedPipeline&) = delete;
    EvaluatedPipeline& operator=(const EvaluatedPipeline&) = delete;

    /// The pipeline of `source`'s stages for the grid `axis`; null when it cannot be made.
    const cmsPipeline* make(const cmsPipeline* source, const std::vector<cmsUInt16Number>& axis);

  private:
    // Evaluates the curves `first` at the grid's input values; false when `first` is no set of
    // curves or the grid too long to number.
    bool remember(const cmsStage* first, const std::vector<cmsUInt16Number>& axis);
    static void lookUp(const cmsFloat32Number in[], cmsFloat32Number out[], const cmsStage* stage);

    std::vector<cmsUInt8Number> pointOf_ = std::vector<cmsUInt8Number>(kInputValues);
    std::vector<cmsFloat32Number> outputs_;  // by channel, then grid point
    std::size_t points_ = 0;
    cmsUInt32Number channels_ = 0;
    cmsPipeline* pipeline_ = nullptr;
};

bool givesBackItsInputs(const cmsStage* stage) {
    if (cmsStageType(stage) != cmsSigCurveSetElemType) {
        return false;
    }
    const auto* curves = static_cast<const _cmsStageToneCurvesData*>(cmsStageData(stage));
    for (cmsUInt32Number c = 0; c < curves->nCurves; ++c) {
        const cmsToneCurve* curve = curves->TheCurves[c];
        if (cmsGetToneCurveParametricType(curve) != kPowerCurve ||
            cmsGetToneCurveParams(curve)[0] != 1.0) {
            return false;
        }
    }
    return true;
}

void passOver(const cmsFloat32Number in[], cmsFloat32Number out[], const cmsStage* stage) {
    for (cmsUInt32Number c = 0; c < cmsStageInputChannels(stage); ++c) {
        out[c] = in[c] > kCurveDomainLow && in[c] <= kCurveDomainHigh ? in[c] : kCurveDomainLow;
    }
}

const cmsPipeline* EvaluatedPipeline::make(const cmsPipeline* source,
                                           const std::vector<cmsUInt16Number>& axis) {
    const cmsContext context = cmsGetPipelineContextID(source);
    pipeline_ = cmsPipelineAlloc(context, cmsPipelineInputChannels(source),
                                 cmsPipelineOutputChannels(source));
    if (pipeline_ == nullptr) {
        return nullptr;
    }
    const cmsStage* first = cmsPipelineGetPtrToFirstStage(source);
    for (const cmsStage* stage = first; stage != nullptr; stage = cmsStageNext(stage)) {
        const cmsUInt32Number channels = cmsStageInputChannels(stage);
        cmsStage* evaluated = nullptr;
        if (stage == first && remember(stage, axis)) {
            evaluated = _cmsStageAllocPlaceholder(context, cmsSigCurveSetElemType, channels,
                                                  channels, lookUp, nullptr, nullptr, this);
        } else if (givesBackItsInputs(stage)) {
            evaluated = _cmsStageAllocPlaceholder(context, cmsSigCurveSetElemType, channels,
                                                  channels, passOver, nullptr, nullptr, nullptr);
        } else {
            evaluated = cmsStageDup(const_cast<cmsStage*>(stage));
        }
        if (evaluated == nullptr || !cmsPipelineInsertStage(pipeline_, cmsAT_END, evaluated)) {
            freeStage(evaluated);
            return nullptr;
        }
    }
    return pipeline_;
}

bool EvaluatedPipeline::remember(const cmsStage* first, const std::vector<cmsUInt16Number>& axis) {
    if (cmsStageType(first) != cmsSigCurveSetElemType || axis.size() > kMostRememberedPoints) {
        return false;
    }
    channels_ = cmsStageInputChannels(first);
    points_ = axis.size();
    // The stage alone, evaluated as the pipeline evaluates it: from the 16-bit inputs scaled
    // into floating point.
    cmsPipeline* alone = cmsPipelineAlloc(cmsGetStageContextID(first), channels_, channels_);
    cmsStage* copy = cmsStageDup(const_cast<cmsStage*>(first));
    if (alone == nullptr || copy == nullptr || !cmsPipelineInsertStage(alone, cmsAT_END, copy)) {
        freeStage(copy);
        if (alone != nullptr) {
            cmsPipelineFree(alone);
        }
        return false;
    }
    outputs_.resize(channels_ * points_);
    cmsFloat32Number in[cmsMAXCHANNELS] = {};
    cmsFloat32Number out[cmsMAXCHANNELS] = {};
    for (std::size_t point = 0; point < points_; ++point) {
        pointOf_[axis[point]] = static_cast<cmsUInt8Number>(point);
        for (cmsUInt32Number c = 0; c < channels_; ++c) {
            in[c] = static_cast<cmsFloat32Number>(axis[point]) / kLargestInput;
        }
        cmsPipelineEvalFloat(in, out, alone);
        for (cmsUInt32Number c = 0; c < channels_; ++c) {
            outputs_[c * points_ + point] = out[c];
        }
    }
    cmsPipelineFree(alone);
    return true;
}

void EvaluatedPipeline::lookUp(const cmsFloat32Number in[], cmsFloat32Number out[],
                               const cmsStage* stage) {
    const auto* remembered = static_cast<const EvaluatedPipeline*>(cmsStageData(stage));
    for (cmsUInt32Number c = 0; c < remembered->channels_; ++c) {
        // The input is a grid value over 65535 in floating point: scaled back, it rounds to it.
        const auto value = static_cast<std::size_t>(in[c] * kLargestInput + kHalf);
        out[c] = remembered->outputs_[c * remembered->points_ + remembered->pointOf_[value]];
    }
}

// The tables sampled last, most recent first, each under the identity and flags it was sampled
// for. The row layouts are no part of it: the engine links the pipeline from the profiles, intents
// and flags alone, so that rows of another depth take the same table.
struct KeptTable {
    std::vector<std::byte> key;
    std::vector<cmsUInt16Number> entries;
};
std::mutex keptMutex;
std::list<KeptTable> keptTables;
std::atomic<std::size_t> sampledTables{0};

std::vector<std::byte> tableKey(std::span<const std::byte> identity, cmsUInt32Number flags) {
    std::vector<std::byte> key(identity.begin(), identity.end());
    const auto* bytes = reinterpret_cast<const std::byte*>(&flags);
    key.insert(key.end(), bytes, bytes + sizeof flags);
    return key;
}

// Copies the kept table of `key` into `entries`; false when none is kept.
bool takeKept(const std::vector<std::byte>& key, cmsUInt16Number* entries, std::size_t count) {
    const std::lock_guard lock(keptMutex);
    const auto found = std::find_if(
        keptTables.begin(), keptTables.end(),
        [&](const KeptTable& kept) { return kept.key == key && kept.entries.size() == count; });
    if (found == keptTables.end()) {
        return false;
    }
    std::copy(found->entries.begin(), found->entries.end(), entries);
    keptTables.splice(keptTables.begin(), keptTables, found);
    return true;
}

void keep(std::vector<std::byte> key, const cmsUInt16Number* entries, std::size_t count) {
    KeptTable made{std::move(key), std::vector<cmsUInt16Number>(entries, entries + count)};
    const std::lock_guard lock(keptMutex);
    keptTables.push_front(std::move(made));
    if (keptTables.size() > kKeptTables) {
        keptTables.pop_back();
    }
}

// Evaluates the pipeline at every node of the table.
void sampleNodes(const cmsPipeline* source, const Table& table, std::size_t nodes) {
    EvaluatedPipeline quicker;
    const cmsPipeline* made = quicker.make(source, table.axis);
    const cmsPipeline* evaluated = made != nullptr ? made : source;
    forEachRun(nodes, kLeastNodesPerThread, [&](std::size_t first, std::size_t last) {
        evaluateNodes(evaluated, table, first, last);
    });
    ++sampledTables;
}

bool hasNamedColours(const cmsPipeline* pipeline) {
    for (const cmsStage* stage = cmsPipelineGetPtrToFirstStage(pipeline); stage != nullptr;
         stage = cmsStageNext(stage)) {
        if (cmsStageType(stage) == cmsSigNamedColorElemType) {
            return true;
        }
    }
    return false;
}

bool takes(const cmsPipeline* pipeline, cmsUInt32Number inputFormat, cmsUInt32Number outputFormat,
           cmsUInt32Number flags) {
    return request.armed && !request.taken && flags == request.flags && T_FLOAT(inputFormat) == 0 &&
           T_FLOAT(outputFormat) == 0 &&
           _cmsICCcolorSpace(static_cast<int>(T_COLORSPACE(inputFormat))) != 0 &&
           _cmsICCcolorSpace(static_cast<int>(T_COLORSPACE(outputFormat))) != 0 &&
           cmsPipelineInputChannels(pipeline) != 0 && cmsPipelineOutputChannels(pipeline) != 0 &&
           cmsPipelineStageCount(pipeline) != 0 && !hasNamedColours(pipeline);
}

// Replaces the pipeline by a table of its values at the flags' grid points.
cmsBool sampleOnThreads(cmsPipeline** lut, cmsUInt32Number /*intent*/, cmsUInt32Number* inputFormat,
                        cmsUInt32Number* outputFormat, cmsUInt32Number* flags) {
    cmsPipeline* source = *lut;
    if (!takes(source, *inputFormat, *outputFormat, *flags)) {
        return FALSE;
    }
    const cmsContext context = cmsGetPipelineContextID(source);
    Table table;
    table.inputs = cmsPipelineInputChannels(source);
    table.outputs = cmsPipelineOutputChannels(source);
    cmsStage* stage =
        cmsStageAllocCLut16bit(context, gridPointsOf(*flags), table.inputs, table.outputs, nullptr);
    if (stage == nullptr) {
        return FALSE;
    }
    const auto* data = static_cast<const _cmsStageCLutData*>(cmsStageData(stage));
    table.entries = data->Tab.T;
    cmsPipeline* sampled = nullptr;
    try {
        if (table.entries != nullptr && axisValues(context, gridPointsOf(*flags), table.axis)) {
            std::vector<std::byte> key;
            if (!request.identity.empty()) {
                key = tableKey(request.identity, *flags);
            }
            if (key.empty() || !takeKept(key, table.entries, data->nEntries)) {
                sampleNodes(source, table, data->nEntries / table.outputs);
                if (!key.empty()) {
                    keep(std::move(key), table.entries, data->nEntries);
                }
            }
            sampled = cmsPipelineAlloc(context, table.inputs, table.outputs);
        }
    } catch (...) {
        sampled = nullptr;
    }
    if (sampled == nullptr || !cmsPipelineInsertStage(sampled, cmsAT_END, stage)) {
        cmsStageFree(stage);
        if (sampled != nullptr) {
            cmsPipelineFree(sampled);
        }
        return FALSE;
    }
    _cmsPipelineSetOptimizationParameters(
        sampled, reinterpret_cast<_cmsPipelineEval16Fn>(data->Params->Interpolation.Lerp16),
        data->Params, nullptr, nullptr);
    cmsPipelineFree(source);
    *lut = sampled;
    request.taken = true;
    return TRUE;
}

cmsContext threadedContext() {
    static cmsPluginOptimization plugin = {
        {cmsPluginMagicNumber, LCMS_VERSION, cmsPluginOptimizationSig, nullptr}, sampleOnThreads};
    static const cmsContext context = cmsCreateContext(&plugin, nullptr);
    return context;
}

// Arms the plug-in for the transform made on this thread while it lives.
class Armed {
  public:
    Armed(cmsUInt32Number flags, std::span<const std::byte> identity) {
        request = {flags, true, false, identity};
    }
    ~Armed() { request = {}; }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
    bool taken() const { return request.taken; }
};

}  // namespace

void* makeWithThreadedSampling(const EngineMaker& make, std::uint32_t flags) {
    return makeWithThreadedSampling(make, flags, {});
}

std::size_t sampledTableCount() {
    return sampledTables;
}

void* makeWithThreadedSampling(const EngineMaker& make, std::uint32_t flags,
                               std::span<const std::byte> identity) {
    const cmsUInt32Number threadedFlags = flags & ~cmsFLAGS_FORCE_CLUT;
    const bool fits =
        (flags & cmsFLAGS_FORCE_CLUT) != 0 && gridPointsOf(flags) != 0 &&
        (flags & cmsFLAGS_NOWHITEONWHITEFIXUP) != 0 &&
        (flags & (cmsFLAGS_CLUT_PRE_LINEARIZATION | cmsFLAGS_CLUT_POST_LINEARIZATION)) == 0;
    const cmsContext context = fits ? threadedContext() : nullptr;
    if (context != nullptr) {
        const Armed armed(threadedFlags, identity);
        void* made = make(context, threadedFlags);
        if (made == nullptr || armed.taken()) {
            return made;
        }
        // The engine optimised it its own way: made again as asked.
        cmsDeleteTransform(made);
    }
    return make(nullptr, flags);
}

}  // namespace color
