// A user's journey through the print dialog's preview, on the offscreen platform. The user
// chooses a medium that cut sheets take, A3 printed sideways, then moves the image with the mouse
// in the preview, as a person does: a press on the image, the pointer dragged right while the
// page setup tab's left position follows, a release. A first print is made there; then the image
// is dragged 20 mm further right and printed again.
//
// Printed sideways, the preview shows the sheet turned and its left position runs down the
// paper: the second page's image starts 20 mm further down at the print resolution than the
// first one's (within the one dot each start is truncated to), at the same place across.
//
// The printer's defaults, pressed on the page setup tab after a custom position, centre the image:
// the position fields, the image in the preview and the printed page all show it at one place,
// and pressed while the roll preview shows, the fields and the printed page. Printed sideways, the
// fields beside the roll preview, which shows the sheet upright, say where the image prints; and
// so do they, beside either preview, whatever enlarges or reduces the image.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image_file.h"
#include "journey_support.h"
#include "printed_gradient.h"
#include "settings/ui_setting.h"
#include "stream_decoder/stream_decoder.h"
#include "support/temporary_folder.h"
#include "ui/popup_button.h"

namespace {

using journey::kA3;
using journey::kCustomLayout;
using journey::kCutSheet;
using journey::kCutSheetMedium;
using journey::kDecimalMark;
using journey::kHundredthsPerTenth;
using journey::kImageEditorFlag;
using journey::kInputResolution600;
using journey::kMainWindow;
using journey::kMmPerInch;
using journey::kModel;
using journey::kPageTab;
using journey::kPrintResolution300;
using journey::kPrintResolution600;
using journey::kSideways;

constexpr char kPreviewView[] = "previewView";
constexpr char kLeftField[] = "leftLayoutEText";
constexpr char kTopField[] = "topLayoutEText";

constexpr double kA3LengthMm = 420;  // across the preview when printed sideways

// The moves, in tenths of a millimetre: a first one that makes the position the user's own, and
// the one the second print shows.
constexpr int kFirstMoveTenths = 50;
constexpr int kMoveTenths = 200;
constexpr int kMoveAttempts = 6;

constexpr double kTenthsPerMm = 10;

/// The preview as a person sees it: the white sheet and the image on it, in the view's pixels.
struct PreviewPicture {
    QRect sheet;
    QRect image;
};

bool white(QRgb pixel) {
    return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
}

// The bounding box of the pixels of `picture` within `area` that `take` accepts.
template <class Take>
QRect boxOf(const QImage& picture, const QRect& area, Take take) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (take(picture.pixel(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QWidget* shownPreview() {
    QWidget* window = journey::shownWindow(kMainWindow);
    if (window == nullptr || !journey::onTop(window)) {
        return nullptr;
    }
    auto* view = window->findChild<QWidget*>(kPreviewView);
    return view != nullptr && view->isVisible() ? view : nullptr;
}

/// How the preview shows the sheet: as printed lengthwise, or turned for a sideways print.
enum class SheetShown { upright, turned };

/// The sheet and the image the preview shows, once it shows both with the sheet as `shown`.
std::optional<PreviewPicture> seenPreview(SheetShown shown = SheetShown::turned) {
    QWidget* view = shownPreview();
    if (view == nullptr) {
        return std::nullopt;
    }
    const QImage picture = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    PreviewPicture seen;
    seen.sheet = boxOf(picture, picture.rect(), white);
    const bool turned = seen.sheet.width() > seen.sheet.height();
    if (seen.sheet.isEmpty() || turned != (shown == SheetShown::turned)) {
        return std::nullopt;
    }
    seen.image = boxOf(picture, seen.sheet, [](QRgb pixel) { return !white(pixel); });
    if (seen.image.isEmpty()) {
        return std::nullopt;
    }
    return seen;
}

/// A position field of the main window in tenths of a millimetre, or none.
std::optional<int> shownTenths(const char* field, const std::string& decimalMark) {
    QWidget* window = journey::shownWindow(kMainWindow);
    const auto* edit = window != nullptr ? window->findChild<QLineEdit*>(field) : nullptr;
    if (edit == nullptr) {
        return std::nullopt;
    }
    std::string text = edit->text().toStdString();
    if (const std::size_t mark = text.find(decimalMark);
        !decimalMark.empty() && mark != std::string::npos) {
        // GCC 12 at -O2 reports a copy longer than any object, and overlapping, inside the
        // inlined replacement, which copies the mark's few bytes: a false report.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
        text.replace(mark, decimalMark.size(), ".");
#pragma GCC diagnostic pop
    }
    try {
        return static_cast<int>(std::lround(std::stod(text) * kTenthsPerMm));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void sendMouse(QWidget* view, QEvent::Type type, QPointF where) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, where, view->mapToGlobal(where), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

/// What a drag came to: the left position before and after it, in tenths of a millimetre.
struct Drag {
    int before = 0;
    int after = 0;
};

// The user drags the image `tenths` to the right, watching the left position that the page setup
// tab shows: the pointer goes by the sheet's size first, then by what the field tells, until the
// field shows the aim. The pointer goes a twentieth of a millimetre beyond the aim, as the
// position is kept in whole tenths.
journey::ScriptedUser::Step dragRight(int tenths, std::string decimalMark, Drag* drag) {
    return {
        "the image in the preview, to drag it " + std::to_string(tenths) + " tenths right",
        [] { return seenPreview().has_value(); },
        [tenths, decimalMark, drag] {
            QMetaObject::invokeMethod(
                qApp,
                [tenths, decimalMark, drag] {
                    const std::optional<PreviewPicture> seen = seenPreview();
                    const QPointer<QWidget> view(shownPreview());
                    const std::optional<int> start = shownTenths(kLeftField, decimalMark);
                    if (!seen || view == nullptr || !start) {
                        return;
                    }
                    drag->before = *start;
                    const double pixelsPerTenth =
                        (seen->sheet.width() - 2) / (kA3LengthMm * kTenthsPerMm);
                    const QPointF grab = QRectF(seen->image).center();
                    sendMouse(view, QEvent::MouseButtonPress, grab);
                    QPointF pointer = grab;
                    double aim = tenths + 0.5;
                    for (int attempt = 0; attempt < kMoveAttempts && view != nullptr; ++attempt) {
                        pointer.setX(grab.x() + aim * pixelsPerTenth);
                        sendMouse(view, QEvent::MouseMove, pointer);
                        const int moved = shownTenths(kLeftField, decimalMark).value_or(0) - *start;
                        if (moved == tenths) {
                            break;
                        }
                        aim += tenths - moved;
                    }
                    if (view != nullptr) {
                        sendMouse(view, QEvent::MouseButtonRelease, pointer);
                    }
                    drag->after = shownTenths(kLeftField, decimalMark).value_or(0);
                },
                Qt::QueuedConnection);
        }};
}

// Waits until the printer has `jobs` jobs and the main window is back on top.
journey::ScriptedUser::Step waitForJobs(testsupport::TestPrinter& printer, std::size_t jobs) {
    return {"the printer to have " + std::to_string(jobs) + " job(s)",
            [&printer, jobs] {
                return printer.jobCount() >= jobs && journey::shownAlert() == nullptr &&
                       journey::shownButton(kMainWindow, "printButton") != nullptr;
            },
            [] {}};
}

struct Origin {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

/// Where a page's raster starts: the smallest left and top of its raster blocks, in dots from the
/// printable area's corner; and the margins the job states, in tenths of a millimetre.
struct PrintedPlace {
    Origin origin;
    double leftMargin = 0;
    double topMargin = 0;
};

std::optional<PrintedPlace> printedPlace(testsupport::TestPrinter& printer, std::size_t job,
                                         std::string* error) {
    const std::string data = printer.jobs().at(job).data;
    const streamdecoder::DecodedStream stream =
        modeltest::decodedJob(std::vector<std::uint8_t>(data.begin(), data.end()), error);
    if (!stream.ok || stream.rasters.empty()) {
        return std::nullopt;
    }
    PrintedPlace place{{stream.rasters.front().x, stream.rasters.front().y}};
    for (const streamdecoder::Raster& raster : stream.rasters) {
        place.origin.x = std::min(place.origin.x, raster.x);
        place.origin.y = std::min(place.origin.y, raster.y);
    }
    for (const auto& [name, value] : stream.pjlSettings) {
        if (name == "LEFTMARGIN") {
            place.leftMargin = std::stod(value);
        } else if (name == "TOPMARGIN") {
            place.topMargin = std::stod(value);
        }
    }
    return place;
}

std::optional<Origin> rasterOrigin(testsupport::TestPrinter& printer, std::size_t job,
                                   std::string* error) {
    const std::optional<PrintedPlace> place = printedPlace(printer, job, error);
    return place ? std::optional(place->origin) : std::nullopt;
}

class JourneyPreview : public journey::JourneyTest {
  protected:
    /// On the page setup tab, `first`, then the custom position kTypedTop, kTypedLeft typed
    /// beside the layout preview, then the roll preview shown.
    std::vector<journey::ScriptedUser::Step> typedPositionThenTheRoll(
        std::vector<journey::ScriptedUser::Step> first) const;
    /// Takes `steps`, in which the person reads the position fields into `top` and `left`
    /// (tenths of a millimetre), prints, closes, and expects the page where the fields said,
    /// within `slack` tenths.
    void expectPrintedWhereRead(std::vector<journey::ScriptedUser::Step> steps,
                                const std::optional<int>& top, const std::optional<int>& left,
                                double slack);
};

TEST_F(JourneyPreview, TheImageDraggedTwentyMillimetresPrintsTwentyMillimetresFurther) {
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;

    const std::string decimalMark = text(kDecimalMark);
    std::string notice;
    Drag first;
    Drag second;
    std::optional<int> topBefore;
    std::vector<journey::ScriptedUser::Step> steps = journey::chooseFromPopUp(
        kMainWindow, "mediumPopup",
        {journey::holding(kCutSheetMedium), journey::titled(kCutSheetMedium)});
    journey::append(
        steps, {journey::answerAlert(&notice), journey::chooseTab(kMainWindow, text(kPageTab))});
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "paperSourcePopup",
                                                    {journey::titled(text(kCutSheet))}));
    journey::append(steps, {journey::answerAlert(&notice)});
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "outputSizePopup",
                                                    {journey::titledFirst(kA3)}));
    journey::append(steps, {journey::pressLabelled(kMainWindow, text(kSideways)),
                            dragRight(kFirstMoveTenths, decimalMark, &first),
                            {"the top position", [] { return true; },
                             [&] { topBefore = shownTenths(kTopField, decimalMark); }},
                            journey::pressPrint(),
                            waitForJobs(machine_.printer(), 1),
                            dragRight(kMoveTenths, decimalMark, &second),
                            journey::pressPrint(),
                            journey::closeAfter(machine_.printer(), 2),
                            journey::confirmClose()});

    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Print, std::move(steps));
    EXPECT_EQ(run.error, "");
    ASSERT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();

    // The page setup tab followed the drags in whole tenths of a millimetre.
    EXPECT_EQ(first.after - first.before, kFirstMoveTenths);
    EXPECT_EQ(second.after, first.after + kMoveTenths);
    const UISavePtr saved(LoadUISetting(kImageEditorFlag, kModel));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Layout, kCustomLayout);
    EXPECT_EQ(saved->FromLeftMargin, second.after * kHundredthsPerTenth);
    ASSERT_TRUE(topBefore.has_value());
    EXPECT_EQ(saved->FromTopMargin, *topBefore * kHundredthsPerTenth);

    ASSERT_EQ(machine_.printer().jobs().size(), 2u);
    const std::optional<Origin> before = rasterOrigin(machine_.printer(), 0, &error);
    ASSERT_TRUE(before.has_value()) << error;
    const std::optional<Origin> after = rasterOrigin(machine_.printer(), 1, &error);
    ASSERT_TRUE(after.has_value()) << error;
    const double resolution =
        saved->InputResolution == kInputResolution600 ? kPrintResolution600 : kPrintResolution300;
    const double movedDots = kMoveTenths / kTenthsPerMm / kMmPerInch * resolution;
    EXPECT_NEAR(static_cast<double>(after->y - before->y), movedDots, 1.0);
    EXPECT_EQ(after->x, before->x);
}

/// What the person reads after pressing Defaults: the position pop-up's title, the two position
/// fields in tenths of a millimetre, and the preview.
struct AfterDefaults {
    std::string position;
    std::string paper;
    std::optional<int> top;
    std::optional<int> left;
    std::optional<PreviewPicture> preview;
};

/// The width of the paper a paper pop-up's title shows ("A2 (420.0 mm × 594.0 mm)"), in tenths
/// of a millimetre, or none.
std::optional<double> titledPaperWidth(std::string title, const std::string& decimalMark) {
    const std::size_t open = title.find('(');
    if (open == std::string::npos) {
        return std::nullopt;
    }
    title.erase(0, open + 1);
    if (const std::size_t mark = title.find(decimalMark);
        !decimalMark.empty() && mark != std::string::npos) {
        title.replace(mark, decimalMark.size(), ".");
    }
    try {
        return std::stod(title) * kTenthsPerMm;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Whether the control `name` of the main window shows.
bool shownControl(const char* name) {
    QWidget* window = journey::shownWindow(kMainWindow);
    const auto* control = window != nullptr ? window->findChild<QWidget*>(name) : nullptr;
    return control != nullptr && control->isVisible();
}

/// The title of the item the pop-up `popUp` of the main window shows, or empty.
std::string shownTitle(const char* popUp) {
    QWidget* window = journey::shownWindow(kMainWindow);
    const auto* button = window != nullptr ? window->findChild<ui::PopUpButton*>(popUp) : nullptr;
    if (button == nullptr || button->selected() < 0 ||
        button->selected() >= static_cast<int>(button->items().size())) {
        return {};
    }
    return button->items()[static_cast<std::size_t>(button->selected())].title;
}

constexpr char kLayoutPreviewItem[] = "MENU_LAYOUT_PREVIEW";
constexpr char kRollPreviewItem[] = "MENU_ROLL_PREVIEW";
// How far the fields may lie from the print when the roll preview shows: a pixel and a half of
// the layout preview that measured them, less than 2 mm on the A2 sheet of the defaults.
constexpr double kRollPreviewSlackTenths = 20;

/// Expects the page of the printer's job `job` to start where the position fields say, `top` and
/// `left` in tenths of a millimetre from the paper's edges, within `slack` tenths (the preview's
/// pixel the fields were measured in) and the 8 dots the image's left edge moves by.
void expectPrintedAt(testsupport::TestPrinter& printer, std::size_t job, int top, int left,
                     double slack) {
    ASSERT_GT(printer.jobs().size(), job);
    std::string error;
    const std::optional<PrintedPlace> printed = printedPlace(printer, job, &error);
    ASSERT_TRUE(printed.has_value()) << error;
    const UISavePtr saved(LoadUISetting(kImageEditorFlag, kModel));
    ASSERT_NE(saved, nullptr);
    const double resolution =
        saved->InputResolution == kInputResolution600 ? kPrintResolution600 : kPrintResolution300;
    const double tenthsPerDot = kTenthsPerMm * kMmPerInch / resolution;
    constexpr double kLeftEdgeAlignment = 8;
    EXPECT_NEAR(static_cast<double>(printed->origin.x) * tenthsPerDot + printed->leftMargin, left,
                slack + kLeftEdgeAlignment * tenthsPerDot);
    EXPECT_NEAR(static_cast<double>(printed->origin.y) * tenthsPerDot + printed->topMargin, top,
                slack + tenthsPerDot);
}

constexpr char kCustomPositionItem[] = "MENU_PRINTLAYOUT_CUSTOM";
constexpr char kCentrePositionItem[] = "MENU_PRINTLAYOUT_CENTER";
constexpr char kTypedTop[] = "100";
constexpr char kTypedLeft[] = "80";

TEST_F(JourneyPreview, DefaultsCentreTheImageInTheFieldsThePreviewAndThePrint) {
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;

    const std::string decimalMark = text(kDecimalMark);
    const std::string centre = text(kCentrePositionItem);
    AfterDefaults seen;
    std::vector<journey::ScriptedUser::Step> steps = {
        journey::showTab(kMainWindow, text(kPageTab), "paperSourcePopup")};
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "previewSelPop",
                                                    {journey::titled(text(kLayoutPreviewItem))}));
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "printLayoutPopup",
                                                    {journey::titled(text(kCustomPositionItem))}));
    journey::append(steps, {journey::typeInto(kMainWindow, kTopField, kTypedTop),
                            journey::typeInto(kMainWindow, kLeftField, kTypedLeft),
                            journey::pressShown(kMainWindow, "defaultButton"),
                            {"the centred image after Defaults",
                             [&] {
                                 return shownTitle("printLayoutPopup") == centre &&
                                        seenPreview(SheetShown::upright).has_value();
                             },
                             [&] {
                                 seen = {shownTitle("printLayoutPopup"),
                                         shownTitle("outputSizePopup"),
                                         shownTenths(kTopField, decimalMark),
                                         shownTenths(kLeftField, decimalMark),
                                         seenPreview(SheetShown::upright)};
                             }},
                            journey::pressPrint(),
                            journey::closeAfter(machine_.printer(), 1),
                            journey::confirmClose()});

    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Print, std::move(steps));
    EXPECT_EQ(run.error, "");
    ASSERT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();

    EXPECT_EQ(seen.position, centre);
    ASSERT_TRUE(seen.top.has_value() && seen.left.has_value());
    ASSERT_TRUE(seen.preview.has_value());

    // The preview: the image lies where the fields say, within a pixel of the preview's scale.
    const std::optional<double> paperWidth = titledPaperWidth(seen.paper, decimalMark);
    ASSERT_TRUE(paperWidth.has_value() && *paperWidth > 0) << seen.paper;
    const PreviewPicture& preview = *seen.preview;
    const double pixelsPerTenth = (preview.sheet.width() - 2) / *paperWidth;
    const double previewLeft = (preview.image.left() - preview.sheet.left()) / pixelsPerTenth;
    const double previewTop = (preview.image.top() - preview.sheet.top()) / pixelsPerTenth;
    const double previewPixel = 1.5 / pixelsPerTenth;
    EXPECT_NEAR(previewLeft, *seen.left, previewPixel);
    EXPECT_NEAR(previewTop, *seen.top, previewPixel);

    ASSERT_EQ(machine_.printer().jobs().size(), 1u);
    expectPrintedAt(machine_.printer(), 0, *seen.top, *seen.left, previewPixel);
}

std::vector<journey::ScriptedUser::Step> JourneyPreview::typedPositionThenTheRoll(
    std::vector<journey::ScriptedUser::Step> first) const {
    std::vector<journey::ScriptedUser::Step> steps = {
        journey::showTab(kMainWindow, text(kPageTab), "paperSourcePopup")};
    journey::append(steps, std::move(first));
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "previewSelPop",
                                                    {journey::titled(text(kLayoutPreviewItem))}));
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "printLayoutPopup",
                                                    {journey::titled(text(kCustomPositionItem))}));
    journey::append(steps, {journey::typeInto(kMainWindow, kTopField, kTypedTop),
                            journey::typeInto(kMainWindow, kLeftField, kTypedLeft)});
    journey::append(steps, journey::chooseFromPopUp(kMainWindow, "previewSelPop",
                                                    {journey::titled(text(kRollPreviewItem))}));
    return steps;
}

void JourneyPreview::expectPrintedWhereRead(std::vector<journey::ScriptedUser::Step> steps,
                                            const std::optional<int>& top,
                                            const std::optional<int>& left, double slack) {
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;
    journey::append(steps, {journey::pressPrint(), journey::closeAfter(machine_.printer(), 1),
                            journey::confirmClose()});
    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Print, std::move(steps));
    EXPECT_EQ(run.error, "");
    ASSERT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();

    ASSERT_TRUE(top.has_value() && left.has_value());
    ASSERT_EQ(machine_.printer().jobs().size(), 1u);
    expectPrintedAt(machine_.printer(), 0, *top, *left, slack);
}

// Defaults pressed while the roll preview shows, which leaves the position fields off: the fields
// still show where the centred image prints, not the left layout's corner.
TEST_F(JourneyPreview, DefaultsInTheRollPreviewShowWhereTheCentredImagePrints) {
    const std::string decimalMark = text(kDecimalMark);
    const int typedTop = static_cast<int>(std::stoi(kTypedTop) * kTenthsPerMm);
    std::optional<int> top;
    std::optional<int> left;
    std::vector<journey::ScriptedUser::Step> steps = typedPositionThenTheRoll({});
    journey::append(
        steps, {journey::pressShown(kMainWindow, "defaultButton"),
                {"the position fields after Defaults",
                 [&] { return shownTenths(kTopField, decimalMark).value_or(typedTop) != typedTop; },
                 [&] {
                     top = shownTenths(kTopField, decimalMark);
                     left = shownTenths(kLeftField, decimalMark);
                 }}});
    expectPrintedWhereRead(std::move(steps), top, left, kRollPreviewSlackTenths);
}

// How far fields that show a typed position may lie from the print: the tenth they are cut to and
// a dot of each edge the print truncates.
constexpr double kTypedSlackTenths = 2;

// Printed sideways at a position typed beside the layout preview, which turns the sheet, the
// roll preview hangs the sheet upright with the image turned on it; the greyed fields beside it
// say where the image lies on that sheet, which is where it prints: the typed left position from
// the top, and the typed top position from the right edge, with the image left of it.
TEST_F(JourneyPreview, SidewaysTheRollPreviewsFieldsSayWhereTheImagePrints) {
    const std::string decimalMark = text(kDecimalMark);
    std::optional<int> top;
    std::optional<int> left;
    std::vector<journey::ScriptedUser::Step> steps =
        typedPositionThenTheRoll({journey::pressLabelled(kMainWindow, text(kSideways))});
    journey::append(steps, {{"the position fields beside the roll preview",
                             [] { return shownControl("rollLayoutPopup"); },
                             [&] {
                                 top = shownTenths(kTopField, decimalMark);
                                 left = shownTenths(kLeftField, decimalMark);
                             }}});
    expectPrintedWhereRead(std::move(steps), top, left, kTypedSlackTenths);
    EXPECT_EQ(top, static_cast<int>(std::stoi(kTypedLeft) * kTenthsPerMm));
}

/// The position fields as the person reads them beside one preview, in tenths of a millimetre.
struct ReadPosition {
    std::optional<int> top;
    std::optional<int> left;
};

/// One way of enlarging or reducing the image: what the person does on the page setup tab, and
/// how the tab shows it done.
struct Enlargement {
    std::string name;
    std::vector<journey::ScriptedUser::Step> choose;
    std::function<bool()> chosen;
};

/// Whether the button `name` of the main window is on, with nothing over the window.
bool switchedOn(const char* name) {
    QWidget* window = journey::shownWindow(kMainWindow);
    const QAbstractButton* button = journey::shownButton(kMainWindow, name);
    return window != nullptr && journey::onTop(window) && button != nullptr && button->isChecked();
}

/// The text the field `name` of the main window shows.
std::string fieldText(const char* name) {
    QWidget* window = journey::shownWindow(kMainWindow);
    const auto* edit = window != nullptr ? window->findChild<QLineEdit*>(name) : nullptr;
    return edit != nullptr ? edit->text().toStdString() : std::string();
}

constexpr char kEnlargementBox[] = "expansionReductionChk";
constexpr char kFitPaperRadio[] = "fitPaperSizeRadio";
constexpr char kFitRollRadio[] = "fitRollWidthRadio";
constexpr char kMagnificationRadio[] = "fitMagnificationRadio";
constexpr char kMagnificationField[] = "magnificationEText";
constexpr char kRollWidthWindow[] = "PLRollWidthSelect";
constexpr char kHalfSize[] = "50";
constexpr std::uint32_t kPanoramaWidth = 4000;
constexpr std::uint32_t kPanoramaHeight = 50;
constexpr double kPanoramaPpi = 300;

// Enlarged or reduced, fitted to the paper, to the roll's width or by a magnification, the image
// prints where the position fields say, greyed or not, beside the layout preview and beside the
// roll preview: each way in turn, printed once.
TEST_F(JourneyPreview, EnlargedOrReducedTheFieldsBesideEitherPreviewSayWhereTheImagePrints) {
    // A panorama, whose fitted prints stay small.
    const testsupport::TemporaryFolder folder;
    host::Image panorama = journey::gradientImage(kPanoramaWidth, kPanoramaHeight, kPanoramaPpi);
    panorama.iccProfile = journey::desktopSrgbProfile();
    const auto file = folder / "panorama.tif";
    std::string error;
    ASSERT_TRUE(host::writeTiff(panorama, file, &error)) << error;
    const auto shell =
        journey::JourneyMachine::hostShell(host::HostType::ImageEditor, file, &error);
    ASSERT_NE(shell, nullptr) << error;
    const std::string decimalMark = text(kDecimalMark);

    std::vector<Enlargement> enlargements;
    enlargements.push_back(
        {"fitted to the paper",
         {journey::switchOn(kMainWindow, kEnlargementBox),
          journey::pressLabelled(kMainWindow, text("STEXT_FIT_OUTPUTPAPER"))},
         [] { return switchedOn(kEnlargementBox) && switchedOn(kFitPaperRadio); }});
    // The narrowest roll keeps the fitted print small.
    std::vector<journey::ScriptedUser::Step> fitToRoll = {
        journey::pressLabelled(kMainWindow, text("STEXT_FIT_POLLPAPER"))};
    journey::append(fitToRoll, journey::chooseFromPopUp(kRollWidthWindow, "rollPaperWidthMenu",
                                                        {journey::itemAt(0)}));
    journey::append(fitToRoll, {journey::press(kRollWidthWindow, "okButton")});
    enlargements.push_back({"fitted to the roll's width", std::move(fitToRoll),
                            [] { return switchedOn(kFitRollRadio); }});
    enlargements.push_back({"magnified",
                            {journey::pressLabelled(kMainWindow, text("STEXT_MAGNIFICATION")),
                             journey::typeInto(kMainWindow, kMagnificationField, kHalfSize)},
                            [] {
                                return switchedOn(kMagnificationRadio) &&
                                       fieldText(kMagnificationField) == kHalfSize;
                            }});

    std::vector<ReadPosition> besideLayout(enlargements.size());
    std::vector<ReadPosition> besideRoll(enlargements.size());
    const auto readInto = [decimalMark](ReadPosition* read) {
        return [read, decimalMark] {
            read->top = shownTenths(kTopField, decimalMark);
            read->left = shownTenths(kLeftField, decimalMark);
        };
    };
    std::vector<journey::ScriptedUser::Step> steps = {
        journey::showTab(kMainWindow, text(kPageTab), "paperSourcePopup")};
    for (std::size_t row = 0; row < enlargements.size(); ++row) {
        const Enlargement& enlargement = enlargements[row];
        journey::append(steps,
                        journey::chooseFromPopUp(kMainWindow, "previewSelPop",
                                                 {journey::titled(text(kLayoutPreviewItem))}));
        journey::append(steps, enlargement.choose);
        journey::append(steps, {{"the fields beside the layout preview, " + enlargement.name,
                                 [chosen = enlargement.chosen] {
                                     return chosen() && shownControl("printLayoutPopup");
                                 },
                                 readInto(&besideLayout[row])}});
        journey::append(steps, journey::chooseFromPopUp(kMainWindow, "previewSelPop",
                                                        {journey::titled(text(kRollPreviewItem))}));
        journey::append(
            steps,
            {{"the fields beside the roll preview, " + enlargement.name,
              [chosen = enlargement.chosen] { return chosen() && shownControl("rollLayoutPopup"); },
              readInto(&besideRoll[row])},
             journey::pressPrint(),
             waitForJobs(machine_.printer(), row + 1)});
    }
    journey::append(steps, {journey::closeAfter(machine_.printer(), enlargements.size()),
                            journey::confirmClose()});

    const journey::DialogRun run =
        journey::runDialog(machine_, *shell, host::DialogKind::Print, std::move(steps));
    EXPECT_EQ(run.error, "");
    ASSERT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
    ASSERT_EQ(machine_.printer().jobs().size(), enlargements.size());

    for (std::size_t row = 0; row < enlargements.size(); ++row) {
        for (const auto& [preview, read] :
             {std::pair{"layout", besideLayout[row]}, std::pair{"roll", besideRoll[row]}}) {
            SCOPED_TRACE(enlargements[row].name + ", beside the " + preview + " preview");
            ASSERT_TRUE(read.top.has_value() && read.left.has_value());
            // The magnified image lies where the layout preview measured the centre.
            expectPrintedAt(machine_.printer(), row, *read.top, *read.left,
                            kRollPreviewSlackTenths);
        }
    }
}

}  // namespace
