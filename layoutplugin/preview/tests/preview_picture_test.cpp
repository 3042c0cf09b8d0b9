// The preview's pictures made on the executing stand-in host: what the two JPEG files hold while
// they exist, what the host looks like afterwards, the refused documents, the cancel and the
// failing steps, each of which leaves the host and the temporary folder as they were.
#include <cstddef>
#include <cstdio>
// libjpeg needs size_t and FILE declared before its header.
#include <jpeglib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "actions/unit_conversion.h"
#include "preview_host_fixture.h"
#include "suites/four_char_code.h"
#include "suites/layout_codes.h"

namespace layout::previewtest {
namespace {

using namespace layout::literals;

constexpr int kQuality = 55;
// Injected with failEvent and expected back from loadPreviewPictures unchanged, so a failing
// step's own code must reach the caller.
constexpr HostError kHostFailure = -25010;

// The luminance table of libjpeg's baseline quantisation before the quality scaling; libjpeg
// keeps tables in natural order.
constexpr unsigned kStandardLuminance[DCTSIZE2] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// What a JPEG file says of itself.
struct JpegFacts {
    int width = 0;
    int height = 0;
    int components = 0;
    bool rgbSource = false;  // coded as YCbCr from RGB
    int quality = 0;         // the quality whose luminance table the file carries, 0 none
};

// The quality 1..100 whose scaled luminance table equals the file's table.
int qualityOf(const JQUANT_TBL& table) {
    // The comparison of one candidate stops at its first differing entry, and the search returns
    // the lowest quality whose 64 entries agree.
    for (int quality = 1; quality <= 100; ++quality) {
        // libjpeg's percentage scaling in integer arithmetic: quality 25 gives 200, 50 gives 100,
        // 55 gives 90 and 100 gives 0.
        const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
        bool same = true;
        for (int i = 0; i < DCTSIZE2 && same; ++i) {
            // Adding 50 before the division rounds to the nearest integer. At quality 55 the first
            // entry is (16 * 90 + 50) / 100 = 14. The clamp keeps entries within a baseline
            // table's 1..255; at quality 100 the scale is 0 and each entry becomes 1.
            const long value = std::clamp((kStandardLuminance[i] * scale + 50L) / 100L, 1L, 255L);
            same = table.quantval[i] == value;
        }
        if (same) {
            return quality;
        }
    }
    // A table that fits no quality gives 0, the same value as a file without a table, so the
    // comparison with kQuality fails for both.
    return 0;
}

// Parses the header without decoding pixels; the marker segments before the image data already
// supply the size, the colour space and the quantisation tables.
JpegFacts readFacts(const std::string& bytes) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // its own errors through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    // libjpeg reads straight from this buffer without copying it, so the string must stay alive
    // and unchanged until the decompressor is destroyed.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    JpegFacts facts{static_cast<int>(info.image_width), static_cast<int>(info.image_height),
                    info.num_components, info.jpeg_color_space == JCS_YCbCr, 0};
    // Slot 0 is where libjpeg puts the luminance table by default; the pointer stays null when the
    // file defines no table there.
    if (info.quant_tbl_ptrs[0] != nullptr) {
        facts.quality = qualityOf(*info.quant_tbl_ptrs[0]);
    }
    // Frees the quantisation tables too, so the quality has to be worked out before this call.
    jpeg_destroy_decompress(&info);
    return facts;
}

// Binary mode keeps the bytes exact. A file that cannot be opened yields an empty string, which
// watchFiles skips.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PreviewPictureTest : public PreviewHostTest {
  protected:
    // Every distinct non-empty file content seen in the temporary folder at a turn, with the
    // mode of the document current then.
    void watchFiles() {
        // Shares the session's single turn hook with cancelAfter: whichever is called later
        // replaces the other, so a test can use one of them at a time.
        session.onTurn = [this] {
            for (const std::filesystem::path& file : leftFiles()) {
                EXPECT_EQ(file.filename().string().rfind("wexolay", 0), 0u) << file;
                const std::string bytes = contents(file);
                // Off only while the duplicate is made.
                EXPECT_TRUE(application.openNewDocsAsTabs);
                // A file can be seen at several turns, and may still be empty before the export
                // fills it. insert().second is true just for new content, so modesAtExport gains
                // one entry per distinct picture.
                if (!bytes.empty() && seen.insert(bytes).second) {
                    modesAtExport.push_back(application.current()->mode);
                }
            }
        };
    }
    // Cancels in the turn after the `occurrence`-th play of `event`.
    void cancelAfter(const char* event, int occurrence) {
        // The event pointer is captured, not its text, so it must outlive the run; the callers
        // pass string literals.
        session.onTurn = [this, event, occurrence] {
            // Counts plays since the dump was last cleared, so a test that runs several cases must
            // clear the dump first. With >= the flag is simply set again at later turns.
            if (plays(event) >= occurrence) {
                cancel = 1;
            }
        };
    }
    int plays(const char* event) const {
        return countLines(host.dump(), std::string("play '") + event + "'");
    }
    // The host and the folder as they were before the run.
    void expectNothingLeft() {
        // Expects the photograph to be the sole open document, so a test that opens a second one
        // has to make its own checks.
        EXPECT_EQ(application.documents().size(), 1u) << "the duplicate is still open";
        // The next line dereferences the pointer, so a null here must end this helper; the calling
        // test itself carries on.
        ASSERT_NE(application.current(), nullptr);
        EXPECT_EQ(application.current()->id, photoId);
        EXPECT_TRUE(application.openNewDocsAsTabs) << "the tabs preference was not restored";
        EXPECT_TRUE(leftFiles().empty()) << "the temporary file was left";
    }

    std::set<std::string> seen;
    std::vector<HostTypeID> modesAtExport;
};

TEST_F(PreviewPictureTest, GreyAndCmykDocumentsGiveTwoRgbJpegsOfAtMost400PixelsAtQuality55) {
    // Flattened onto white before any run, as the reference that shows the user's pixels are
    // untouched afterwards.
    const std::vector<layouthost::Rgba> before = photo().composite({255, 255, 255, 255});
    for (const HostTypeID mode : {layouthost::kModeGrey, layouthost::kModeCmyk}) {
        SCOPED_TRACE(mode == layouthost::kModeGrey ? "grey" : "CMYK");
        photo().mode = mode;
        // Both collections outlive a round of the loop; without clearing, the grey round's files
        // would be counted again in the CMYK round.
        seen.clear();
        modesAtExport.clear();
        watchFiles();
        // A new area for each mode, so pictures from the previous round cannot satisfy
        // hasPictures.
        PreviewArea fresh(port, kWindow, kView);
        ASSERT_EQ(loadPreviewPictures(0, &cancel, &session, document, fresh), kLayoutNoError);

        // The set holds distinct contents, so two entries also show that the blurred file differs
        // from the normal one.
        ASSERT_EQ(seen.size(), 2u) << "the normal and the blurred picture";
        for (const std::string& bytes : seen) {
            const JpegFacts facts = readFacts(bytes);
            EXPECT_EQ(facts.width, 400);
            EXPECT_EQ(facts.height, 300);
            EXPECT_EQ(facts.components, 3);
            EXPECT_TRUE(facts.rgbSource);
            EXPECT_EQ(facts.quality, kQuality);
        }
        for (const HostTypeID exported : modesAtExport) {
            EXPECT_EQ(exported, layouthost::kModeRgb) << "exported before the RGB conversion";
        }
        ASSERT_TRUE(fresh.hasPictures());
        EXPECT_EQ(fresh.normalPicture()->width, 400);
        EXPECT_EQ(fresh.blurredPicture()->height, 300);
        EXPECT_NE(fresh.normalPicture()->pixels, fresh.blurredPicture()->pixels);

        // The record must describe the user's document, with its full size and original mode, not
        // the reduced RGB duplicate.
        EXPECT_EQ(document.Width, kPhotoWidth);
        EXPECT_EQ(document.Height, kPhotoHeight);
        EXPECT_EQ(document.ColorSpace, mode);
        EXPECT_EQ(photo().mode, mode) << "the user's document was converted";
        EXPECT_EQ(photo().composite({255, 255, 255, 255}), before);
        EXPECT_EQ(photo().width, kPhotoWidth);
        expectNothingLeft();
    }
}

TEST_F(PreviewPictureTest, AnotherDocumentIsMadeCurrentFirstAndStaysCurrent) {
    // A second document of 20 x 10 = 200 pixels, so the run has to find the photograph by its id
    // instead of taking whichever is current.
    application.open("Other.png", 20, 10, std::vector<layouthost::Rgba>(200));
    ASSERT_EQ(load(static_cast<uint32_t>(photoId)), kLayoutNoError);
    EXPECT_EQ(document.DocumentID, photoId);
    EXPECT_EQ(document.Width, kPhotoWidth);
    // Two documents are right here: the photograph and the other one, with the duplicate closed
    // again.
    EXPECT_EQ(application.documents().size(), 2u);
    EXPECT_EQ(application.current()->id, photoId);
}

TEST_F(PreviewPictureTest, UnsupportedDocumentsAreRefusedBeforeTheHostIsTouched) {
    struct Case {
        const char* name;
        HostTypeID mode;
        int depth;
        int32_t result;
    };
    // The last row is the counterpart to the refusals: 16 bits per channel must still be accepted.
    const Case cases[] = {
        {"32-bit RGB", layouthost::kModeRgb, 32, kLayoutBitDepthNotSupported},
        {"1-bit grey", layouthost::kModeGrey, 1, kLayoutBitDepthNotSupported},
        {"Lab", "LbCl"_id, 8, kLayoutColorModeNotSupported},
        {"indexed", "IndC"_id, 8, kLayoutColorModeNotSupported},
        {"16-bit RGB", layouthost::kModeRgb, 16, kLayoutNoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        photo().mode = c.mode;
        photo().depth = c.depth;
        // plays counts over the whole dump, so the events of the previous case have to go before
        // the zero counts mean anything.
        host.clearDump();
        EXPECT_EQ(load(), c.result);
        if (c.result != kLayoutNoError) {
            EXPECT_EQ(plays("Dplc"), 0);
            EXPECT_EQ(plays("setd"), 0) << "the tabs preference was touched";
        }
        expectNothingLeft();
    }
}

TEST_F(PreviewPictureTest, ACancelClosesTheDuplicateRestoresThePreferenceAndRemovesTheFile) {
    struct Case {
        const char* name;
        const char* event;
        int occurrence;
        int exports;
        bool normalPicture;
    };
    // The blur comes between the two exports. A cancel after the first export therefore stops
    // before the normal picture is loaded, while one during the blur finds it loaded but leaves
    // the blurred one missing.
    const Case cases[] = {
        {"right after the duplication", "Dplc", 1, 0, false},
        {"after the first export", "Expr", 1, 1, false},
        {"during the blur", "GsnB", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.clearDump();
        // The previous case left the flag at 1, which would cancel this run too early.
        cancel = 0;
        cancelAfter(c.event, c.occurrence);
        PreviewArea fresh(port, kWindow, kView);
        EXPECT_EQ(loadPreviewPictures(0, &cancel, &session, document, fresh), kLayoutUserCancelled);
        EXPECT_EQ(plays("Expr"), c.exports);
        // The duplicate exists in each of the three cases, so it must be closed exactly once.
        EXPECT_EQ(plays("Cls "), 1);
        EXPECT_EQ(fresh.normalPicture() != nullptr, c.normalPicture);
        EXPECT_FALSE(fresh.hasPictures());
        expectNothingLeft();
    }
}

TEST_F(PreviewPictureTest, AFailingStepStopsTheRunWithItsCode) {
    // Each host step failing, with the exports made up to it and the step that must not follow.
    struct Case {
        const char* event;
        HostTypeID id;
        int occurrence;
        int exports;
        const char* next;
    };
    // A failed play still counts in the dump, so a failing first export gives 1 and a failing
    // second gives 2. The blur row has no next step to check, because its successor is another
    // export and one has already been played; its count of 1 shows that the second did not run.
    const Case cases[] = {
        {"Dplc", "Dplc"_id, 1, 0, "FltI"},  {"FltI", "FltI"_id, 1, 0, "ImgS"},
        {"ImgS", "ImgS"_id, 1, 0, "CnvM"},  {"CnvM", "CnvM"_id, 1, 0, "Expr"},
        {"Expr", "Expr"_id, 1, 1, "GsnB"},  {"GsnB", "GsnB"_id, 1, 1, nullptr},
        {"Expr", "Expr"_id, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " #" + std::to_string(c.occurrence));
        host.clearDump();
        host.failEvent(c.id, kHostFailure, c.occurrence);
        PreviewArea fresh(port, kWindow, kView);
        EXPECT_EQ(loadPreviewPictures(0, &cancel, &session, document, fresh), kHostFailure);
        EXPECT_EQ(plays("Expr"), c.exports);
        if (c.next != nullptr) {
            EXPECT_EQ(plays(c.next), 0) << c.next << " ran after the failure";
        }
        EXPECT_FALSE(fresh.hasPictures());
        // When the duplication itself fails there is nothing to close. The string_view compares
        // the text, where two plain pointers would compare addresses.
        EXPECT_EQ(plays("Cls "), std::string_view(c.event) == "Dplc" ? 0 : 1);
        expectNothingLeft();
    }
}

TEST_F(PreviewPictureTest, NoTemporaryFolderStopsBeforeTheExport) {
    // Names a folder that does not exist inside the test's own; the object must live until the run
    // is over, since it restores the variable when it goes out of scope.
    const testsupport::ScopedVariable missing("TMPDIR", (folder / "gone").c_str());
    EXPECT_EQ(load(), kLayoutTemporaryFileFailed);
    EXPECT_EQ(plays("Expr"), 0);
    expectNothingLeft();
}

TEST_F(PreviewPictureTest, WithoutACancelFlagOrSessionTheRunCompletes) {
    // Both the cancel flag and the session are optional, so the run must test them for null before
    // using them.
    EXPECT_EQ(loadPreviewPictures(0, nullptr, nullptr, document, preview), kLayoutNoError);
    EXPECT_TRUE(preview.hasPictures());
    expectNothingLeft();
}

TEST_F(PreviewPictureTest, AnUnreadablePictureLeavesTheViewBlank) {
    ASSERT_EQ(load(), kLayoutNoError);
    CRE_CanvasLayoutStr cl{};
    cl.newDocInfo = {"", "RGBC"_id, kUnitPixels, 3000, 2000, 300, 8, "", "Wht "_id, 255, 255, 255};
    cl.sizeUnit = kUnitPixels;
    cl.cvThickness = 150;
    preview.initPreviewArea(&document, &cl);
    preview.setFrame({0, 0, 402, 302});
    preview.loadPrevImages();
    // A reference, so the counts and operations read below are those of the latest drawing: 1
    // after the first load, 2 after the second.
    const auto& view = port.windows[kWindow].controls[kView];
    EXPECT_EQ(view.drawings, 1);
    EXPECT_FALSE(view.drawing.ops.empty());

    const std::filesystem::path broken = folder / "broken.jpg";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before setBlurImage reads it.
    std::ofstream(broken) << "not a picture";
    EXPECT_FALSE(preview.setBlurImage(broken));
    preview.loadPrevImages();
    EXPECT_EQ(view.drawings, 2);
    EXPECT_TRUE(view.drawing.ops.empty()) << "not even the frame is drawn";
}

}  // namespace
}  // namespace layout::previewtest
