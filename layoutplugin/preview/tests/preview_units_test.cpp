// The preview's pictures on the recording host, whose document gives its size in points: the
// document's record takes the flattened layer's size in pixels.
#include "actions/unit_conversion.h"
#include "host_objects_fixture.h"
#include "preview/preview_area.h"
#include "preview/preview_picture.h"
#include "scripted_port.h"
#include "suites/layout_codes.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace layout {
namespace {

TEST_F(HostObjectsTest, ADocumentSizedInPointsIsReadAgainInPixelsFromItsLayer) {
    testsupport::TemporaryFolder folder;
    const testsupport::ScopedVariable temporary("TMPDIR", folder.path().c_str());
    dialogs_test::ScriptedPort port;
    PreviewArea preview(port, "Resource", "_previewArea");
    PEGettingDocumentInfoStr document{};
    // The recording host writes no file, so the preview gets no pictures; the size is read.
    EXPECT_EQ(loadPreviewPictures(0, nullptr, nullptr, document, preview), kLayoutNoError);
    EXPECT_EQ(document.sizeUnit, kUnitPixels);
    EXPECT_EQ(document.Width, 620);
    EXPECT_EQ(document.Height, 410);
    EXPECT_FALSE(preview.hasPictures());
    EXPECT_EQ(countLines(host.dump(), "play 'Cls '"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(HostObjectsTest, ADocumentSizedInPixelsIsNotReadAgain) {
    layouthost::Descriptor pixels = document();
    pixels.putUnitFloat("Wdth"_id, "#Pxl"_id, 1200.0).putUnitFloat("Hght"_id, "#Pxl"_id, 900.0);
    host.setObject("Dcmn"_id, pixels);
    testsupport::TemporaryFolder folder;
    const testsupport::ScopedVariable temporary("TMPDIR", folder.path().c_str());
    dialogs_test::ScriptedPort port;
    PreviewArea preview(port, "Resource", "_previewArea");
    PEGettingDocumentInfoStr document{};
    EXPECT_EQ(loadPreviewPictures(0, nullptr, nullptr, document, preview), kLayoutNoError);
    EXPECT_EQ(document.Width, 1200);
    EXPECT_EQ(document.Height, 900);
}

}  // namespace
}  // namespace layout
