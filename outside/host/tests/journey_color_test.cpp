// A user's journey through the print dialog's colour tab, on the offscreen platform: the user
// types a brightness of +10, opens the tone curves, chooses the red channel, clicks the middle of
// its curve and types 160 as that point's output, confirms, and presses Print.
//
// The settings the dialog saves hold both adjustments, and the page the printer received matches
// an independent rendering of the image with them: the red channel through a natural cubic spline
// over (0, 0), (128, 160), (255, 255) on the print core's 4096-step scale, then every channel
// through the colour framework's brightness curve x^(2^(-b/60)), then lcms2's perceptual transform
// from sRGB into the medium's printer profile, evaluated exactly; within the whole-print test's
// tolerance of 40 dB.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exact_matching.h"
#include "image_file.h"
#include "journey_support.h"
#include "settings/ui_setting.h"

namespace {

using journey::kAdjustRange;
using journey::kColourTab;
using journey::kImageEditorFlag;
using journey::kLargest16;
using journey::kMainWindow;
using journey::kModel;

constexpr char kToneCurveWindow[] = "PLToneCurve";

// The user's choices, as the string table names them.
constexpr char kRedChannel[] = "MENU_CHANNEL_RED";
constexpr int kBrightness = 10;
constexpr int kMiddleInput = 128;
constexpr int kMiddleOutput = 160;
constexpr int kLargest8 = 255;

constexpr char kBrightnessField[] = "color_BrightnessEText";

// The tone-curve view: a curve value stands 2 points above the view point's, and the widget's
// rows run downward.
constexpr int kCurveViewOffset = 2;

// The colour framework's brightness: the exponent halves or doubles at the full amount.
constexpr double kBrightnessOctaves = 0.5;
// The print core's tone-curve scale: 0 ... 255 onto 4096 steps, outputs onto 16 bits.
constexpr double kCurveLast = 4095;
constexpr double kOutputPer8 = 257;

constexpr double kMinimumPsnr = 40;

/// The curve view's widget position of the curve values (x, y).
QPoint curvePoint(const QWidget* view, int x, int y) {
    return {x + kCurveViewOffset, view->height() - 1 - (y + kCurveViewOffset)};
}

/// Clicks the curve view of the tone-curve dialog at the curve values (x, y).
journey::ScriptedUser::Step clickOnCurve(int x, int y) {
    const auto view = [] {
        QWidget* window = journey::shownWindow(kToneCurveWindow);
        return window != nullptr && journey::onTop(window)
                   ? window->findChild<QWidget*>("toneCurveView")
                   : nullptr;
    };
    return {"the tone curve view", [=] { return view() != nullptr; },
            [=] { journey::clickLater(view(), curvePoint(view(), x, y)); }};
}

/// A natural cubic spline through points with ascending x.
class NaturalSpline {
  public:
    NaturalSpline(std::vector<double> x, std::vector<double> y)
        : x_(std::move(x)), y_(std::move(y)), m_(x_.size(), 0.0) {
        // The second derivatives, zero at both ends: a tridiagonal system solved by elimination.
        // Without an inner point they all stay zero, and the back substitution's first index,
        // n - 2, would wrap.
        const std::size_t n = x_.size();
        if (n < 3) {
            return;
        }
        std::vector<double> diagonal(n, 1.0), right(n, 0.0), upper(n, 0.0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double h0 = x_[i] - x_[i - 1];
            const double h1 = x_[i + 1] - x_[i];
            const double lower = h0 / diagonal[i - 1];
            diagonal[i] = 2 * (h0 + h1) - lower * upper[i - 1];
            upper[i] = h1;
            right[i] =
                6 * ((y_[i + 1] - y_[i]) / h1 - (y_[i] - y_[i - 1]) / h0) - lower * right[i - 1];
        }
        for (std::size_t i = n - 2; i >= 1; --i) {
            m_[i] = (right[i] - upper[i] * m_[i + 1]) / diagonal[i];
        }
    }
    double operator()(double at) const {
        std::size_t i = 0;
        while (i + 2 < x_.size() && at > x_[i + 1]) {
            ++i;
        }
        const double h = x_[i + 1] - x_[i];
        const double a = (x_[i + 1] - at) / h;
        const double b = (at - x_[i]) / h;
        return a * y_[i] + b * y_[i + 1] +
               ((a * a * a - a) * m_[i] + (b * b * b - b) * m_[i + 1]) * h * h / 6;
    }

  private:
    std::vector<double> x_, y_, m_;
};

/// The red channel's curve from 0 ... 1 onto 0 ... 1, as the print core's table holds it: the
/// points' inputs at x * 16 + x / 16 of 4096 steps, their outputs at y * 257 of 16 bits.
double redCurve(double value) {
    const auto scaled = [](int x) { return static_cast<double>(x * 16 + x / 16); };
    static const NaturalSpline spline({0, scaled(kMiddleInput), scaled(kLargest8)},
                                      {0, kMiddleOutput * kOutputPer8, kLargest8 * kOutputPer8});
    return std::clamp(spline(value * kCurveLast), 0.0, kLargest16) / kLargest16;
}

double brightened(double value) {
    return std::pow(std::clamp(value, 0.0, 1.0),
                    std::exp2(-kBrightness / kAdjustRange * kBrightnessOctaves));
}

/// The image, with the adjustments when `adjusted`, matched into the printer profile, 8 bits a
/// sample.
std::vector<std::uint8_t> rendering(const host::Image& image,
                                    const std::filesystem::path& printerProfile, bool adjusted,
                                    std::string* error) {
    const journey::ExactTransform transform =
        journey::exactSrgbMatching(printerProfile, TYPE_RGB_8);
    if (transform == nullptr) {
        *error = "no transform into " + printerProfile.string();
        return {};
    }
    const std::size_t pixels = std::size_t{image.width} * image.height;
    std::vector<double> samples(pixels * 3);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double value = image.samples[i] / kLargest16;
        const bool red = i % 3 == 0;
        samples[i] = !adjusted ? value : brightened(red ? redCurve(value) : value);
    }
    std::vector<std::uint8_t> matched(pixels * 3);
    cmsDoTransform(transform.get(), samples.data(), matched.data(),
                   static_cast<cmsUInt32Number>(pixels));
    return matched;
}

/// The PSNR of the page's image area against the rendering, the page holding the image at a
/// whole number of dots per pixel.
double psnr(const streamdecoder::PageImage& page, const host::Image& image,
            const std::vector<std::uint8_t>& rendered) {
    const std::uint32_t dots = std::max<std::uint32_t>(1, page.height / image.height);
    double squares = 0;
    std::size_t samples = 0;
    for (std::uint32_t y = 0; y < image.height * dots && y < page.height; ++y) {
        for (std::uint32_t x = 0; x < image.width * dots && x < page.width; ++x) {
            const std::size_t printed = (std::size_t{y} * page.width + x) * 3;
            const std::size_t expected = (std::size_t{y / dots} * image.width + x / dots) * 3;
            for (std::size_t c = 0; c < 3; ++c) {
                const double difference =
                    static_cast<double>(page.rgb[printed + c]) - rendered[expected + c];
                squares += difference * difference;
                ++samples;
            }
        }
    }
    const double mse = squares / static_cast<double>(samples);
    return mse == 0 ? INFINITY : 10 * std::log10(kLargest8 * kLargest8 / mse);
}

using JourneyColour = journey::JourneyTest;

TEST_F(JourneyColour, ABrighterPrintWithARedToneCurveMatchesAnIndependentRendering) {
    std::string error;
    const std::optional<host::Image> image = host::readImage(machine_.image(), &error);
    ASSERT_TRUE(image.has_value()) << error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;

    std::vector<journey::ScriptedUser::Step> steps = {
        journey::showTab(kMainWindow, text(kColourTab), kBrightnessField),
        journey::typeInto(kMainWindow, kBrightnessField, std::to_string(kBrightness)),
        journey::pressShown(kMainWindow, "toneCurveButton")};
    journey::append(steps, journey::chooseFromPopUp(kToneCurveWindow, "channelPopup",
                                                    {journey::titled(text(kRedChannel))}));
    journey::append(
        steps, {clickOnCurve(kMiddleInput, kMiddleInput),
                journey::typeInto(kToneCurveWindow, "outputEText", std::to_string(kMiddleOutput)),
                journey::press(kToneCurveWindow, "okButton"), journey::pressPrint(),
                journey::closeAfter(machine_.printer(), 1), journey::confirmClose()});

    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Print, std::move(steps));
    EXPECT_EQ(run.error, "");
    ASSERT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();

    // What the dialog saved: the brightness and the red curve, the other curves as they were.
    const UISavePtr saved(LoadUISetting(kImageEditorFlag, kModel));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Brightness, kBrightness);
    ASSERT_EQ(saved->Curves_R_PointNum, 3);
    EXPECT_EQ((std::array{saved->Curves_R_X[0], saved->Curves_R_X[1], saved->Curves_R_X[2]}),
              (std::array{0, kMiddleInput, kLargest8}));
    EXPECT_EQ((std::array{saved->Curves_R_Y[0], saved->Curves_R_Y[1], saved->Curves_R_Y[2]}),
              (std::array{0, kMiddleOutput, kLargest8}));
    for (const std::int32_t count :
         {saved->Curves_RGB_PointNum, saved->Curves_G_PointNum, saved->Curves_B_PointNum}) {
        EXPECT_EQ(count, 2);
    }

    // The medium's printer profile, as the print core finds it for the saved settings.
    const std::string profileName = journey::savedPrinterProfile(machine_, *shell, &error);
    ASSERT_FALSE(profileName.empty()) << error;
    const std::filesystem::path profile =
        std::filesystem::path(JOURNEY_PRINTER_PROFILES) / profileName;

    const streamdecoder::PageImage page = journey::receivedPage(machine_.printer(), 0, &error);
    ASSERT_FALSE(page.rgb.empty()) << error;
    ASSERT_GE(page.height, image->height);
    ASSERT_GE(page.width, image->width * (page.height / image->height));
    const std::vector<std::uint8_t> rendered = rendering(*image, profile, true, &error);
    ASSERT_FALSE(rendered.empty()) << error;
    EXPECT_GE(psnr(page, *image, rendered), kMinimumPsnr);
    // The adjustments count: without them the rendering is farther from the page.
    const std::vector<std::uint8_t> plain = rendering(*image, profile, false, &error);
    ASSERT_FALSE(plain.empty()) << error;
    EXPECT_LT(psnr(page, *image, plain), kMinimumPsnr);
}

}  // namespace
