// The band loop over the image editor's lines through the core's own line converter: whole
// pages, upright, turned and mirrored, read back and checked against numpy's turn and mirror of
// the host image.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "band/band_services.h"
#include "band/tests/band_fixture.h"
#include "rastercore/result_codes.h"
#include "support/python_oracle.h"
#include "support/temporary_folder.h"

namespace {

using bandtest::BandJob;
using bandtest::Bytes;
using bandtest::JobSetup;

// The stream is a temporary, so the file is closed when this statement ends, before the Python
// check opens it.
void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Each case runs the whole band loop, decodes the raster it produced and leaves the comparison to
// a Python script, which gets the unturned source and the printed pixels as raw files and works
// out the turn and mirror itself.
TEST(BandConvert, PagesAreTheHostImageTurnedAndMirrored) {
    const struct {
        bool wide;
        bool rotate;
        std::int32_t mirror;
    } cases[] = {
        {false, false, 0}, {false, false, 1}, {false, true, 0},
        {false, true, 1},  {true, false, 1},  {true, true, 1},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.wide ? "16-bit" : "8-bit") +
                                  (c.rotate ? " turned" : "") + (c.mirror ? " mirrored" : "");
        JobSetup setup;
        setup.hostType = kHostTypeImageEditor;
        setup.wide = c.wide;
        setup.rotate = c.rotate;
        setup.mirror = c.mirror;
        setup.sourceWidth = 7;
        setup.sourceHeight = 5;
        BandJob job(setup);
        if (c.wide) {
            // The image editor's 16-bit samples run from 0 to 32768.
            for (std::uint16_t& sample : job.host.image.samples) {
                // Halving maps 65534 to 32767, and the extra one takes 65535 to 32768, the host's
                // top. Without this step the converter would clamp every sample from 32768 up to
                // 65535.
                sample = static_cast<std::uint16_t>(sample / 2 + (sample == 0xFFFF ? 1 : 0));
            }
        }
        PLGContext& context = job.context();
        // Codes 4 and 1 keep the host's depth, so these pages need neither of the host's sample
        // conversions.
        context.depthCode = c.wide ? 4 : 1;
        // Room for the longest line at the greater depth: 7 pixels of three 2-byte samples, 42
        // bytes. A turned line has only 5 pixels and needs 30.
        Bytes row(6 * 7);
        context.rgbRow = row.data();
        context.rgbRowSize = static_cast<std::uint32_t>(row.size());
        // Must be set before the run, so that the loop's lines go through the core's own
        // converter.
        job.services.bitConvert = coreBandServices().bitConvert;
        ASSERT_EQ(job.run(), rastercore::kResultOk) << label;

        const auto decoded = job.decoded();
        ASSERT_TRUE(decoded.ok) << label << ": " << decoded.error;
        ASSERT_EQ(decoded.rasters.size(), 1u) << label;
        // A turned page is as wide as the source is high, so its rows hold 5 pixels instead of 7.
        const std::uint32_t width = c.rotate ? setup.sourceHeight : setup.sourceWidth;
        Bytes printed;
        for (std::size_t y = 0; y < decoded.rasters[0].rows.size(); ++y) {
            const Bytes line = BandJob::pixelsOf(decoded.rasters[0], y, width);
            printed.insert(printed.end(), line.begin(), line.end());
        }
        Bytes source;
        for (std::uint32_t y = 0; y < setup.sourceHeight; ++y) {
            for (std::uint32_t x = 0; x < setup.sourceWidth; ++x) {
                // Read after the 16-bit samples were brought into the host's range, so the script
                // sees the same values the converter was given.
                job.host.image.appendPixel(source, x, y);
            }
        }
        testsupport::TemporaryFolder folder;
        writeFile(folder / "source.bin", source);
        writeFile(folder / "printed.bin", printed);
        EXPECT_EQ(testsupport::runPython(
                      std::string(CONVERT_TEST_DIR).append("/turn_oracle.py"),
                      {(folder / "source.bin").string(), (folder / "printed.bin").string(),
                       std::to_string(setup.sourceWidth), std::to_string(setup.sourceHeight),
                       c.wide ? "16" : "8", c.rotate ? "1" : "0", std::to_string(c.mirror)}),
                  0)
            << label;
    }
}

}  // namespace
