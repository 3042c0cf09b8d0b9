// A user's journey through the print dialog's page setup tab, on the offscreen platform. The
// first shipped model starts on the roll with a medium fed only from it: the user chooses a
// medium that cut sheets take as well (the basic tab tells it needs matte black ink, sending the
// user to no tab the window lacks), then, in the page setup tab, the cut-sheet source, A3, the
// sideways direction, enlargement at 80 %, the custom position 20 mm from the top and 30 mm from
// the left, reads the output size the tab shows and presses Print.
//
// The print core measures a custom position from the printable area: the position less the
// margin, in whole dots of the print resolution. Printed sideways, the image is turned: its top
// lies along the paper's right edge and its left along the paper's top edge, so the left position
// is measured down from the top margin and the top position in from the right margin, and the
// image's left edge then moves right onto a multiple of 8 dots. The page's raster starts where
// that rule puts it, and its sides are the size the tab showed (cut to 0.1 mm) at the print
// resolution: the image's width down the paper, its height across.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "image_file.h"
#include "journey_support.h"
#include "printed_gradient.h"
#include "settings/ui_setting.h"
#include "stream_decoder/page_image.h"
#include "stream_decoder/stream_decoder.h"

namespace {

using journey::kA3;
using journey::kCustomLayout;
using journey::kCutSheet;
using journey::kCutSheetMedium;
using journey::kDecimalMark;
using journey::kHundredthsPerTenth;
using journey::kImageEditorFlag;
using journey::kInkNotice;
using journey::kInputResolution600;
using journey::kMainWindow;
using journey::kMmPerInch;
using journey::kModel;
using journey::kPageTab;
using journey::kPrintResolution300;
using journey::kPrintResolution600;
using journey::kSideways;

// The user's choices, as the string table and the paper table name them.
constexpr char kCutSheetNotice[] = "MESS_CUT_PAPER_SELECT";
constexpr char kCustomPosition[] = "MENU_PRINTLAYOUT_CUSTOM";
constexpr int kMagnification = 80;
constexpr char kTopMm[] = "20";
constexpr char kLeftMm[] = "30";

// The settings the dialog saves for them.
constexpr std::int32_t kSidewaysDirection = 1;
constexpr std::int32_t kTopHundredthsMm = 2000;
constexpr std::int32_t kLeftHundredthsMm = 3000;

// Units and the print core's rules.
constexpr double kTenthsPerInch = 254.0;
constexpr double kShownCutMm = 0.1;  // the tab cuts millimetres to one decimal
constexpr std::int64_t kDotAlignment = 8;
constexpr double kPercent = 100.0;

// Clicks the check box or radio button `button` of the main window on its indicator, at its
// left end: a button wider than its text takes no click in its middle.
void clickOnIndicator(QAbstractButton* button) {
    journey::clickLater(button, QPoint(button->height() / 2, button->height() / 2));
}

journey::ScriptedUser::Step clickIndicator(const char* name) {
    return {std::string("the button ") + name,
            [name] { return journey::shownButton(kMainWindow, name) != nullptr; },
            [name] { clickOnIndicator(journey::shownButton(kMainWindow, name)); }};
}

// Types `text` over the whole text of the field `field` of the main window: a click into it, its
// text selected and typed over. The number fields filter the keys typed into them, and a
// select-all shortcut with them.
journey::ScriptedUser::Step typeOver(const char* field, std::string text) {
    const auto shownField = [field] {
        QWidget* window = journey::shownWindow(kMainWindow);
        auto* edit = window != nullptr ? window->findChild<QLineEdit*>(field) : nullptr;
        return edit != nullptr && edit->isEnabled() && edit->isVisible() ? edit : nullptr;
    };
    return {std::string("the field ") + field, [=] { return shownField() != nullptr; },
            [=] {
                journey::clickLater(shownField());
                const QPointer<QLineEdit> target(shownField());
                QMetaObject::invokeMethod(
                    qApp,
                    [target, text] {
                        if (target != nullptr) {
                            target->selectAll();
                            QTest::keyClicks(target, QString::fromStdString(text));
                        }
                    },
                    Qt::QueuedConnection);
            }};
}

// Switches the check box `box` of the main window on, unless it is on already.
journey::ScriptedUser::Step switchOn(const char* box) {
    return {std::string("the check box ") + box,
            [box] { return journey::shownButton(kMainWindow, box) != nullptr; },
            [box] {
                QAbstractButton* button = journey::shownButton(kMainWindow, box);
                if (!button->isChecked()) {
                    clickOnIndicator(button);
                }
            }};
}

// Notes the text of the label `label` of the main window once the field `field` shows `typed`.
journey::ScriptedUser::Step readLabelAfter(const char* field, std::string typed, const char* label,
                                           std::string* text) {
    const auto shownText = [](const char* name) -> QString {
        QWidget* window = journey::shownWindow(kMainWindow);
        if (window == nullptr) {
            return {};
        }
        if (const auto* edit = window->findChild<QLineEdit*>(name)) {
            return edit->text();
        }
        const auto* shown = window->findChild<QLabel*>(name);
        return shown != nullptr ? shown->text() : QString();
    };
    return {std::string("the label ") + label,
            [=] { return shownText(field) == QString::fromStdString(typed); },
            [=] { *text = shownText(label).toStdString(); }};
}

// The lengths of a size text ("Width 81.2 mm × Height 54.1 mm"), in millimetres.
std::vector<double> shownLengths(std::string text, const std::string& decimalMark) {
    for (std::size_t at = text.find(decimalMark); !decimalMark.empty() && at != std::string::npos;
         at = text.find(decimalMark, at + 1)) {
        // GCC 12 at -O2 reports a copy longer than any object, and overlapping, inside the
        // inlined replacement, which copies the mark's few bytes: a false report.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
        text.replace(at, decimalMark.size(), ".");
#pragma GCC diagnostic pop
    }
    std::vector<double> lengths;
    const std::regex number(R"([0-9]+\.[0-9])");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), number);
         match != std::sregex_iterator(); ++match) {
        lengths.push_back(std::stod(match->str()));
    }
    return lengths;
}

// A whole number of dots of a length in tenths of a millimetre, truncated as the print core does.
double wholeDots(double tenths, double resolution) {
    return std::trunc(tenths * resolution / kTenthsPerInch);
}

// The length the tab showed, cut to 0.1 mm, holds `dots` at `resolution`: the printed length lies
// between the shown length and the shown length plus the cut, each within one dot of truncation.
void expectShownLength(std::int64_t dots, double shownMm, double resolution) {
    EXPECT_GE(static_cast<double>(dots) + 1, shownMm * resolution / kMmPerInch) << shownMm;
    EXPECT_LE(static_cast<double>(dots), (shownMm + kShownCutMm) * resolution / kMmPerInch + 1)
        << shownMm;
}

// The labels of the tabs the main window shows.
std::vector<std::string> shownTabs() {
    QWidget* window = journey::shownWindow(kMainWindow);
    const auto* tabs = window != nullptr ? window->findChild<QTabWidget*>("mainTab") : nullptr;
    std::vector<std::string> labels;
    for (int i = 0; tabs != nullptr && i < tabs->count(); ++i) {
        labels.push_back(tabs->tabText(i).toStdString());
    }
    return labels;
}

// The tabs a message sends the user to: the word before each " tab", as the tab's label.
std::vector<std::string> namedTabs(const std::string& message) {
    std::vector<std::string> named;
    const std::regex tab(R"((\w+) tab\b)", std::regex::icase);
    for (auto match = std::sregex_iterator(message.begin(), message.end(), tab);
         match != std::sregex_iterator(); ++match) {
        named.push_back((*match)[1].str());
    }
    return named;
}

// Whether `labels` holds `name`, whatever the case of its first letter.
bool holdsLabel(const std::vector<std::string>& labels, const std::string& name) {
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& label) {
        return QString::fromStdString(label).compare(QString::fromStdString(name),
                                                     Qt::CaseInsensitive) == 0;
    });
}

using JourneyPage = journey::JourneyTest;

TEST_F(JourneyPage, TheImageLandsAtTheCustomPositionInTheSizeTheTabShowed) {
    std::string error;
    const std::optional<host::Image> image = host::readImage(machine_.image(), &error);
    ASSERT_TRUE(image.has_value()) << error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;

    std::string inkNotice;
    std::vector<std::string> tabsBesideTheNotice;
    std::string cutSheetNotice;
    std::string outputSize;
    std::vector<journey::ScriptedUser::Step> steps = journey::chooseFromPopUp(
        kMainWindow, "mediumPopup",
        {journey::holding(kCutSheetMedium), journey::titled(kCutSheetMedium)});
    // The medium is one of those made for matte black ink: the basic tab says so.
    journey::append(steps, {journey::reading(journey::answerAlert(&inkNotice),
                                             [&] { tabsBesideTheNotice = shownTabs(); }),
                            journey::chooseTab(kMainWindow, text(kPageTab))});
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "paperSourcePopup",
                                                    {journey::titled(text(kCutSheet))}));
    journey::append(steps, {journey::answerAlert(&cutSheetNotice)});
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "outputSizePopup",
                                                    {journey::titledFirst(kA3)}));
    journey::append(steps,
                    {journey::pressLabelled(kMainWindow, text(kSideways)),
                     switchOn("expansionReductionChk"), clickIndicator("fitMagnificationRadio"),
                     typeOver("magnificationEText", std::to_string(kMagnification))});
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "printLayoutPopup",
                                                    {journey::titled(text(kCustomPosition))}));
    journey::append(steps,
                    {typeOver("topLayoutEText", kTopMm), typeOver("leftLayoutEText", kLeftMm),
                     readLabelAfter("leftLayoutEText", kLeftMm, "outputImageSize", &outputSize),
                     journey::pressPrint(), journey::closeAfter(machine_.printer(), 1),
                     journey::confirmClose()});

    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Print, std::move(steps));
    EXPECT_EQ(run.error, "");
    ASSERT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
    EXPECT_EQ(inkNotice, text(kInkNotice));
    // The notice sends the user to no tab the window does not show.
    ASSERT_FALSE(tabsBesideTheNotice.empty());
    for (const std::string& named : namedTabs(inkNotice)) {
        EXPECT_TRUE(holdsLabel(tabsBesideTheNotice, named)) << inkNotice;
    }
    EXPECT_EQ(cutSheetNotice, text(kCutSheetNotice));

    // What the tab stored: A3 sideways at 80 % and the typed position.
    const UISavePtr saved(LoadUISetting(kImageEditorFlag, kModel));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->PaperSizeName, std::optional<std::string>(kA3));
    EXPECT_EQ(saved->Orientation, kSidewaysDirection);
    EXPECT_EQ(saved->Layout, kCustomLayout);
    EXPECT_EQ(saved->FromTopMargin, kTopHundredthsMm);
    EXPECT_EQ(saved->FromLeftMargin, kLeftHundredthsMm);

    const std::vector<double> shown = shownLengths(outputSize, text(kDecimalMark));
    ASSERT_EQ(shown.size(), 2u) << outputSize;

    ASSERT_EQ(machine_.printer().jobs().size(), 1u);
    const std::string data = machine_.printer().jobs().front().data;
    const streamdecoder::DecodedStream stream =
        modeltest::decodedJob(std::vector<std::uint8_t>(data.begin(), data.end()), &error);
    ASSERT_TRUE(stream.ok) << error;
    ASSERT_FALSE(stream.rasters.empty());
    const streamdecoder::PageImage page = streamdecoder::composePage(stream);
    ASSERT_FALSE(page.rgb.empty());
    const auto margin = [&stream](const char* side) {
        for (const auto& [name, value] : stream.pjlSettings) {
            if (name == std::string(side) + "MARGIN") {
                return std::stod(value);
            }
        }
        ADD_FAILURE() << "the job states no " << side << " margin";
        return 0.0;
    };

    // The printed image's rectangle by the print core's rule for a turned image at the user's
    // position, from the printable area's top-right corner.
    const double resolution =
        saved->InputResolution == kInputResolution600 ? kPrintResolution600 : kPrintResolution300;
    const double leftTenths = static_cast<double>(kLeftHundredthsMm) / kHundredthsPerTenth;
    const double topTenths = static_cast<double>(kTopHundredthsMm) / kHundredthsPerTenth;
    // Positions inside the margin follow another rule.
    ASSERT_GE(leftTenths, margin("TOP"));
    ASSERT_GE(topTenths, margin("RIGHT"));
    const double printableWidth = wholeDots(saved->PaperSizeWidth, resolution) -
                                  (margin("LEFT") + margin("RIGHT")) * resolution / kTenthsPerInch;
    const double scale = kMagnification / kPercent * resolution / image->resolutionX;
    const auto right = static_cast<std::int64_t>(
        std::trunc(printableWidth - wholeDots(topTenths - margin("RIGHT"), resolution)));
    std::int64_t left = static_cast<std::int64_t>(std::trunc(right - image->height * scale));
    left += (kDotAlignment - left % kDotAlignment) % kDotAlignment;
    const auto top = static_cast<std::int64_t>(wholeDots(leftTenths - margin("TOP"), resolution));

    std::int64_t originX = stream.rasters.front().x;
    std::int64_t originY = stream.rasters.front().y;
    for (const streamdecoder::Raster& raster : stream.rasters) {
        originX = std::min(originX, raster.x);
        originY = std::min(originY, raster.y);
    }
    EXPECT_EQ(originX, left);
    EXPECT_EQ(originY, top);
    // Turned: the shown width runs down the paper, the shown height across it.
    expectShownLength(page.height, shown[0], resolution);
    expectShownLength(page.width, shown[1], resolution);
}

}  // namespace
