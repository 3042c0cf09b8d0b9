// Image files opened as documents.
#include <gtest/gtest.h>

#include "document_file.h"
#include "document_fixtures.h"
#include "support/temporary_folder.h"

namespace layouthost {
namespace {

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

TEST(OpenImageFile, AFileThatIsNoImageOpensNothing) {
    testsupport::TemporaryFolder folder;
    Application application;
    std::string error;
    EXPECT_EQ(openImageFile(application, folder / "missing.png", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(application.current(), nullptr);
}

}  // namespace
}  // namespace layouthost
