// A user's journey to the test-pattern print, on the offscreen platform: from the colour tab the
// user opens the test-pattern dialog, chooses cyan across and magenta down, 5 × 3 cells, ticks
// the apply box, clicks the centre-right cell of the preview (cyan +10), confirms the move of the
// reference cell, prints and closes the dialog.
//
// The image is one even colour, so that every printed cell is one colour: the page the printer
// received holds 15 cells whose colours are those of the colour framework's balance formula
// (red and green shifted in their middle tones by value / 30 × 0.10 × 4x(1 - x), the ink being
// the negated value) for the cell's cyan-red and magenta-green values, matched by lcms2 from
// sRGB into the medium's printer profile. The colour tab then
// shows the clicked cell's values, and the dialog saves them.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exact_matching.h"
#include "journey_support.h"
#include "qt/packed_rgb.h"
#include "settings/ui_setting.h"

namespace {

using journey::kAdjustRange;
using journey::kColourTab;
using journey::kImageEditorFlag;
using journey::kLargest16;
using journey::kMainWindow;
using journey::kModel;

constexpr char kCyan[] = "MENU_PATTERNADJUST_CYAN";
constexpr char kMagenta[] = "MENU_PATTERNADJUST_MAGENTA";
constexpr char kCyanField[] = "color_CyanEText";
constexpr char kMagentaField[] = "color_MagentaEText";

constexpr char kPatternWindow[] = "PLPatternUI";
constexpr char kCenterCheckWindow[] = "PLPatternCenterCheck";
constexpr char kPatternView[] = "patternView";
constexpr char kProcessingText[] = "processingText";

// The sheet: 5 columns of cyan, 3 rows of magenta, both at the dialog's interval of 5 around the
// reference cell, which the user moves to the centre-right cell (+10 cyan, 0 magenta).
constexpr int kColumns = 5;
constexpr int kRows = 3;
constexpr int kInterval = 5;
constexpr int kClickedColumn = 4;
constexpr int kClickedRow = 1;
constexpr int kClickedCyan = (kClickedColumn - kColumns / 2) * kInterval;
constexpr int kClickedMagenta = (kClickedRow - kRows / 2) * kInterval;

// The image: one even, clearly coloured sRGB colour, 16 bits a sample.
constexpr std::array<double, 3> kImageColour = {0.30, 0.60, 0.45};
constexpr std::uint32_t kImageWidth = 600;
constexpr std::uint32_t kImageHeight = 400;
constexpr double kImagePpi = 300;

// A pixel belongs to a cell when its channels differ this much: paper, texts and the preview's
// backdrop are neutral.
constexpr int kCellChroma = 24;
// A column or row is part of the cells when it holds at least this share of the fullest one.
constexpr double kCellLineShare = 0.5;
// The user's turns (20 ms each) the dialog stays idle before the preview counts as made.
constexpr int kSettledTurns = 3;
// How far a preview cell's proportions may differ from the image's (its edges are whole points).
constexpr double kAspectTolerance = 0.15;
// The part of a cell whose colour is taken: its middle, above the captions at its foot.
constexpr double kSampleLeft = 0.25, kSampleRight = 0.75, kSampleTop = 0.15, kSampleBottom = 0.55;

// The colour framework's balance: the middle-tone change of one channel at full amount.
constexpr double kBalanceReach = 0.10;
// How far a printed cell's mean may lie from the formula's colour, in 8-bit steps: less than a
// step of 5 from one cell to the next makes in the printer's red and green (about one step).
constexpr double kColourTolerance = 1;

struct CellRect {
    int x, y, width, height;
};

/// Pixels as rows of 8-bit RGB.
struct RgbPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    bool inCell(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return *std::max_element(p, p + 3) - *std::min_element(p, p + 3) >= kCellChroma;
    }
};

/// The runs of positions whose count reaches the share of the largest count.
std::vector<std::pair<int, int>> fullRuns(const std::vector<int>& counts) {
    const int largest = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    std::vector<std::pair<int, int>> runs;  // first, past the last
    for (int i = 0; i < static_cast<int>(counts.size()) && largest > 0; ++i) {
        if (counts[i] < largest * kCellLineShare) {
            continue;
        }
        if (!runs.empty() && runs.back().second == i) {
            runs.back().second = i + 1;
        } else {
            runs.emplace_back(i, i + 1);
        }
    }
    return runs;
}

/// `parts` runs: the runs themselves, or one run cut into equal parts (cells without space).
std::vector<std::pair<int, int>> cellSpans(const std::vector<std::pair<int, int>>& runs,
                                           int parts) {
    if (static_cast<int>(runs.size()) == parts) {
        return runs;
    }
    if (runs.size() != 1) {
        return {};
    }
    std::vector<std::pair<int, int>> spans;
    const double step = static_cast<double>(runs[0].second - runs[0].first) / parts;
    for (int i = 0; i < parts; ++i) {
        spans.emplace_back(runs[0].first + static_cast<int>(i * step),
                           runs[0].first + static_cast<int>((i + 1) * step));
    }
    return spans;
}

/// The cells of a `columns` × `rows` grid of coloured cells, row by row from the top left; empty
/// when the pixels show no such grid.
std::vector<CellRect> locateCells(const RgbPixels& pixels, int columns, int rows) {
    std::vector<int> perColumn(pixels.width, 0);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            perColumn[x] += pixels.inCell(x, y) ? 1 : 0;
        }
    }
    const auto xSpans = cellSpans(fullRuns(perColumn), columns);
    if (xSpans.empty()) {
        return {};
    }
    std::vector<int> perRow(pixels.height, 0);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = xSpans.front().first; x < xSpans.back().second; ++x) {
            perRow[y] += pixels.inCell(x, y) ? 1 : 0;
        }
    }
    const auto ySpans = cellSpans(fullRuns(perRow), rows);
    if (ySpans.empty()) {
        return {};
    }
    std::vector<CellRect> cells;
    for (const auto& [top, bottom] : ySpans) {
        for (const auto& [left, right] : xSpans) {
            cells.push_back({left, top, right - left, bottom - top});
        }
    }
    return cells;
}

/// The mean colour of the cell's coloured pixels in the middle of the cell.
std::array<double, 3> meanColour(const RgbPixels& pixels, const CellRect& cell) {
    std::array<double, 3> sum{};
    std::size_t count = 0;
    for (int y = cell.y + static_cast<int>(cell.height * kSampleTop);
         y < cell.y + static_cast<int>(cell.height * kSampleBottom); ++y) {
        for (int x = cell.x + static_cast<int>(cell.width * kSampleLeft);
             x < cell.x + static_cast<int>(cell.width * kSampleRight); ++x) {
            if (!pixels.inCell(x, y)) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                sum[c] += pixels.at(x, y)[c];
            }
            ++count;
        }
    }
    for (double& channel : sum) {
        channel /= std::max<std::size_t>(count, 1);
    }
    return sum;
}

/// What the preview view shows now.
RgbPixels previewPixels() {
    RgbPixels pixels;
    QWidget* window = journey::shownWindow(kPatternWindow);
    QWidget* view = window != nullptr ? window->findChild<QWidget*>(kPatternView) : nullptr;
    if (view == nullptr || !view->isVisible()) {
        return pixels;
    }
    const QImage image = view->grab().toImage();
    pixels.width = image.width();
    pixels.height = image.height();
    pixels.rgb = qttest::packedRgb(image);
    return pixels;
}

/// Whether the dialog is on top and makes no images.
bool patternDialogIdle() {
    QWidget* window = journey::shownWindow(kPatternWindow);
    if (window == nullptr || !journey::onTop(window)) {
        return false;
    }
    const QWidget* processing = window->findChild<QWidget*>(kProcessingText);
    return processing == nullptr || !processing->isVisible();
}

/// Whether every cell has the image's proportions: a grid of other counts, cut into the chosen
/// counts, has not.
bool imageShaped(const std::vector<CellRect>& cells) {
    constexpr double kImageAspect = static_cast<double>(kImageWidth) / kImageHeight;
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const CellRect& cell) {
        const double aspect = static_cast<double>(cell.width) / std::max(cell.height, 1);
        return std::abs(aspect / kImageAspect - 1) <= kAspectTolerance;
    });
}

/// Clicks the middle of the preview's cell at `column` and `row` once the preview shows the
/// whole grid of the chosen counts; what the preview showed last goes into `*seen`.
journey::ScriptedUser::Step clickPreviewCell(int column, int row,
                                             std::shared_ptr<std::string> seen) {
    const auto cell = [=]() -> std::optional<QPoint> {
        if (!patternDialogIdle()) {
            *seen = "the dialog making images";
            return std::nullopt;
        }
        const std::vector<CellRect> cells = locateCells(previewPixels(), kColumns, kRows);
        if (!imageShaped(cells)) {
            *seen = std::to_string(cells.size()) + " cells" +
                    (cells.empty() ? std::string()
                                   : " of " + std::to_string(cells[0].width) + " x " +
                                         std::to_string(cells[0].height));
            return std::nullopt;
        }
        const CellRect& chosen = cells[static_cast<std::size_t>(row * kColumns + column)];
        return QPoint(chosen.x + chosen.width / 2, chosen.y + chosen.height / 2);
    };
    return {"the preview's cell " + std::to_string(column) + ", " + std::to_string(row),
            [=] { return cell().has_value(); },
            [=] {
                QWidget* view =
                    journey::shownWindow(kPatternWindow)->findChild<QWidget*>(kPatternView);
                journey::clickLater(view, *cell());
            }};
}

/// Chooses `pick` from the pop-up `popUp` of the pattern dialog once the preview of the
/// choices before is made, as a person waits for the preview before changing the next setting.
std::vector<journey::ScriptedUser::Step> chooseWhenMade(const char* popUp, std::string pick) {
    std::vector<journey::ScriptedUser::Step> steps = {
        {"the preview made before choosing in " + std::string(popUp),
         [idleTurns = std::make_shared<int>(0)] {
             *idleTurns = patternDialogIdle() ? *idleTurns + 1 : 0;
             return *idleTurns >= kSettledTurns;
         },
         [] {}}};
    journey::append(
        steps, journey::chooseFromPopUp(kPatternWindow, popUp, {journey::titled(std::move(pick))}));
    return steps;
}

/// Presses `button` of the pattern dialog once it makes no images.
journey::ScriptedUser::Step pressWhenIdle(const char* button) {
    const journey::ScriptedUser::Step press = journey::press(kPatternWindow, button);
    return {press.what + " once the preview is made",
            [=] { return patternDialogIdle() && press.ready(); }, press.act};
}

/// Reads the colour tab's fields once the pattern dialog is gone.
journey::ScriptedUser::Step readColourTab(std::string* cyan, std::string* magenta) {
    const auto field = [](const char* name) {
        QWidget* window = journey::shownWindow(kMainWindow);
        return window != nullptr ? window->findChild<QLineEdit*>(name) : nullptr;
    };
    return {"the colour tab after the pattern dialog",
            [=] {
                QWidget* window = journey::shownWindow(kMainWindow);
                return journey::shownWindow(kPatternWindow) == nullptr && window != nullptr &&
                       journey::onTop(window) && field(kCyanField) != nullptr;
            },
            [=] {
                *cyan = field(kCyanField)->text().toStdString();
                *magenta = field(kMagentaField)->text().toStdString();
            }};
}

/// The even image, tagged with the desktop's sRGB profile.
host::Image evenImage() {
    host::Image image;
    image.width = kImageWidth;
    image.height = kImageHeight;
    image.channels = 3;
    image.bits = 16;
    image.resolutionX = kImagePpi;
    image.resolutionY = kImagePpi;
    for (std::size_t i = 0; i < std::size_t{kImageWidth} * kImageHeight; ++i) {
        for (const double channel : kImageColour) {
            image.samples.push_back(static_cast<std::uint16_t>(std::lround(channel * kLargest16)));
        }
    }
    image.iccProfile = journey::desktopSrgbProfile();
    return image;
}

double midToneShift(double x, double amount) {
    return std::clamp(x + std::clamp(amount, -1.0, 1.0) * kBalanceReach * 4 * x * (1 - x), 0.0,
                      1.0);
}

/// The colour of a cell of `cyan` and `magenta`, matched into the printer profile. The dialog's
/// values run from cyan to red and from magenta to green: the framework takes them negated as
/// ink, and less cyan ink is more red light, less magenta ink more green light.
std::optional<std::array<double, 3>> expectedColour(const std::filesystem::path& printerProfile,
                                                    int cyan, int magenta) {
    const journey::ExactTransform transform =
        journey::exactSrgbMatching(printerProfile, TYPE_RGB_DBL);
    if (transform == nullptr) {
        return std::nullopt;
    }
    const double adjusted[3] = {midToneShift(kImageColour[0], cyan / kAdjustRange),
                                midToneShift(kImageColour[1], magenta / kAdjustRange),
                                kImageColour[2]};
    double matched[3] = {};
    cmsDoTransform(transform.get(), adjusted, matched, 1);
    return std::array<double, 3>{matched[0] * 255, matched[1] * 255, matched[2] * 255};
}

using JourneyPattern = journey::JourneyTest;

TEST_F(JourneyPattern, AFiveByThreeSheetOfCyanAndMagentaPrintsTheFormulasColours) {
    std::string error;
    const auto shell =
        host::HostShell::create(evenImage(), host::HostType::ImageEditor, "even.tif", &error);
    ASSERT_NE(shell, nullptr) << error;

    std::string shownCyan, shownMagenta;
    const auto previewSeen = std::make_shared<std::string>();
    std::vector<journey::ScriptedUser::Step> steps = {
        journey::showTab(kMainWindow, text(kColourTab), kCyanField),
        journey::pressShown(kMainWindow, "patternButton")};
    journey::append(steps, chooseWhenMade("xAdjustItemPopup", text(kCyan)));
    journey::append(steps, chooseWhenMade("yAdjustItemPopup", text(kMagenta)));
    journey::append(steps, chooseWhenMade("xCountPopup", std::to_string(kColumns)));
    journey::append(steps, chooseWhenMade("yCountPopup", std::to_string(kRows)));
    journey::append(steps,
                    {journey::press(kPatternWindow, "applyCheck"),
                     clickPreviewCell(kClickedColumn, kClickedRow, previewSeen),
                     journey::press(kCenterCheckWindow, "okButton"), pressWhenIdle("printButton"),
                     pressWhenIdle("okButton"), readColourTab(&shownCyan, &shownMagenta),
                     journey::closeAfter(machine_.printer(), 1), journey::confirmClose()});

    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Print, std::move(steps));
    EXPECT_EQ(run.error, "");
    ASSERT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor
                              << " (the preview showed " << *previewSeen << ")";
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();

    // With the apply box on, the colour tab keeps the clicked cell's values, and they are saved.
    EXPECT_EQ(shownCyan, std::to_string(kClickedCyan));
    EXPECT_EQ(shownMagenta, std::to_string(kClickedMagenta));
    const UISavePtr saved(LoadUISetting(kImageEditorFlag, kModel));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Cyan, kClickedCyan);
    EXPECT_EQ(saved->Magenta, kClickedMagenta);

    // The medium's printer profile, as the print core finds it for the saved settings.
    const std::string profileName = journey::savedPrinterProfile(machine_, *shell, &error);
    ASSERT_FALSE(profileName.empty()) << error;
    const std::filesystem::path profile =
        std::filesystem::path(JOURNEY_PRINTER_PROFILES) / profileName;

    // The sheet: 15 cells centred on the clicked cell's values, each of its formula's colour.
    const streamdecoder::PageImage page = journey::receivedPage(machine_.printer(), 0, &error);
    ASSERT_FALSE(page.rgb.empty()) << error;
    const RgbPixels printed{static_cast<int>(page.width), static_cast<int>(page.height), page.rgb};
    const std::vector<CellRect> cells = locateCells(printed, kColumns, kRows);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kColumns * kRows));
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int cyan = kClickedCyan + (column - kColumns / 2) * kInterval;
            const int magenta = kClickedMagenta + (row - kRows / 2) * kInterval;
            SCOPED_TRACE(testing::Message() << "cyan " << cyan << ", magenta " << magenta);
            const auto expected = expectedColour(profile, cyan, magenta);
            ASSERT_TRUE(expected.has_value()) << "no transform into " << profile;
            const auto mean =
                meanColour(printed, cells[static_cast<std::size_t>(row * kColumns + column)]);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(mean[c], (*expected)[c], kColourTolerance) << "channel " << c;
            }
        }
    }
}

}  // namespace
