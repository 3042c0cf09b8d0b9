/*
 * Makes ICC profiles on disk with Little CMS and asks the transicc command-line tool for reference
 * colours to compare with. Each writer builds or opens a profile handle, gives it a description
 * and passes it to save, which also closes it. The CMYK writer first fills two lookup tables from
 * one pair of sRGB and Lab transforms, which must live until both tables are sampled. The transicc
 * half passes pixels and results through text files in a temporary folder. A failed check throws,
 * while a failed tool run yields an empty result.
 */
#include "test_profiles.h"

#include <lcms2.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace color_test {
namespace {

// Node counts grow with the number of inputs: four inks at 17 steps make 83521 nodes, while three
// Lab channels at 33 steps make only 35937, so the reverse table can afford the finer grid.
constexpr int kForwardGrid = 17;
constexpr int kReverseGrid = 33;
constexpr double kMaxPercent = 100.0;
constexpr double kMax8 = 255.0;
constexpr double kMax16 = 65535.0;

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Writing the tag stores a copy, so the text is freed here. A description already in the profile
// is replaced, which writeRenamedCopy relies on.
void describe(cmsHPROFILE profile, const std::string& description) {
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
}

// Takes over the handle: it is closed before the result is checked, so a failed save does not leak
// it. Callers must not use the profile afterwards.
void save(cmsHPROFILE profile, const std::filesystem::path& file) {
    const bool saved = cmsSaveProfileToFile(profile, file.c_str()) != 0;
    cmsCloseProfile(profile);
    check(saved, "profile not saved");
}

// Transforms between sRGB and Lab in doubles, shared by the two samplers.
struct InkModel {
    // Both transforms work on three doubles a pixel, which lets the samplers pass a double[3] and
    // a cmsCIELab directly.
    cmsHTRANSFORM toLab;
    cmsHTRANSFORM fromLab;
};

// Runs once for each table node. Each ink darkens its own channel and black darkens all three:
// full cyan without black gives RGB 0, 1, 1. Returning TRUE keeps the sampling going.
int sampleCmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    const auto* model = static_cast<const InkModel*>(cargo);
    const double k = in[3] / kMax16;
    const double rgb[3] = {(1 - in[0] / kMax16) * (1 - k), (1 - in[1] / kMax16) * (1 - k),
                           (1 - in[2] / kMax16) * (1 - k)};
    cmsCIELab lab;
    cmsDoTransform(model->toLab, rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

int sampleLabToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    const auto* model = static_cast<const InkModel*>(cargo);
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    double rgb[3];
    cmsDoTransform(model->fromLab, &lab, rgb, 1);
    double cmy[3];
    for (int i = 0; i < 3; ++i) {
        // The Lab grid reaches beyond sRGB, so channels outside 0 to 1 are clipped before they
        // become ink.
        cmy[i] = 1 - std::clamp(rgb[i], 0.0, 1.0);
    }
    // Half of the ink common to all three goes to black. RGB 0.2, 0.4, 0.6 gives CMY 0.8, 0.6, 0.4
    // and k 0.2, then inks 0.75, 0.5, 0.25; sampleCmykToLab turns these back into the same RGB.
    const double k = std::min({cmy[0], cmy[1], cmy[2]}) * 0.5;
    for (int i = 0; i < 3; ++i) {
        const double ink = k < 1 ? (cmy[i] - k) / (1 - k) : 0;
        // Adding 0.5 before the cast rounds to nearest; full ink gives 65535.5, which truncates to
        // 65535 and still fits.
        out[i] = static_cast<cmsUInt16Number>(std::clamp(ink, 0.0, 1.0) * kMax16 + 0.5);
    }
    out[3] = static_cast<cmsUInt16Number>(k * kMax16 + 0.5);
    return TRUE;
}

// Puts the table between two sets of identity curves, which is what null curves mean, a layout
// that table tags can store. The model is used only during this call. The pipeline owns its
// stages, and the caller frees the pipeline.
cmsPipeline* sampledPipeline(int inputs, int outputs, int grid, cmsSAMPLER16 sampler,
                             InkModel* model) {
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, inputs, outputs);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, grid, inputs, outputs, nullptr);
    check(cmsStageSampleCLut16bit(table, sampler, model, 0) != 0, "table not sampled");
    cmsPipelineInsertStage(pipeline, cmsAT_BEGIN,
                           cmsStageAllocToneCurves(nullptr, inputs, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, outputs, nullptr));
    return pipeline;
}

}  // namespace

void writeGreyProfile(const std::filesystem::path& file, const std::string& description) {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    describe(profile, description);
    save(profile, file);
}

void writeRgbPrinterProfile(const std::filesystem::path& file, const std::string& description) {
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 5000);
    const cmsCIExyYTRIPLE primaries = {
        {0.7347, 0.2653, 1.0}, {0.1152, 0.8264, 1.0}, {0.1566, 0.0177, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    // One curve serves all three channels, so it is freed once, after the profile has stored its
    // own copies.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    // Little CMS creates RGB profiles as display profiles; the class is changed so that this one
    // reports itself as a printer.
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    describe(profile, description);
    save(profile, file);
}

void writeRenamedCopy(const std::filesystem::path& from, const std::filesystem::path& file,
                      const std::string& description) {
    // The source stays open while the copy is saved, so the two paths must name different files.
    cmsHPROFILE profile = cmsOpenProfileFromFile(from.c_str(), "r");
    check(profile != nullptr, "profile not opened");
    describe(profile, description);
    save(profile, file);
}

void writeTablelessPrinterProfile(const std::filesystem::path& file,
                                  const std::string& description) {
    // Gets a header and a description but neither curves nor tables, so it opens as an RGB printer
    // profile with nothing to convert colours by.
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigLabData);
    describe(profile, description);
    save(profile, file);
}

void writeCmykPrinterProfile(const std::filesystem::path& file, const std::string& description) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    InkModel model{
        cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0),
        cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0)};
    // A transform keeps what it needs, so both profiles can be closed as soon as the transforms
    // exist.
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);

    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline* forward = sampledPipeline(4, 3, kForwardGrid, sampleCmykToLab, &model);
    cmsPipeline* reverse = sampledPipeline(3, 4, kReverseGrid, sampleLabToCmyk, &model);
    // Only the first table slot is filled in each direction; Little CMS falls back to it for the
    // other intents.
    cmsWriteTag(profile, cmsSigAToB0Tag, forward);
    cmsWriteTag(profile, cmsSigBToA0Tag, reverse);
    cmsPipelineFree(forward);
    cmsPipelineFree(reverse);
    cmsDeleteTransform(model.toLab);
    cmsDeleteTransform(model.fromLab);
    describe(profile, description);
    save(profile, file);
}

std::vector<double> transiccResults(const Oracle& oracle, const std::vector<int>& pixels,
                                    int inputSamples, int outputSamples) {
    // The vector of doubles selects the other overload, so this does not call itself.
    return transiccResults(oracle, std::vector<double>(pixels.begin(), pixels.end()), inputSamples,
                           outputSamples);
}

std::vector<double> transiccResults(const Oracle& oracle, const std::vector<double>& pixels,
                                    int inputSamples, int outputSamples) {
    // Four samples mean CMYK, which transicc handles in percent while callers use 0 to 255: 51
    // goes in as 20, and a result of 20 comes back as 51. Other pixels pass unscaled.
    const double inputScale = inputSamples == 4 ? kMaxPercent / kMax8 : 1.0;
    const double outputScale = outputSamples == 4 ? kMax8 / kMaxPercent : 1.0;
    // A writable array, because mkdtemp puts the folder's real name over the X characters.
    char folder[] = "/tmp/transicc.XXXXXX";
    check(::mkdtemp(folder) != nullptr, "no temporary folder");
    const std::filesystem::path in = std::filesystem::path(folder) / "in.txt";
    const std::filesystem::path out = std::filesystem::path(folder) / "out.txt";
    {
        // The enclosing block closes the stream, so the input is on disk before the command reads
        // it.
        std::ofstream values(in);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            values << pixels[i] * inputScale << ((i + 1) % inputSamples == 0 ? '\n' : ' ');
        }
    }
    std::ostringstream command;
    // Bounded mode clips out-of-gamut results as an integer transform does; it would also clip
    // CMYK percentages to 0 ... 1, so CMYK results stay unbounded.
    command << "transicc -n " << (outputSamples == 4 ? "" : "-s ") << "-t" << oracle.intent
            << " -i'" << oracle.input.string() << "' -o'" << oracle.output.string() << "'";
    if (oracle.proof) {
        command << " -p'" << oracle.proof->string() << "' -m" << oracle.proofIntent;
    }
    command << " < '" << in.string() << "' > '" << out.string() << "' 2>/dev/null";
    std::vector<double> results;
    // When the command fails, the results stay empty for the caller to notice, and the folder is
    // still removed.
    if (std::system(command.str().c_str()) == 0) {
        std::ifstream values(out);
        for (double value = 0; values >> value;) {
            results.push_back(value * outputScale);
        }
    }
    std::filesystem::remove_all(folder);
    return results;
}

}  // namespace color_test
