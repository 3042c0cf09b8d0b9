// The test-pattern preview through the scripted port on a real settings model of the shipped
// printer: the print core lays the sheet out and colour-manages the cells through the job record
// the pattern record filler makes; tests put a slow or failing core in place of the cells' calls
// only where the workers themselves are checked.
#include "pattern/pattern_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "pattern_view_fixture.h"
#include "scripted_port.h"

namespace {

using pattern::PatternView;
using pattern_test::kItemNone;
using pattern_test::PatternModel;
using pattern_test::sheetSettings;

constexpr char kWindow[] = "PLPatternUI";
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
        port.control(kWindow, pattern::kPatternPreviewView).size = kViewSize;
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

    main_dialog_test::DialogEnvironment env;
    PatternModel host;
    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings;
    RecordingDelegate delegate;
    PatternView view{port, kWindow};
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

}  // namespace
