// The threaded table sampling: an optimisation plug-in of an engine context of its own that does
// what the engine's resampling does for a table forced by the flags (the pipeline evaluated at
// every node, the table's own interpolation as the transform's evaluator), with the nodes shared
// out between threads.
#include "color/threaded_sampling.h"

#include <lcms2_plugin.h>

#include <vector>

#include "color/thread_runs.h"

namespace color {
namespace {

// Below this many nodes a thread of its own does not pay for its start.
constexpr std::size_t kLeastNodesPerThread = 4096;

cmsUInt32Number gridPointsOf(cmsUInt32Number flags) {
    return (flags >> 16) & 0xFF;
}

// The flags the transform being made on this thread hands to the optimisation: only that
// pipeline is sampled here, never one of a transform the engine makes on the way.
struct Request {
    cmsUInt32Number flags = 0;
    bool armed = false;
    bool taken = false;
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
            forEachRun(data->nEntries / table.outputs, kLeastNodesPerThread,
                       [&](std::size_t first, std::size_t last) {
                           evaluateNodes(source, table, first, last);
                       });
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
    explicit Armed(cmsUInt32Number flags) { request = {flags, true, false}; }
    ~Armed() { request = {}; }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
    bool taken() const { return request.taken; }
};

}  // namespace

void* makeWithThreadedSampling(const EngineMaker& make, std::uint32_t flags) {
    const cmsUInt32Number threadedFlags = flags & ~cmsFLAGS_FORCE_CLUT;
    const bool fits =
        (flags & cmsFLAGS_FORCE_CLUT) != 0 && gridPointsOf(flags) != 0 &&
        (flags & cmsFLAGS_NOWHITEONWHITEFIXUP) != 0 &&
        (flags & (cmsFLAGS_CLUT_PRE_LINEARIZATION | cmsFLAGS_CLUT_POST_LINEARIZATION)) == 0;
    const cmsContext context = fits ? threadedContext() : nullptr;
    if (context != nullptr) {
        const Armed armed(threadedFlags);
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
