// Image files opened as documents.
#include <gtest/gtest.h>

#include "document_file.h"
#include "document_fixtures.h"
#include "support/temporary_folder.h"

namespace layouthost {
namespace {

// Opens files from disk through openImageFile and checks both the document it returns and the
// application's current document. The first test writes its own PNG and expects an exact match,
// the second compares two corpus JPEGs within a rounding margin, and the third opens a path that
// does not exist. Each test has its own Application, so no open document carries over.
TEST(OpenImageFile, APngBecomesTheCurrentDocumentPixelForPixel) {
    testsupport::TemporaryFolder folder;
    const Document pattern = testing::patternDocument(7, 5);
    ASSERT_TRUE(writePng(pattern, folder / "photo.png"));
    Application application;
    std::string error;
    Document* document = openImageFile(application, folder / "photo.png", &error);
    ASSERT_NE(document, nullptr) << error;
    EXPECT_EQ(application.current(), document);
    EXPECT_EQ(document->title, "photo.png");
    EXPECT_EQ(document->mode, kModeRgb);
    EXPECT_EQ(document->depth, 8);
    EXPECT_EQ(document->resolution, 72.0);
    EXPECT_EQ(document->composite(kWhite), pattern.composite(kWhite));
    EXPECT_TRUE(document->layers[0].background);
}

// A photograph's JPEG, written by another program, opens with its resolution; its CMYK twin (the
// same picture's inks, no black) opens as CMYK with the picture's colours, its first pixel black.
TEST(OpenImageFile, AJpegPhotographBecomesADocument) {
    const std::filesystem::path corpus(HOST_IMAGE_CORPUS);
    Application application;
    std::string error;
    const Document* rgb = openImageFile(application, corpus / "rgb8.jpg", &error);
    ASSERT_NE(rgb, nullptr) << error;
    EXPECT_EQ(rgb->mode, kModeRgb);
    EXPECT_EQ(rgb->depth, 8);
    EXPECT_EQ(rgb->resolution, 300.0);
    // `rgb` is still read after this second open, so opening another file must leave earlier
    // documents in place.
    const Document* cmyk = openImageFile(application, corpus / "cmyk8.jpg", &error);
    ASSERT_NE(cmyk, nullptr) << error;
    EXPECT_EQ(cmyk->mode, kModeCmyk);
    // Equal sizes are asserted first because the loop below uses one index, bounded by the first
    // composite alone, for both pixel lists.
    ASSERT_EQ(cmyk->width, rgb->width);
    ASSERT_EQ(cmyk->height, rgb->height);
    constexpr int kJpegRounding = 8;  // both files' rounding
    const std::vector<Rgba> fromInks = cmyk->composite(kWhite);
    const std::vector<Rgba> fromRgb = rgb->composite(kWhite);
    for (std::size_t i = 0; i < fromInks.size(); ++i) {
        ASSERT_NEAR(fromInks[i].r, fromRgb[i].r, kJpegRounding) << i;
        ASSERT_NEAR(fromInks[i].g, fromRgb[i].g, kJpegRounding) << i;
        ASSERT_NEAR(fromInks[i].b, fromRgb[i].b, kJpegRounding) << i;
    }
}

TEST(OpenImageFile, AFileThatIsNoImageOpensNothing) {
    testsupport::TemporaryFolder folder;
    Application application;
    std::string error;
    EXPECT_EQ(openImageFile(application, folder / "missing.png", &error), nullptr);
    // A failed open reports both by the null pointer and by a message, and leaves the application
    // without a current document.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(application.current(), nullptr);
}

}  // namespace
}  // namespace layouthost
