// A user's journey through the choices of the print dialog's basic tab, on the offscreen platform.
// The machine has two printers of the second shipped model: the dialog asks which one to print on
// and the user keeps the first, then, in the basic tab, chooses the second through the printer
// selection; in the maintenance tab the black ink becomes matte black; back in the basic tab the
// user chooses the glossy photo medium from the media menu's photo category, 600 ppi, 16 bits, the
// highest print quality and three copies, and presses Print. The second printer receives the
// three copies in one job (a page each) whose attributes and page commands carry that medium,
// resolution and depth; the first printer receives nothing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/plugin_strings.h"
#include "installed_printer.h"
#include "journey_support.h"
#include "plugin_bundle.h"
#include "printed_gradient.h"
#include "qdxa_stream/qdxa_stream.h"
#include "stream_decoder/stream_decoder.h"
#include "support/missing_environment.h"

namespace {

using journey::kBasicTab;
using journey::kMainWindow;

// The second of the shipped models.
constexpr char kSecondShippedModel[] = "SL-2400";
constexpr char kPrinterSelect[] = "PLPrinterSelect";

// The choices, as the media database and the string table name them. The glossy medium is one
// of the media that only a printer with matte black ink offers.
constexpr char kMaintenanceTab[] = "STEXT_MAINTENANCE_TAB";
constexpr char kInkChangeQuestion[] = "MESS_CHANGE_INK_SYSTEM";
constexpr char kInkChange[] = "PLInkChange";
constexpr char kMatteBlack[] = "MENU_INK_MATBLACK";
constexpr char kMirrorNotice[] = "MESS_MIRROR_IMAGE_ON";
constexpr char kPhotoCategory[] = "STEXT_CAT_PHOTO_KEY";
constexpr char kGlossyMedium[] = "Premium Glossy Photo";
constexpr char k600Ppi[] = "STEXT_INPUTRES_600PPI";
constexpr char k16Bits[] = "STEXT_INPUTBIT_16BIT";
constexpr char kCopies[] = "3";

// What the printer is to receive for them.
constexpr std::uint32_t kGlossyQdxaMedium = 39;
constexpr std::uint32_t kCopyCount = 3;
constexpr char kResolutionCommand[] = "ESC*t600R";
constexpr char kHorizontalResolution[] = "HRESOLUTION";
constexpr char kResolution[] = "600";
// The glossy medium takes the first of the two 16-bit kinds, which prints 10-bit samples.
constexpr int kSixteenBitOutputDepth = 10;

// The job attribute of the medium type: a kind byte and a 16-bit medium identifier.
constexpr std::uint16_t kAttrMediumTypeEx = 2214;
constexpr std::size_t kMediumTypeBytes = 3;

constexpr char kRasterStart[] = "ESC*r1A";

// The attributes of a job's set-job, set-binder and set-document packets, in order.
std::vector<qdxastream::Attribute> jobAttributes(const std::string& data) {
    const qdxastream::Stream stream =
        qdxastream::splitPackets(std::vector<std::uint8_t>(data.begin(), data.end()));
    std::vector<qdxastream::Attribute> attributes;
    for (const qdxastream::Packet& packet : stream.packets) {
        if (const auto attribute = qdxastream::setAttribute(packet)) {
            attributes.push_back(*attribute);
        }
    }
    return attributes;
}

std::vector<std::vector<std::uint8_t>> valuesOf(const std::vector<qdxastream::Attribute>& all,
                                                std::uint16_t id) {
    std::vector<std::vector<std::uint8_t>> values;
    for (const qdxastream::Attribute& attribute : all) {
        if (attribute.id == id) {
            values.push_back(attribute.value);
        }
    }
    return values;
}

// A big-endian unsigned value.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = value << 8 | byte;
    }
    return value;
}

// The user sees the printer `address` named in the basic tab.
journey::ScriptedUser::Step showsPrinter(const std::string& address) {
    return {"the basic tab showing the printer " + address,
            [address] {
                QWidget* window = journey::shownWindow(kMainWindow);
                const auto* name =
                    window != nullptr ? window->findChild<QLineEdit*>("printerName") : nullptr;
                return name != nullptr && name->text() == QString::fromStdString(address);
            },
            [] {}};
}

class JourneyChoices : public testing::Test {
  protected:
    void SetUp() override {
        if (!machine_.missing().empty()) {
            SKIP_OR_FAIL_IN_CI() << machine_.missing();
        }
        ASSERT_TRUE(firstPrinter_.start()) << firstPrinter_.error();
        std::string error;
        // The first printer's queue is listed first, the machine's printer second.
        printers_ = host::InstalledPrinter::install(
            {firstPrinter_.address(), machine_.printer().address()}, kSecondShippedModel, &error);
        ASSERT_NE(printers_, nullptr) << error;
    }

    // The interface's text of `key`; `fallback` when the string table has none.
    std::string text(const char* key, const char* fallback = "") const {
        const std::string shown = strings_.text(key);
        return shown.empty() ? fallback : shown;
    }

    journey::JourneyMachine machine_;
    testsupport::TestPrinter firstPrinter_;
    std::unique_ptr<host::InstalledPrinter> printers_;
    const dialogs::PlugInStrings strings_{std::shared_ptr<const cf::Bundle>(
        cf::Bundle::open(host::PlugInBundle::builtFolder()).release())};
};

TEST_F(JourneyChoices, TheSecondPrinterReceivesThreeCopiesOfTheChosenMediumResolutionAndDepth) {
    std::string error;
    const auto shell = machine_.hostShell(host::HostType::ImageEditor, &error);
    ASSERT_NE(shell, nullptr) << error;

    std::string inkQuestion;
    std::string mirrorNotice;
    std::vector<journey::ScriptedUser::Step> steps = {
        journey::press(kPrinterSelect, "okButton"),
        showsPrinter(firstPrinter_.address()),
        journey::press(kMainWindow, "printerSelectBtn"),
    };
    journey::append(steps,
                    journey::chooseFromPopUp(kPrinterSelect, "printerSelectPopup",
                                             {journey::titled(machine_.printer().address())}));
    journey::append(
        steps,
        {journey::press(kPrinterSelect, "okButton"), showsPrinter(machine_.printer().address()),
         journey::chooseTab(kMainWindow, text(kMaintenanceTab)),
         journey::press(kMainWindow, "kInkChangeButton"), journey::answerAlert(&inkQuestion)});
    journey::append(steps, journey::chooseFromPopUp(kInkChange, "inkKindPopup",
                                                    {journey::titled(text(kMatteBlack))}));
    journey::append(steps, {journey::press(kInkChange, "okButton"),
                            journey::chooseTab(kMainWindow, text(kBasicTab))});
    journey::append(steps,
                    journey::chooseFromPopUp(kMainWindow, "mediumPopup",
                                             {journey::titled(text(kPhotoCategory, kPhotoCategory)),
                                              journey::titled(kGlossyMedium)}));
    // The glossy medium is printed on its back: the dialog says that it turns mirror printing on.
    journey::append(steps, {journey::answerAlert(&mirrorNotice),
                            journey::pressLabelled(kMainWindow, text(k600Ppi)),
                            journey::pressLabelled(kMainWindow, text(k16Bits))});
    journey::append(steps,
                    journey::chooseFromPopUp(kMainWindow, "printModePop", {journey::lastItem()}));
    journey::append(steps,
                    {journey::typeInto(kMainWindow, "copyEditText", kCopies), journey::pressPrint(),
                     journey::closeAfter(machine_.printer(), 1), journey::confirmClose()});

    host::DialogChoices choices;
    choices.model = kSecondShippedModel;
    const journey::DialogRun run = journey::runDialog(*shell, choices, std::move(steps));
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.userDone) << "the user waited in vain for " << run.waitingFor;
    EXPECT_TRUE(run.unexpectedAlerts.empty()) << "first alert: " << run.unexpectedAlerts.front();
    EXPECT_EQ(inkQuestion, text(kInkChangeQuestion));
    EXPECT_EQ(mirrorNotice, text(kMirrorNotice));
    EXPECT_TRUE(firstPrinter_.jobs().empty());
    ASSERT_EQ(machine_.printer().jobs().size(), 1u);

    const std::string data = machine_.printer().jobs().front().data;
    const std::vector<qdxastream::Attribute> attributes = jobAttributes(data);
    // The medium type: its kind, then the medium's QDXA medium identifier.
    const auto mediumTypes = valuesOf(attributes, kAttrMediumTypeEx);
    ASSERT_EQ(mediumTypes.size(), 1u);
    ASSERT_EQ(mediumTypes.front().size(), kMediumTypeBytes);
    EXPECT_EQ(bigEndian({mediumTypes.front().begin() + 1, mediumTypes.front().end()}),
              kGlossyQdxaMedium);

    const streamdecoder::DecodedStream stream =
        modeltest::decodedJob(std::vector<std::uint8_t>(data.begin(), data.end()), &error);
    ASSERT_TRUE(stream.ok) << error;
    EXPECT_EQ(std::count(stream.commands.begin(), stream.commands.end(), kRasterStart), kCopyCount);
    EXPECT_EQ(std::count(stream.commands.begin(), stream.commands.end(), kResolutionCommand),
              kCopyCount);
    const std::pair<std::string, std::string> resolution{kHorizontalResolution, kResolution};
    EXPECT_NE(std::find(stream.pjlSettings.begin(), stream.pjlSettings.end(), resolution),
              stream.pjlSettings.end());
    ASSERT_EQ(stream.rasters.size(), kCopyCount);
    for (const streamdecoder::Raster& raster : stream.rasters) {
        EXPECT_FALSE(raster.depths.empty());
        for (const int depth : raster.depths) {
            EXPECT_EQ(depth, kSixteenBitOutputDepth);
        }
    }
}

}  // namespace
