// The test-pattern preview through the scripted port on a real settings model of the shipped
// printer: the print core lays the sheet out and colour-manages the cells through the job record
// the pattern record filler makes; tests put a slow or failing core in place of the cells' calls
// only where the workers themselves are checked.
#include "pattern/pattern_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "pattern_view_fixture.h"
#include "scripted_port.h"

namespace {

using pattern::PatternView;
using pattern_test::kItemNone;
using pattern_test::kPatternWindow;
using pattern_test::PatternModel;
using pattern_test::sheetSettings;

constexpr ui::Size kViewSize{600, 500};

/// A dialog that records what the view asks and tells it.
class RecordingDelegate : public pattern::kPatternViewDelegate {
  public:
    std::uint8_t allowMove = 1;
    int asked = 0;
    int told = 0;
    std::uint8_t checkCenterMove() override {
        ++asked;
        return allowMove;
    }
    void changeReferenceValue() override { ++told; }
};

class PatternViewTest : public testing::Test {
  protected:
    PatternViewTest() {
        port.control(kPatternWindow, pattern::kPatternPreviewView).size = kViewSize;
        // The event loop turned while the workers run delivers what they posted.
        port.userDuringProcessEvents = [this] {
            ++turns;
            port.runPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        view.setCData(&host.model);
        view.setDelegate(&delegate);
        view.awakeFromNib();
    }
    void SetUp() override { ASSERT_TRUE(env.ready()); }

    /// Hands the view an RGB picture and the settings, then builds.
    void build(const PatternUISettings& settings,
               const pattern::RgbPixels& picture = pattern_test::photo(120, 80)) {
        view.setPatternUISettings(settings);
        view.setBaseImage(&strings, picture.bytes.data(), picture.bytes.size(),
                          static_cast<std::int32_t>(picture.width),
                          static_cast<std::int32_t>(picture.height));
        view.makeImageArray();
    }
    const pattern::PatternImage* reference() const {
        for (const auto& cell : view.cells()) {
            if (cell->m_ReferenceValue) {
                return cell.get();
            }
        }
        return nullptr;
    }

    pattern_test::PrivateTemporaryFolder temporary;
    main_dialog_test::DialogEnvironment env;
    PatternModel host;
    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings;
    RecordingDelegate delegate;
    PatternView view{port, kPatternWindow};
    int turns = 0;
};

TEST_F(PatternViewTest, BuildsEveryCellColourManagedInIndexOrder) {
    build(sheetSettings(3, 3));
    EXPECT_EQ(view.m_errCode(), 0u);
    ASSERT_EQ(view.cells().size(), 9u);
    EXPECT_FALSE(view.imageHidden());
    EXPECT_FALSE(view.m_imageMaking());
    for (std::size_t i = 0; i < view.cells().size(); ++i) {
        const auto& cell = *view.cells()[i];
        EXPECT_EQ(cell.m_index, static_cast<std::int32_t>(i));
        ASSERT_NE(cell.m_image, nullptr) << i;
        EXPECT_EQ(cell.m_errCode, 0u) << i;
    }
    const auto* centre = reference();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->m_index, 4);
}

TEST(PatternSheetPlacement, FitsTheSheetToTheLimitingSideAndCentresIt) {
    struct Case {
        const char* name;
        ui::Rect frame;
        double pw, ph;
        ui::Rect expected;
        double scale;
    };
    const Case cases[] = {
        // Wider than the sheet: the height limits, 2 points below the top, centred across (a
        // point to the left).
        {"wide frame", {0, 0, 600, 300}, 1000, 1000, {150, 0, 298, 298}, 1000.0 / 298},
        // Taller: the width limits.
        {"tall frame", {0, 0, 300, 600}, 2000, 1000, {0, 449, 298, 149}, 2000.0 / 298},
        {"frame offset", {10, 20, 402, 202}, 400, 400, {110, 20, 200, 200}, 2},
    };
    for (const Case& c : cases) {
        const auto placed = pattern::placeSheet(c.frame, c.pw, c.ph);
        ASSERT_TRUE(placed) << c.name;
        EXPECT_EQ(placed->imageRect, c.expected) << c.name;
        EXPECT_DOUBLE_EQ(placed->scale, c.scale) << c.name;
    }
    // An empty sheet, or a frame of 2 points or less, places nothing.
    EXPECT_FALSE(pattern::placeSheet({0, 0, 600, 300}, 0, 100));
    EXPECT_FALSE(pattern::placeSheet({0, 0, 2, 300}, 100, 100));
    EXPECT_FALSE(pattern::placeSheet({0, 0, 300, 1.5}, 100, 100));
}

TEST_F(PatternViewTest, CellsLieOnTheSheetAsTheLayoutPlacesThem) {
    build(sheetSettings(3, 2));
    ASSERT_EQ(view.cells().size(), 6u);
    const ui::Rect sheet = view.imageRect();
    // The sheet fits the view with its 2-point margins.
    EXPECT_NEAR(
        std::max(sheet.width - (kViewSize.width - 2), sheet.height - (kViewSize.height - 2)), 0,
        1e-9);
    EXPECT_NEAR(sheet.y + sheet.height, kViewSize.height - 2, 1e-9);
    // Row 0 of the layout is the top row of the view (y upward); columns run left to right.
    const auto& first = *view.cells()[0];
    const auto& right = *view.cells()[1];
    const auto& below = *view.cells()[3];
    EXPECT_GT(right.m_rect.x, first.m_rect.x);
    EXPECT_LT(below.m_rect.y, first.m_rect.y);
    for (const auto& cell : view.cells()) {
        EXPECT_GE(cell->m_rect.x, sheet.x);
        EXPECT_LE(cell->m_rect.x + cell->m_rect.width, sheet.x + sheet.width + 1e-9);
        EXPECT_GE(cell->m_rect.y, sheet.y - 1e-9);
        EXPECT_LE(cell->m_rect.y + cell->m_rect.height, sheet.y + sheet.height + 1e-9);
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    view.getUserPaperSize(&width, &height);
    EXPECT_EQ(width, pattern_test::kA4Width);
    EXPECT_GT(height, 0u);
}

TEST_F(PatternViewTest, FullSizeCellsSetApartLoseTwoPointsEachWay) {
    for (const std::int32_t space : {0, 1}) {
        PatternUISettings settings = sheetSettings(2, 1, kItemNone);
        settings.paperWSize = 9000;  // room for two full-size cells of the 10-inch image
        settings.paperHSize = 9000;
        settings.patternSize = 1;
        settings.patternSpace = space;
        build(settings);
        ASSERT_EQ(view.m_errCode(), 0u) << space;
        ASSERT_EQ(view.cells().size(), 2u) << space;
        const PatternPreviewInfo& layout = *view.layout();
        const double scale = layout.background[2] / view.imageRect().width;
        const PatternPreviewCell entry = pattern::layoutCell(layout, 0);
        const double shrink = space == 1 ? 2 : 0;
        const ui::Rect& r = view.cells()[0]->m_rect;
        EXPECT_NEAR(r.width, entry.width / scale - shrink, 1e-6) << space;
        EXPECT_NEAR(r.height, entry.height / scale - shrink, 1e-6) << space;
        EXPECT_NEAR(r.x, view.imageRect().x + entry.x / scale, 1e-6) << space;
    }
}

TEST_F(PatternViewTest, ToolTipsNameTheValuesYFirstOrTheOutsideText) {
    strings = dialogs_test::TableStrings{{"STEXT_PATTERN_OUTSIDE", "Out of range"}};
    // Five columns 20 apart around 0: the outer two lie beyond +-30 and are clamped.
    PatternUISettings settings = sheetSettings(5, 3, pattern_test::kItemMagenta, 20);
    build(settings);
    ASSERT_EQ(view.cells().size(), 15u);
    const auto& cells = view.cells();
    EXPECT_TRUE(cells[0]->m_outside);
    EXPECT_EQ(cells[0]->m_toolTip, "Out of range");
    EXPECT_FALSE(cells[6]->m_outside);
    EXPECT_EQ(cells[6]->m_toolTip, "[0, -20]");  // row 1 (Y 0), column 1 (X -20)
    EXPECT_EQ(view.toolTipAt({cells[8]->m_rect.x + 1, cells[8]->m_rect.y + 1}), "[0, 20]");
    EXPECT_FALSE(view.toolTipAt({0.5, 0.5}));
    // The view shows them over their cells.
    const auto& shown = port.control(kPatternWindow, pattern::kPatternPreviewView).drawing.toolTips;
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(shown[6], (ui::ToolTipRegion{cells[6]->m_rect, "[0, -20]"}));

    // Y none: one row, the X value alone.
    build(sheetSettings(3, 4, kItemNone));
    ASSERT_EQ(view.cells().size(), 3u);
    EXPECT_EQ(view.cells()[0]->m_toolTip, "[-5]");
    EXPECT_EQ(view.cells()[2]->m_toolTip, "[5]");
}

TEST_F(PatternViewTest, AnOutsideCellWithTheReferenceValuesIsNotTheReference) {
    // Reference X 40 lies beyond the cyan range: its cell is clamped to 30 and outside.
    PatternUISettings settings = sheetSettings(3, 1, kItemNone, 10);
    settings.referenceValue_X = 30;
    build(settings);
    ASSERT_EQ(view.cells().size(), 3u);
    // Columns 20, 30, 40: the last is clamped to 30 and marked outside.
    const auto& cells = view.cells();
    EXPECT_EQ(cells[1]->m_xValue, 30);
    EXPECT_TRUE(cells[1]->m_ReferenceValue);
    EXPECT_TRUE(cells[2]->m_outside);
    EXPECT_EQ(cells[2]->m_xValue, 30);
    EXPECT_FALSE(cells[2]->m_ReferenceValue);
}

TEST_F(PatternViewTest, WhatCannotBeLaidOutIsReportedAndHidden) {
    // A paper of no size: the core's result 10.
    PatternUISettings tiny = sheetSettings(3, 3);
    tiny.paperWSize = 0;
    tiny.paperHSize = 0;
    build(tiny);
    EXPECT_EQ(view.m_errCode(), pattern::kPatternImageSmall);
    EXPECT_FALSE(view.m_imageMaking());

    // No base image: no cells, hidden, the backdrop alone.
    PatternView empty{port, kPatternWindow};
    empty.setCData(&host.model);
    empty.awakeFromNib();
    empty.setPatternUISettings(sheetSettings(3, 3));
    empty.makeImageArray();
    EXPECT_EQ(empty.m_errCode(), pattern::kPatternNoCells);
    EXPECT_TRUE(empty.imageHidden());
    EXPECT_TRUE(empty.cells().empty());

    // Pixels whose size is no whole 1, 3 or 4 bytes a pixel give no base image either.
    const std::vector<std::uint8_t> twoBytes(10 * 10 * 2, 0x80);
    view.setBaseImage(&strings, twoBytes.data(), twoBytes.size(), 10, 10);
    EXPECT_TRUE(view.baseImage().bytes.empty());
    view.setBaseImage(&strings, twoBytes.data(), twoBytes.size(), 0, 10);
    EXPECT_TRUE(view.baseImage().bytes.empty());
    view.setPatternUISettings(sheetSettings(3, 3));
    view.makeImageArray();
    EXPECT_EQ(view.m_errCode(), pattern::kPatternNoCells);

    // A frame of 2 points or less lays nothing out.
    port.control(kPatternWindow, pattern::kPatternPreviewView).size = ui::Size{2, 400};
    view.getFrameRect();
    build(sheetSettings(3, 3));
    EXPECT_EQ(view.m_errCode(), pattern::kPatternNoCells);
    EXPECT_TRUE(view.imageHidden());
}

TEST_F(PatternViewTest, AClickOnAnotherCellMakesItTheReferenceAndTellsTheDialog) {
    build(sheetSettings(3, 3));
    ASSERT_EQ(view.cells().size(), 9u);
    const auto centreOf = [this](std::size_t i) {
        const ui::Rect& r = view.cells()[i]->m_rect;
        return ui::Point{r.x + r.width / 2, r.y + r.height / 2};
    };
    ColorAdjustValues before;
    host.model.getColorAdjustValues(&before);

    // The reference cell itself and a point outside every cell: nothing, nobody asked.
    view.mouseDown(centreOf(4));
    view.mouseDown({1, 1});
    EXPECT_EQ(delegate.asked, 0);
    // The dialog refuses the move: nothing changes.
    delegate.allowMove = 0;
    view.mouseDown(centreOf(5));
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_EQ(delegate.told, 0);
    EXPECT_EQ(reference()->m_index, 4);

    delegate.allowMove = 1;
    view.mouseDown(centreOf(5));  // row 1 (magenta 0), column 2 (cyan 5)
    EXPECT_EQ(delegate.told, 1);
    EXPECT_EQ(reference()->m_index, 5);
    EXPECT_EQ(view.patternUISettings().referenceValue_X, 5);
    EXPECT_EQ(view.patternUISettings().referenceValue_Y, 0);
    ColorAdjustValues after;
    host.model.getColorAdjustValues(&after);
    EXPECT_EQ(after.cr, 5);
    EXPECT_EQ(after.mg, 0);
    after.cr = before.cr;
    EXPECT_EQ(after, before);
    EXPECT_EQ(std::count_if(view.cells().begin(), view.cells().end(),
                            [](const auto& cell) { return cell->m_ReferenceValue; }),
              1);
}

TEST_F(PatternViewTest, AClickAfterTheViewIsGoneReachesNothing) {
    {
        PatternView closing{port, kPatternWindow};
        closing.setCData(&host.model);
        closing.setDelegate(&delegate);
        closing.awakeFromNib();
    }
    port.mouse(kPatternWindow, pattern::kPatternPreviewView, ui::MousePhase::down, {1, 1});
    EXPECT_EQ(delegate.asked, 0);
}

TEST_F(PatternViewTest, AClickOnAnOutsideCellChangesNothing) {
    build(sheetSettings(5, 1, kItemNone, 20));
    ASSERT_TRUE(view.cells()[0]->m_outside);
    const ui::Rect& r = view.cells()[0]->m_rect;
    view.mouseDown({r.x + 1, r.y + 1});
    EXPECT_EQ(delegate.asked, 0);
    EXPECT_EQ(reference()->m_index, 2);
}

/// A core whose first colour calls wait (up to two seconds) until as many run as the view allows,
/// and that records how many run at once, on which threads the profile sets are searched and when
/// they are closed.
struct SlowCore {
    std::mutex mutex;
    std::condition_variable company;
    int running = 0;
    int started = 0;
    int mostAtOnce = 0;
    int calls = 0;
    int callsWhenClosed = -1;
    int searches = 0;
    std::set<std::thread::id> threads;
    std::set<std::thread::id> searchThreads;
    pattern::CellCore table() {
        pattern::CellCore core = pattern::cellCoreSeam().production();
        const pattern::CellCore production = core;
        core.colorManage = [this, production](const CoreCommonInfoTbl& record, ColorDataRec& data,
                                              const PtnProfileInfoTbl* profiles) {
            {
                std::unique_lock lock(mutex);
                mostAtOnce = std::max(mostAtOnce, ++running);
                threads.insert(std::this_thread::get_id());
                company.notify_all();
                constexpr int kFull = static_cast<int>(pattern::kMaxCellWorkers);
                if (++started <= kFull) {
                    company.wait_for(lock, std::chrono::seconds(2),
                                     [this] { return running >= kFull; });
                }
            }
            const std::int32_t result = production.colorManage(record, data, profiles);
            std::lock_guard lock(mutex);
            --running;
            ++calls;
            return result;
        };
        core.openProfiles = [this, production](const CoreCommonInfoTbl& record,
                                               PtnProfileInfoTbl& profiles) {
            {
                std::lock_guard lock(mutex);
                ++searches;
                searchThreads.insert(std::this_thread::get_id());
            }
            return production.openProfiles(record, profiles);
        };
        core.closeProfiles = [this, production](PtnProfileInfoTbl& profiles) {
            {
                std::lock_guard lock(mutex);
                callsWhenClosed = running == 0 ? calls : -1;
            }
            production.closeProfiles(profiles);
        };
        return core;
    }
};

TEST_F(PatternViewTest, AtMostThreeWorkersRunAndTheBuildEndsAfterTheLast) {
    SlowCore slow;
    const pattern::CellCore core = slow.table();
    seam::ScopedOverride<pattern::CellCore> replaced(pattern::cellCoreSeam(), core);
    build(sheetSettings(5, 3));
    EXPECT_EQ(view.m_errCode(), 0u);
    EXPECT_EQ(slow.calls, 15);
    EXPECT_EQ(slow.mostAtOnce, static_cast<int>(pattern::kMaxCellWorkers));
    EXPECT_GE(slow.threads.size(), pattern::kMaxCellWorkers);
    EXPECT_FALSE(slow.threads.count(std::this_thread::get_id()));
    // The profile set was searched off the interface's thread, once.
    EXPECT_EQ(slow.searches, 1);
    EXPECT_FALSE(slow.searchThreads.count(std::this_thread::get_id()));
    // The interface kept turning its events while the workers ran.
    EXPECT_GT(turns, 0);
    EXPECT_EQ(port.offThreadCalls, 0);
    EXPECT_EQ(view.m_threadCounter(), 0);
    ASSERT_EQ(view.cells().size(), 15u);
    for (const auto& cell : view.cells()) {
        EXPECT_NE(cell->m_image, nullptr);
    }
}

TEST_F(PatternViewTest, AProfileSetServesUntilTheColourSettingsChangeAndClosesAfterItsWorkers) {
    SlowCore slow;
    const pattern::CellCore core = slow.table();
    seam::ScopedOverride<pattern::CellCore> replaced(pattern::cellCoreSeam(), core);
    build(sheetSettings(3, 2));
    // Other counts, the same colour settings: the same set.
    view.setCount(2, 3);
    view.makeImageArray();
    EXPECT_EQ(slow.searches, 1);
    EXPECT_EQ(slow.callsWhenClosed, -1);
    // The colour settings changed: a new set, and the old one closed with no worker running,
    // after every cell made with it.
    host.model.setMatchingMethod(2);
    view.makeImageArray();
    EXPECT_EQ(view.m_errCode(), 0u);
    EXPECT_EQ(slow.searches, 2);
    EXPECT_EQ(slow.callsWhenClosed, 12);
    EXPECT_EQ(slow.calls, 18);
}

TEST_F(PatternViewTest, SettingsChangedWhileTheEventsTurnLeaveTheRunningBuildAlone) {
    std::mutex mutex;
    std::set<std::int32_t> intervalsSeen;
    pattern::CellCore core = pattern::cellCoreSeam().production();
    const pattern::CellCore production = core;
    core.colorManage = [&](const CoreCommonInfoTbl& record, ColorDataRec& data,
                           const PtnProfileInfoTbl* profiles) {
        {
            const std::int32_t interval = record.patternXInterval;  // packed: read by value
            std::lock_guard lock(mutex);
            intervalsSeen.insert(interval);
        }
        return production.colorManage(record, data, profiles);
    };
    seam::ScopedOverride<pattern::CellCore> replaced(pattern::cellCoreSeam(), core);
    // The dialog sets another interval as soon as the events turn; the build goes on with its own.
    port.userDuringProcessEvents = [this] {
        view.setInterval(9, 9);
        port.runPosted();
    };
    build(sheetSettings(3, 3));
    EXPECT_EQ(view.m_errCode(), 0u);
    EXPECT_EQ(intervalsSeen, (std::set<std::int32_t>{5}));
    EXPECT_EQ(view.patternUISettings().xAdjustInterval, 9);
}

TEST_F(PatternViewTest, TheFirstFailingCellsCodeIsTheBuildsCode) {
    pattern::CellCore core = pattern::cellCoreSeam().production();
    const pattern::CellCore production = core;
    core.colorManage = [production](const CoreCommonInfoTbl& record, ColorDataRec& data,
                                    const PtnProfileInfoTbl* profiles) {
        // Cells 2 and 7 fail; the others succeed, whichever finishes last.
        if (data.cellIndex == 2 || data.cellIndex == 7) {
            return data.cellIndex == 2 ? 0x430142 : 0x40103;
        }
        return production.colorManage(record, data, profiles);
    };
    seam::ScopedOverride<pattern::CellCore> replaced(pattern::cellCoreSeam(), core);
    build(sheetSettings(3, 3));
    EXPECT_EQ(view.m_errCode(), 0x430142u);
    EXPECT_EQ(view.cells()[7]->m_errCode, 0x40103u);
}

}  // namespace
