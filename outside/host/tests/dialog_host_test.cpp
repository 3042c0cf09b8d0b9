// The host's side of the print dialog: the preview it hands out (the image reduced to at most 1024
// pixels a side, by the host itself or here by area averaging, one byte a sample in the host's
// colour type), the record's dialog fields, and the callbacks through which the dialog reads the
// preview row by row and tells the host that it opens and closes.
#include "dialog_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host_options.h"
#include "host_shell.h"
#include "imaging/reducer/zoom_mini.h"

namespace {

using host::DialogCall;

constexpr std::uint32_t kTop16 = 65535;

host::Image uniformImage(std::uint32_t width, std::uint32_t height, int channels, int bits,
                         std::uint16_t value) {
    host::Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.bits = bits;
    image.samples.assign(std::size_t{width} * height * static_cast<std::size_t>(channels), value);
    return image;
}

host::DialogIdentity identity() {
    host::DialogIdentity id;
    id.plugInTitle = "Print";
    id.plugInVersion = "6.0.0";
    id.interfaceName = "Host 6.0.0";
    id.shellIdentifier = "com.stratoline.host";
    id.hostVersion = 6;
    id.printerQueue = "SL-7440";
    return id;
}

std::unique_ptr<host::HostShell> shellOf(host::Image image, host::HostType type) {
    std::string error;
    auto shell = host::HostShell::create(std::move(image), type, "image.tif", &error);
    EXPECT_NE(shell, nullptr) << error;
    return shell;
}

std::int32_t readRow(CommonInfoTable* table, std::uint64_t* row) {
    return table->readPreviewProc(table, row, table->hostReference, table);
}

// Reads every row as the dialog does; the result of the last call.
std::int32_t readAllRows(CommonInfoTable* table) {
    std::uint64_t row = 0;
    std::int32_t result = 0;
    while (result == 0 && row < static_cast<std::uint64_t>(table->preview.height)) {
        result = readRow(table, &row);
    }
    return result;
}

TEST(HostPreview, TheLongerSideIsAtMost1024PixelsAndNeverEnlarged) {
    struct Case {
        std::uint32_t width, height, previewWidth, previewHeight;
    };
    const Case cases[] = {
        {6000, 4000, 1024, 683}, {4000, 6000, 683, 1024}, {1025, 1025, 1024, 1024},
        {800, 600, 800, 600},    {1024, 10, 1024, 10},    {3000, 1, 1024, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const host::Image image = uniformImage(c.width, c.height, 1, 8, 0);
        const host::HeldRows rows(image.samples.data(), image.width, image.channels);
        host::PreviewImage preview({&rows, image.width, image.height, image.channels, image.bits});
        EXPECT_EQ(preview.width(), c.previewWidth);
        EXPECT_EQ(preview.height(), c.previewHeight);
        EXPECT_EQ(preview.byteCount(), std::size_t{c.previewWidth} * c.previewHeight);
    }
}

TEST(HostPreview, SamplesAreBytesOfTheImagesColourType) {
    struct Case {
        int channels, bits;
        std::uint16_t sample;
        std::uint8_t previewSample;
    };
    const Case cases[] = {
        {1, 8, 200, 200}, {3, 8, 17, 17},  {4, 8, 255, 255},
        {1, 16, 0, 0},    {3, 16, 257, 1}, {4, 16, 32896, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
        const host::Image image = uniformImage(1500, 700, c.channels, c.bits, c.sample);
        const host::HeldRows rows(image.samples.data(), image.width, image.channels);
        host::PreviewImage preview({&rows, image.width, image.height, image.channels, image.bits});
        ASSERT_EQ(preview.channels(), c.channels);
        while (preview.makeNextRow()) {
        }
        ASSERT_EQ(preview.rowsMade(), preview.height());
        const std::uint8_t* data = preview.data();
        EXPECT_TRUE(std::all_of(data, data + preview.byteCount(),
                                [&](std::uint8_t v) { return v == c.previewSample; }));
    }
}

// Rows that cannot be read: the first `readable` ones can.
class FailingRows : public host::ImageRows {
  public:
    FailingRows(const host::Image& image, std::uint32_t readable)
        : held_(image.samples.data(), image.width, image.channels), readable_(readable) {}
    bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
              std::uint16_t* out) const override {
        return top + rows <= readable_ && held_.read(left, top, width, rows, out);
    }

  private:
    host::HeldRows held_;
    std::uint32_t readable_;
};

// A source row the host cannot read stops the preview there instead of reducing garbage.
TEST(HostPreview, ARowTheHostCannotReadStopsThePreview) {
    const host::Image image = uniformImage(100, 50, 1, 8, 90);
    const FailingRows rows(image, 20);
    host::PreviewImage preview({&rows, image.width, image.height, 1, 8});
    while (preview.makeNextRow()) {
    }
    EXPECT_EQ(preview.rowsMade(), 20u);
}

// A ramp from black at the left edge to white at the right: each preview column is the average
// of the source columns it covers, to within the reducer's softened seams.
TEST(HostPreview, EachPixelIsTheAverageOfTheAreaItCovers) {
    constexpr std::uint32_t kWidth = 2500, kHeight = 300;
    host::Image image = uniformImage(kWidth, kHeight, 1, 16, 0);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            image.samples[std::size_t{y} * kWidth + x] =
                static_cast<std::uint16_t>(x * kTop16 / (kWidth - 1));
        }
    }
    const host::HeldRows rows(image.samples.data(), kWidth, 1);
    host::PreviewImage preview({&rows, kWidth, kHeight, 1, 16});
    while (preview.makeNextRow()) {
    }
    const std::uint32_t width = preview.width();
    for (std::uint32_t y = 0; y < preview.height(); ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t first = x * kWidth / width;
            const std::uint32_t last = (x + 1) * kWidth / width;  // one past
            double sum = 0;
            for (std::uint32_t s = first; s < last; ++s) {
                sum += image.samples[s];
            }
            const double expected = sum / (last - first) * 255 / kTop16;
            const std::uint8_t got = preview.data()[std::size_t{y} * width + x];
            ASSERT_NEAR(got, expected, 1.5) << "column " << x << " row " << y;
        }
    }
}

// Rows that note each read: its first row and its row count.
class CountedRows : public host::ImageRows {
  public:
    explicit CountedRows(const host::Image& image)
        : held_(image.samples.data(), image.width, image.channels) {}
    bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
              std::uint16_t* out) const override {
        reads.emplace_back(top, rows);
        return held_.read(left, top, width, rows, out);
    }
    mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> reads;

  private:
    host::HeldRows held_;
};

// The preview of `image` reduced by the reducer a source row at a time, as bytes.
std::vector<std::uint8_t> rowByRowReduction(const host::Image& image, std::uint32_t width,
                                            std::uint32_t height) {
    ComZoomMini* reducer = nullptr;
    EXPECT_EQ(comZoomMini_Open(&reducer, width, height, image.width, image.height,
                               std::int64_t{16} * image.channels),
              0);
    const std::size_t rowSamples = std::size_t{image.width} * image.channels;
    std::vector<std::uint16_t> reduced(std::size_t{width} * image.channels);
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        std::int32_t ready = 0;
        comZoomMini_Exec(reducer, reduced.data(), image.samples.data() + y * rowSamples, &ready);
        if (ready != 0) {
            for (const std::uint32_t value : reduced) {
                bytes.push_back(static_cast<std::uint8_t>((value * 255 + kTop16 / 2) / kTop16));
            }
        }
    }
    comZoomMini_Close(reducer);
    return bytes;
}

// The image is read once, in bands of whole rows from the top, each row in one band only, and
// the preview is the reduction the reducer makes of the rows one at a time.
TEST(HostPreview, TheImageIsReadOnceInBandsIntoTheSameReduction) {
    struct Case {
        std::uint32_t width, height;
        int channels;
    };
    const Case cases[] = {{2500, 300, 3}, {1500, 2100, 1}, {700, 64, 3}, {40, 1100, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        host::Image image = uniformImage(c.width, c.height, c.channels, 16, 0);
        for (std::size_t i = 0; i < image.samples.size(); ++i) {
            image.samples[i] = static_cast<std::uint16_t>(i * 7919 % (kTop16 + 1));
        }
        const CountedRows rows(image);
        host::PreviewImage preview({&rows, c.width, c.height, c.channels, 16});
        while (preview.makeNextRow()) {
        }
        ASSERT_EQ(preview.rowsMade(), preview.height());
        const std::vector<std::uint8_t> expected =
            rowByRowReduction(image, preview.width(), preview.height());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), preview.data(),
                               preview.data() + preview.byteCount()));
        std::uint32_t next = 0;
        for (const auto& [top, count] : rows.reads) {
            EXPECT_EQ(top, next);
            EXPECT_LE(count, host::kPreviewBandRows);
            next = top + count;
        }
        EXPECT_EQ(next, c.height);
        EXPECT_EQ(rows.reads.size(),
                  (c.height + host::kPreviewBandRows - 1) / host::kPreviewBandRows);
    }
}

// A host that reduces its image itself: a sample of its reduction is the reduced pixel's row and
// column mixed, so that a band put in the wrong place shows. It notes every band asked for and
// every read of rows at full size (which it reads from `image`); from row `failingTop` on it
// cannot hand out a band.
class ReducingRows : public host::ImageRows {
  public:
    static constexpr std::uint32_t kNeverFails = std::numeric_limits<std::uint32_t>::max();

    ReducingRows(const host::Image& image, std::uint32_t failingTop)
        : held_(image.samples.data(), image.width, image.channels),
          channels_(image.channels),
          failingTop_(failingTop) {}
    bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
              std::uint16_t* out) const override {
        fullReads.emplace_back(top, rows);
        return held_.read(left, top, width, rows, out);
    }
    bool readReduced(std::uint32_t width, std::uint32_t height, std::uint32_t top,
                     std::uint32_t rows, std::uint8_t* out) const override {
        bands.push_back({width, height, top, rows});
        if (top >= failingTop_) {
            return false;
        }
        for (std::uint32_t y = top; y < top + rows; ++y) {
            for (std::uint32_t x = 0; x < width * static_cast<std::uint32_t>(channels_); ++x) {
                *out++ = sampleAt(x, y);
            }
        }
        return true;
    }
    static std::uint8_t sampleAt(std::uint32_t x, std::uint32_t y) {
        return static_cast<std::uint8_t>(x * 3 + y * 7 + 1);
    }

    struct Band {
        std::uint32_t width, height, top, rows;
    };
    mutable std::vector<Band> bands;
    mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> fullReads;

  private:
    host::HeldRows held_;
    int channels_;
    std::uint32_t failingTop_;
};

// The preview of an image the host reduces itself is the host's reduction, taken a band at a time
// from the top at the preview's size, and no row of the image is read at full size; a reduction
// that stops after its first band stops the preview there. A host that does not reduce the image,
// and an image that needs no reduction, are read row by row (a black image gives a black preview).
TEST(HostPreview, AHostsOwnReductionIsTakenBandByBandInPlaceOfTheRows) {
    constexpr std::uint32_t kNeverFails = ReducingRows::kNeverFails;
    struct Case {
        const char* label;
        std::uint32_t width, height;
        int channels;
        std::uint32_t failingTop;
        std::uint32_t rowsMade;  ///< 0: every row of the preview
        bool reducedByHost;
    };
    const Case cases[] = {
        {"a large RGB photo", 6000, 4000, 3, kNeverFails, 0, true},
        {"a tall grey scan", 1500, 2100, 1, kNeverFails, 0, true},
        {"a reduction that stops at its second band", 6000, 4000, 3, host::kReducedBandRows,
         host::kReducedBandRows, true},
        {"a host that reduces nothing", 3000, 2000, 3, 0, 0, false},
        {"an image at the preview's size", 1000, 700, 3, kNeverFails, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const host::Image image = uniformImage(c.width, c.height, c.channels, 16, 0);
        const ReducingRows rows(image, c.failingTop);
        host::PreviewImage preview({&rows, c.width, c.height, c.channels, 16});
        while (preview.makeNextRow()) {
        }
        EXPECT_EQ(preview.rowsMade(), c.rowsMade != 0 ? c.rowsMade : preview.height());
        EXPECT_EQ(rows.fullReads.empty(), c.reducedByHost);
        if (!c.reducedByHost) {
            EXPECT_LE(rows.bands.size(), 1u);
            EXPECT_TRUE(std::all_of(preview.data(), preview.data() + preview.byteCount(),
                                    [](std::uint8_t v) { return v == 0; }));
            continue;
        }
        std::uint32_t next = 0;
        for (const ReducingRows::Band& band : rows.bands) {
            EXPECT_EQ(band.width, preview.width());
            EXPECT_EQ(band.height, preview.height());
            EXPECT_EQ(band.top, next);
            EXPECT_LE(band.rows, host::kReducedBandRows);
            next = band.top + band.rows;
        }
        const std::size_t rowSamples = preview.rowBytes();
        for (std::uint32_t y = 0; y < preview.rowsMade(); ++y) {
            for (std::uint32_t x = 0; x < rowSamples; ++x) {
                ASSERT_EQ(preview.data()[y * rowSamples + x], ReducingRows::sampleAt(x, y))
                    << "sample " << x << " of row " << y;
            }
        }
    }
}

// The record tells the plug-in the title, versions, names and queue, and where the preview lies:
// the image editor's in the image's colour type, the photo application's in RGB.
TEST(DialogRecord, NamesTheHostAndHandsOutThePreviewOfTheHostsColourType) {
    struct Case {
        host::HostType type;
        int channels;
        int previewChannels;
    };
    const Case cases[] = {
        {host::HostType::ImageEditor, 1, 1},
        {host::HostType::ImageEditor, 3, 3},
        {host::HostType::PhotoApplication, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("host type " + std::to_string(static_cast<int>(c.type)) + ", " +
                     std::to_string(c.channels) + " channels");
        const auto shell = shellOf(uniformImage(2048, 1000, c.channels, 8, 90), c.type);
        ASSERT_NE(shell, nullptr);
        {
            host::DialogHost dialog(*shell, identity());
            const CommonInfoTable& t = *dialog.table();
            // The packed record's pointers, read where they are aligned.
            const cf::Value* strings[] = {t.pluginTitle, t.pluginVersion, t.interfaceName,
                                          t.shellBundleIdentifier, t.printerQueueName};
            const char* expected[] = {"Print", "6.0.0", "Host 6.0.0", "com.stratoline.host",
                                      "SL-7440"};
            for (std::size_t i = 0; i < std::size(strings); ++i) {
                ASSERT_NE(strings[i], nullptr) << expected[i];
                EXPECT_EQ(*strings[i]->string(), expected[i]);
            }
            EXPECT_EQ(+t.hostMajorVersion, 6u);
            EXPECT_EQ(t.hostType, static_cast<std::uint8_t>(c.type));

            const void* data = t.preview.data;
            EXPECT_EQ(data, dialog.preview().data());
            EXPECT_EQ(+t.preview.width, 1024.0);
            EXPECT_EQ(+t.preview.height, 500.0);
            const std::uint64_t size = t.preview.size;
            EXPECT_EQ(size, std::uint64_t{1024} * 500 * c.previewChannels);
            EXPECT_EQ(+t.preview.rowBytes, 1024u * c.previewChannels);
            EXPECT_EQ(dialog.preview().channels(), c.previewChannels);
        }
        // Once the dialog side is gone the record points at nothing of it.
        const CommonInfoTable& t = *shell->table();
        const cf::Value* title = t.pluginTitle;
        const cf::Value* queue = t.printerQueueName;
        const void* data = t.preview.data;
        const HostPreviewReadProc read = t.readPreviewProc;
        EXPECT_EQ(title, nullptr);
        EXPECT_EQ(queue, nullptr);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(read, nullptr);
        EXPECT_EQ(shell->dialog(), nullptr);
    }
}

TEST(DialogRecord, WithoutAQueueTheRecordNamesNone) {
    const auto shell = shellOf(uniformImage(8, 8, 3, 8, 0), host::HostType::ImageEditor);
    ASSERT_NE(shell, nullptr);
    host::DialogIdentity id = identity();
    id.printerQueue.reset();
    host::DialogHost dialog(*shell, id);
    const cf::Value* queue = dialog.table()->printerQueueName;
    EXPECT_EQ(queue, nullptr);
}

// The command line asks for a dialog on the image, for the model's queue, with a printer to
// install only when one is named.
TEST(DialogOptions, ADialogNamesTheModelsQueueAndThePrinterGiven) {
    struct Case {
        std::vector<const char*> arguments;
        std::optional<host::DialogKind> kind;
        std::string model;
        std::optional<std::string> printer;
    };
    const Case cases[] = {
        {{"--dialog"}, host::DialogKind::Print, "SL-7440", std::nullopt},
        {{"--version-dialog"}, host::DialogKind::Version, "SL-7440", std::nullopt},
        {{"--dialog", "--printer", "127.0.0.9", "--model", "SL-2400"},
         host::DialogKind::Print,
         "SL-2400",
         "127.0.0.9"},
        {{"--printer", "127.0.0.9"}, std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("stratoline-host")};
        std::string label;
        for (const char* argument : c.arguments) {
            argv.push_back(const_cast<char*>(argument));
            label += std::string(argument) + " ";
        }
        argv.push_back(const_cast<char*>("image.tif"));
        SCOPED_TRACE(label);
        std::string error;
        const auto options = host::parseOptions(static_cast<int>(argv.size()), argv.data(), &error);
        ASSERT_TRUE(options.has_value()) << error;
        ASSERT_EQ(options->dialog.has_value(), c.kind.has_value());
        if (c.kind) {
            EXPECT_EQ(options->dialog->kind, *c.kind);
            EXPECT_EQ(options->dialog->model, c.model);
            EXPECT_EQ(options->dialog->printerAddress, c.printer);
        }
    }
}

// The dialog calls the host before it opens, reads the preview rows in order (the photo
// application's worker through a byte copy of the record), tells the host when the reading ends
// and when the dialog has closed.
TEST(DialogCallbacks, ThePreviewIsReadRowByRowInOrderBetweenTheOpeningCalls) {
    for (const host::HostType type :
         {host::HostType::ImageEditor, host::HostType::PhotoApplication}) {
        SCOPED_TRACE("host type " + std::to_string(static_cast<int>(type)));
        const auto shell = shellOf(uniformImage(3000, 2000, 3, 16, 32896), type);
        ASSERT_NE(shell, nullptr);
        host::DialogHost dialog(*shell, identity());
        CommonInfoTable* table = dialog.table();
        ASSERT_EQ(table->beforeDialogProc(table, table->hostReference, table), 0);

        CommonInfoTable copy;
        std::memcpy(&copy, table, sizeof copy);
        CommonInfoTable* reader = type == host::HostType::PhotoApplication ? &copy : table;
        std::uint64_t row = 5;
        EXPECT_NE(readRow(reader, &row), 0) << "a row out of order";
        EXPECT_EQ(row, 5u);
        EXPECT_EQ(readAllRows(reader), 0);
        EXPECT_EQ(dialog.preview().rowsMade(), dialog.preview().height());
        row = dialog.preview().height();
        EXPECT_NE(readRow(reader, &row), 0) << "a row past the last";
        EXPECT_NE(readRow(reader, nullptr), 0);
        const std::uint8_t* data = dialog.preview().data();
        EXPECT_TRUE(std::all_of(data, data + dialog.preview().byteCount(),
                                [](std::uint8_t v) { return v == 128; }));

        EXPECT_EQ(table->afterPreviewProc(reader, reader->hostReference, reader), 0);
        EXPECT_EQ(table->afterDialogProc(table, table->hostReference, table), 0);
        const std::vector<DialogCall> expected = {DialogCall::BeforeDialog, DialogCall::PreviewRows,
                                                  DialogCall::AfterPreview,
                                                  DialogCall::AfterDialog};
        EXPECT_EQ(dialog.calls(), expected);
    }
}

}  // namespace
