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

// The preview's pictures loaded for the host's document into `record`, with the temporary files
// in a folder of the test's own.
class PreviewDocumentSize : public HostObjectsTest {
  protected:
    int32_t loadPictures() { return loadPreviewPictures(0, nullptr, nullptr, record, preview); }

    testsupport::TemporaryFolder folder;
    const testsupport::ScopedVariable temporary{"TMPDIR", folder.path().c_str()};
    dialogs_test::ScriptedPort port;
    PreviewArea preview{port, "Resource", "_previewArea"};
    PEGettingDocumentInfoStr record{};
};

TEST_F(PreviewDocumentSize, ADocumentSizedInPointsIsReadAgainInPixelsFromItsLayer) {
    // The recording host writes no file, so the preview gets no pictures; the size is read.
    EXPECT_EQ(loadPictures(), kLayoutNoError);
    EXPECT_EQ(record.sizeUnit, kUnitPixels);
    EXPECT_EQ(record.Width, 620);
    EXPECT_EQ(record.Height, 410);
    EXPECT_FALSE(preview.hasPictures());
    EXPECT_EQ(countLines(host.dump(), "play 'Cls '"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(PreviewDocumentSize, ADocumentSizedInPixelsIsNotReadAgain) {
    layouthost::Descriptor pixels = document();
    pixels.putUnitFloat("Wdth"_id, "#Pxl"_id, 1200.0).putUnitFloat("Hght"_id, "#Pxl"_id, 900.0);
    host.setObject("Dcmn"_id, pixels);
    EXPECT_EQ(loadPictures(), kLayoutNoError);
    EXPECT_EQ(record.Width, 1200);
    EXPECT_EQ(record.Height, 900);
}

}  // namespace
}  // namespace layout
