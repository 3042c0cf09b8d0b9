// Every choice the plug-in offers prints: for each shipped model, every medium of its media
// database that the media menu lists, at every input resolution and depth the model offers for
// it, the host stand-in's job record goes through the print core to the test printer over LPR,
// with a quality the medium's quality menu lists, and the job decodes into the image. The layout
// options place the image where the usage text says, and a sideways print with a caption decodes
// into one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "helpers/kmenu.h"
#include "helpers/kstat.h"
#include "host_print_fixture.h"
#include "job_record.h"
#include "media/media_list.h"
#include "model_test_support.h"
#include "printed_gradient.h"
#include "printmode/print_mode_menu.h"
#include "printmode/print_mode_query.h"
#include "stream_decoder/page_image.h"

namespace {

using hostprint::kImageHeight;
using hostprint::kImageWidth;
constexpr std::uint32_t kEdge = 4;
// A caption of one letter: beside the turned gradient it is shorter than the image.
constexpr const char* kShortCaption = "I";
// The raster restart where the cursor stands, which a change of the raster's width needs.
constexpr char kRestartInPlace[] = "ESC*p+0x+0Y";
// A caption pixel darker than this is ink.
constexpr std::uint8_t kInkLevel = 128;
// Opened under no ink system, a database shows the media of every ink system.
constexpr std::int32_t kEveryInkSystem = 0;
constexpr std::int16_t kResolutionCodes[] = {1, 2};  // 300 and 600 ppi
constexpr std::uint32_t kPpiOfResolutionCode[] = {0, 300, 600};
constexpr std::int16_t kBitCodes[] = {0, 1, 2};  // 8-bit output, 10 and 12 bits
constexpr std::int32_t kMediaMenuOnlyEnabled = 1;
constexpr std::uint8_t kMediaMenuUnmarked = 0;
constexpr std::int32_t kCornerLayoutCode = 1;
constexpr std::int32_t kCentreLayoutCode = 2;

// The first values of a menu data array that `fill` fills.
template <typename Fill>
std::vector<std::int32_t> menuValues(Fill fill) {
    MenuDataArray menu = nullptr;
    KMenu::NewMenuData(&menu);
    fill(menu);
    std::vector<std::int32_t> values;
    const auto count = static_cast<std::int32_t>(menu->array()->size());
    for (std::int32_t index = 1; index <= count; ++index) {
        std::int32_t value = 0;
        KMenu::GetMenuData(menu, nullptr, &value, nullptr, nullptr, nullptr, index);
        values.push_back(value);
    }
    KMenu::DisposeMenuData(&menu);
    return values;
}

// One choice of the dialog: a model, a medium of its media menu, an input resolution and depth.
struct Offer {
    const char* model;
    std::int16_t medium;
    std::int16_t resolutionCode;
    std::int16_t bitCode;
    std::vector<std::int32_t> qualities;  ///< the print modes of the medium's quality menu
};

std::string describe(const Offer& offer) {
    return std::string(offer.model) + " medium " + std::to_string(offer.medium) + " at " +
           std::to_string(kPpiOfResolutionCode[offer.resolutionCode]) + " ppi, bit code " +
           std::to_string(offer.bitCode);
}

// What the dialog offers for the shipped model: the media its media menu lists (the database
// open under every ink system, as a printer of either ink shows one part of them), and for each
// the input resolutions and depths that the resolution and depth radios enable.
std::vector<Offer> offersOf(const modeltest::ShippedModel& shipped,
                            const modeltest::ModelEnvironment& env) {
    const auto model = modeltest::modelFor(shipped, env, kEveryInkSystem);
    std::uint8_t* media = model->getMediaData();
    const std::vector<std::int32_t> listed = menuValues([&](MenuDataArray menu) {
        ConstructMediaList(media, env.strings(), kStat::Get_RegionCode(), kMediaMenuOnlyEnabled,
                           kMediaMenuUnmarked, menu);
    });
    std::vector<Offer> offers;
    for (const std::int32_t value : listed) {
        const auto medium = static_cast<std::int16_t>(value);
        for (const std::int16_t resolutionCode : kResolutionCodes) {
            if (CheckSupportResolution(media, medium, 0, resolutionCode) != 1) {
                continue;
            }
            for (const std::int16_t bitCode : kBitCodes) {
                if (CheckSupportBit(media, shipped.printerID, medium, 0, resolutionCode, bitCode) !=
                    1) {
                    continue;
                }
                offers.push_back({shipped.name, medium, resolutionCode, bitCode,
                                  menuValues([&](MenuDataArray menu) {
                                      ConstructPrintModeList(media, env.strings(),
                                                             shipped.printerID, medium, 0,
                                                             resolutionCode, bitCode,
                                                             model->getPrintModeTblHdl(), menu);
                                  })});
            }
        }
    }
    return offers;
}

using OfferedPrints = hostprint::HostPrintTest;

TEST_F(OfferedPrints, EveryMediumResolutionAndDepthOfEveryShippedModelPrints) {
    std::size_t offered = 0;
    for (const auto& shipped : modeltest::kShippedModels) {
        const std::vector<Offer> offers = offersOf(shipped, env_);
        EXPECT_FALSE(offers.empty()) << shipped.name;
        for (const Offer& offer : offers) {
            ++offered;
            const std::string label = describe(offer);
            EXPECT_FALSE(offer.qualities.empty()) << label << ": no quality to choose";
            host::JobChoices choices;
            choices.model = offer.model;
            choices.medium = offer.medium;
            choices.inputResolution = offer.resolutionCode;
            choices.inputBit = offer.bitCode;
            const std::unique_ptr<host::JobRecord> job = fill(choices, label);
            if (job == nullptr) {
                continue;
            }
            // The choice reaches the core as made, at a quality the menu lists.
            const CoreCommonInfoTbl& record = *job->record();
            EXPECT_EQ(+record.mediumID, offer.medium) << label;
            EXPECT_EQ(+record.inputResolution, offer.resolutionCode) << label;
            EXPECT_EQ(+record.inputBit, offer.bitCode) << label;
            const bool listed = std::find(offer.qualities.begin(), offer.qualities.end(),
                                          +record.printMode) != offer.qualities.end();
            EXPECT_TRUE(listed) << label << ": print mode " << +record.printMode;
            const streamdecoder::PageImage page = print(*job, label);
            if (page.rgb.empty()) {
                continue;
            }
            // The image at 100 % at the working resolution, its red rising from left to right.
            const std::uint32_t scale =
                kPpiOfResolutionCode[offer.resolutionCode] / modeltest::kGradientPpi;
            EXPECT_EQ(page.width, kImageWidth * scale) << label;
            EXPECT_EQ(page.height, kImageHeight * scale) << label;
            EXPECT_LT(modeltest::middleRed(page, kEdge),
                      modeltest::middleRed(page, page.width - 1 - kEdge))
                << label;
        }
    }
    // Each model offers several media, and some of them 16-bit input or 600 ppi.
    EXPECT_GT(offered, 3 * std::size(modeltest::kShippedModels));
}

// The layout options put the image where the usage text says: centred on the page by default and
// with --centre, in the top-left corner of the printable area with --corner, in its top-right
// corner when the image is turned as well.
TEST_F(OfferedPrints, TheLayoutOptionsPlaceTheImage) {
    enum class Place { kCentre, kTopLeft, kTopRight };
    struct Case {
        std::vector<const char*> options;
        Place place;
    };
    const Case cases[] = {
        {{}, Place::kCentre},
        {{"--centre"}, Place::kCentre},
        {{"--corner"}, Place::kTopLeft},
        {{"--centre", "--corner"}, Place::kTopLeft},  // the last layout option counts
        {{"--corner", "--turn"}, Place::kTopRight},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const char* option : c.options) {
            label += std::string(option) + " ";
        }
        SCOPED_TRACE(label);
        const std::unique_ptr<host::JobRecord> job = fillFromCommandLine(c.options, label);
        ASSERT_NE(job, nullptr);
        ASSERT_FALSE(print(*job, label).rgb.empty());
        ASSERT_FALSE(stream_.rasters.empty());
        const streamdecoder::Raster& first = stream_.rasters.front();
        switch (c.place) {
            case Place::kCentre:
                EXPECT_EQ(+job->record()->printLayout, kCentreLayoutCode);
                EXPECT_GT(first.x, 0);
                EXPECT_GT(first.y, 0);
                break;
            case Place::kTopLeft:
                EXPECT_EQ(+job->record()->printLayout, kCornerLayoutCode);
                EXPECT_EQ(first.x, 0);
                EXPECT_EQ(first.y, 0);
                break;
            case Place::kTopRight:
                EXPECT_EQ(+job->record()->printLayout, kCornerLayoutCode);
                EXPECT_GT(first.x, 0);
                EXPECT_EQ(first.y, 0);
                break;
        }
    }
}

// A sideways print with a caption shorter than the image, both in the top-right corner: the caption
// ends before the image does, so the raster narrows on a line without a cursor move and restarts
// after a relative move of 0, 0. The printer goes on below the rows it has printed, so the page
// is one picture: the turned image exactly as the same print without a caption shows it, with
// nothing but the caption's neutral text beside it.
TEST_F(OfferedPrints, ASidewaysPrintWithACaptionIsOnePicture) {
    const std::vector<const char*> sideways = {"--corner", "--turn"};
    std::vector<const char*> captioned = sideways;
    captioned.insert(captioned.end(), {"--caption", kShortCaption});
    const std::unique_ptr<host::JobRecord> plainJob = fillFromCommandLine(sideways, "sideways");
    ASSERT_NE(plainJob, nullptr);
    const streamdecoder::PageImage image = print(*plainJob, "sideways");
    const std::unique_ptr<host::JobRecord> captionJob =
        fillFromCommandLine(captioned, "sideways with a caption");
    ASSERT_NE(captionJob, nullptr);
    const streamdecoder::PageImage page = print(*captionJob, "sideways with a caption");
    ASSERT_FALSE(image.rgb.empty());
    ASSERT_FALSE(page.rgb.empty());
    ASSERT_NE(std::find(stream_.commands.begin(), stream_.commands.end(), kRestartInPlace),
              stream_.commands.end())
        << "the caption print restarts no raster in place";

    // The turned image: as tall as the page, a quarter turn of the landscape gradient.
    EXPECT_EQ(image.height, kImageWidth);
    ASSERT_EQ(page.height, image.height);
    ASSERT_GT(page.width, image.width);
    const auto row = [](const streamdecoder::PageImage& p, std::uint32_t y) {
        return p.rgb.data() + std::size_t{y} * p.width * 3;
    };
    std::uint32_t inked = 0;
    for (std::uint32_t y = 0; y < page.height; ++y) {
        ASSERT_TRUE(std::equal(row(image, y), row(image, y) + image.width * 3, row(page, y)))
            << "image row " << y;
        for (std::uint32_t x = image.width; x < page.width; ++x) {
            const std::uint8_t* p = row(page, y) + std::size_t{x} * 3;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "caption pixel " << x << ", " << y;
            inked += p[0] < kInkLevel ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 0u) << "the caption shows no text";
}

}  // namespace
