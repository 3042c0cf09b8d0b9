// The threaded table sampling: an optimisation plug-in of an engine context of its own that does
// what the engine's resampling does for a table forced by the flags (the pipeline evaluated at
// every node, the table's own interpolation as the transform's evaluator), with the nodes shared
// out between threads.
#include "color/threaded_sampling.h"

#include <lcms2_plugin.h>

#include <algorithm>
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

// The nodes' inputs in the table's order, and the pipeline's results at them.
struct Nodes {
    cmsUInt32Number inputs = 0;
    cmsUInt32Number outputs = 0;
    std::vector<cmsUInt16Number> in;
    std::vector<cmsUInt16Number> out;
    std::size_t stored = 0;
};

cmsInt32Number recordNode(const cmsUInt16Number in[], cmsUInt16Number /*out*/[], void* cargo) {
    Nodes& nodes = *static_cast<Nodes*>(cargo);
    nodes.in.insert(nodes.in.end(), in, in + nodes.inputs);
    return TRUE;
}

cmsInt32Number storeNode(const cmsUInt16Number /*in*/[], cmsUInt16Number out[], void* cargo) {
    Nodes& nodes = *static_cast<Nodes*>(cargo);
    std::copy_n(nodes.out.begin() + static_cast<std::ptrdiff_t>(nodes.stored * nodes.outputs),
                nodes.outputs, out);
    ++nodes.stored;
    return TRUE;
}

// The engine's sampler evaluates the pipeline in floating point from the node's 16-bit inputs
// and rounds the results to 16 bits, as the pipeline's own 16-bit evaluation does.
void evaluateNode(const cmsPipeline* pipeline, const Nodes& nodes, std::size_t node,
                  cmsUInt16Number* out) {
    cmsPipelineEval16(nodes.in.data() + node * nodes.inputs, out, pipeline);
}

// Evaluates every node, the nodes shared out in runs between threads.
void evaluateNodes(const cmsPipeline* pipeline, Nodes& nodes) {
    nodes.out.assign(nodes.in.size() / nodes.inputs * nodes.outputs, 0);
    forEachRun(nodes.in.size() / nodes.inputs, kLeastNodesPerThread,
               [&](std::size_t first, std::size_t last) {
                   for (std::size_t node = first; node < last; ++node) {
                       evaluateNode(pipeline, nodes, node, nodes.out.data() + node * nodes.outputs);
                   }
               });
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
    Nodes nodes;
    nodes.inputs = cmsPipelineInputChannels(source);
    nodes.outputs = cmsPipelineOutputChannels(source);
    cmsStage* table =
        cmsStageAllocCLut16bit(context, gridPointsOf(*flags), nodes.inputs, nodes.outputs, nullptr);
    if (table == nullptr) {
        return FALSE;
    }
    const auto* data = static_cast<const _cmsStageCLutData*>(cmsStageData(table));
    cmsPipeline* sampled = nullptr;
    try {
        // Reserved first, as the engine's sampling calls back into code that may not throw.
        nodes.in.reserve(data->nEntries / nodes.outputs * nodes.inputs);
        if (cmsStageSampleCLut16bit(table, recordNode, &nodes, SAMPLER_INSPECT)) {
            evaluateNodes(source, nodes);
            sampled = cmsStageSampleCLut16bit(table, storeNode, &nodes, 0)
                          ? cmsPipelineAlloc(context, nodes.inputs, nodes.outputs)
                          : nullptr;
        }
    } catch (...) {
        sampled = nullptr;
    }
    if (sampled == nullptr || !cmsPipelineInsertStage(sampled, cmsAT_END, table)) {
        cmsStageFree(table);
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
