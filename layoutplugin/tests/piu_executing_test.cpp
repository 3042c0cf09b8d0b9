// The host-object readers, recorded actions and host units on the executing stand-in host: the
// objects they name in real documents, and the host's own conversion of points into pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application.h"
#include "document_executor.h"
#include "layouthost/host_codes.h"
#include "recording_host_fixture.h"
#include "suites/piu_actions.h"
#include "suites/piu_get_info.h"
#include "suites/piu_units.h"

namespace layout {
namespace {

using namespace layout::literals;
using layouthost::Layer;
using layouthost::Rgba;

// Puts questions to the readers and unit helpers about two small open documents and compares the
// answers with the documents themselves. The fixture attaches an executor to the recording host,
// then opens Beach.png with the layers Sky and Sand, and after it Forest.png with Trees.
// Forest.png is therefore current, and a reader that is given no document speaks of that one.
// Names go through nameBy, which turns a name or an error code into one string, so that successes
// and failures are compared alike.
constexpr int kDocumentWidth = 40;
constexpr int kDocumentHeight = 30;
constexpr double kDocumentResolution = 300.0;
constexpr uint32_t kNameSize = 64;

class PIUExecutingTest : public RecordingHostTest {
  protected:
    PIUExecutingTest() : executor(application, host.registry()) {
        host.setExecutor(&executor);
        // This pointer is kept while the second document is opened, so the application must not
        // move its documents when one is added.
        first = &openWithLayers("Beach.png", {"Sky", "Sand"});
        second = &openWithLayers("Forest.png", {"Trees"});
    }

    // A document of its background and one layer above it for each name; it becomes current.
    layouthost::Document& openWithLayers(const std::string& title,
                                         const std::vector<std::string>& names) {
        layouthost::Document& document = application.open(
            title, kDocumentWidth, kDocumentHeight,
            std::vector<Rgba>(kDocumentWidth * kDocumentHeight, Rgba{200, 100, 50, 255}));
        document.resolution = kDocumentResolution;
        for (const std::string& name : names) {
            document.layers.push_back(
                Layer::filled(name, nextLayerId++, document.canvas(), Rgba{10, 20, 30, 255}));
        }
        return document;
    }

    // The 'Nm  ' a reader gives, or its error as text.
    template <typename Read>
    std::string nameBy(Read read) {
        char name[kNameSize] = {};
        uint32_t size = kNameSize;
        const int32_t error = read(name, &size);
        return error == 0 ? std::string(name) : "error " + std::to_string(error);
    }

    layouthost::Application application;
    // Declared after the application its constructor is given: members are built in this order and
    // destroyed in reverse.
    layouthost::DocumentExecutor executor;
    layouthost::Document* first = nullptr;
    layouthost::Document* second = nullptr;
    // Runs on across both documents: Sky is 500, Sand 501, Trees 502. No identifier can be
    // mistaken for an index.
    int nextLayerId = 500;
};

TEST_F(PIUExecutingTest, ReadersNameLayersByIndexAndIdentifierInTheirDocument) {
    const HostTypeID layer = "Lyr "_id;
    const HostTypeID document = "Dcmn"_id;
    const HostTypeID name = "Nm  "_id;
    // Layer 0 is the background, so Sky is 1 and Sand is 2.
    const int sand = first->layers[2].id;
    // Indexes count from the background at 0, so 1 in the current Forest.png is Trees.
    EXPECT_EQ(nameBy([&](char* text, uint32_t* size) {
                  return PIUGetInfoByIndex(layer, name, 1, text, size);
              }),
              "Trees");
    // The first number belongs to the layer and the second to the document: layer 2 of document 0,
    // Beach.png, although that one is not current.
    EXPECT_EQ(nameBy([&](char* text, uint32_t* size) {
                  return PIUGetInfoByIndexIndex(layer, document, name, 2, 0, text, size);
              }),
              "Sand");
    EXPECT_EQ(nameBy([&](char* text, uint32_t* size) {
                  return PIUGetInfoByIDID(layer, document, name, static_cast<uint32_t>(sand),
                                          static_cast<uint32_t>(first->id), text, size);
              }),
              "Sand");
    EXPECT_EQ(nameBy([&](char* text, uint32_t* size) {
                  return PIUGetInfoByID(document, "Ttl "_id, static_cast<uint32_t>(first->id), text,
                                        size);
              }),
              "Beach.png");
    EXPECT_EQ(nameBy([&](char* text, uint32_t* size) {
                  return PIUGetInfoByIndex(layer, name, 2, text, size);
              }),
              "error " + std::to_string(layouthost::kHostErrorNoSuchObject))
        << "the current document has two layers";
    // Documents count from 0 too, so 2 is one past the last.
    EXPECT_EQ(nameBy([&](char* text, uint32_t* size) {
                  return PIUGetInfoByIndexIndex(layer, document, name, 0, 2, text, size);
              }),
              "error " + std::to_string(layouthost::kHostErrorNoSuchObject))
        << "two documents are open";
}

TEST_F(PIUExecutingTest, TheBackgroundIsTheCurrentDocumentsBottomLayer) {
    HostBoolean background = 0;
    // The flag has a fixed size, so no size pointer is passed.
    EXPECT_EQ(PIUGetBackgroundInfo("Bckg"_id, &background, nullptr), 0);
    EXPECT_NE(background, 0);
    EXPECT_EQ(nameBy([](char* text, uint32_t* size) {
                  return PIUGetBackgroundInfo("Nm  "_id, text, size);
              }),
              layouthost::kBackgroundName);

    // A document whose bottom layer is no background has none.
    second->layers.front().background = false;
    // The layer is still there at the bottom, so the error shows that its background flag decides
    // and not its position.
    EXPECT_EQ(PIUGetBackgroundInfo("Bckg"_id, &background, nullptr),
              layouthost::kHostErrorNoSuchObject);
}

TEST_F(PIUExecutingTest, AHostWithoutRecordedActionsRefusesToPlayOrNameThem) {
    EXPECT_EQ(PIUActionsPlayByName("Canvas", "Wrap"), layouthost::kHostErrorNotSupported);
    char name[kNameSize] = {};
    EXPECT_EQ(PIUActionsGetName("ASet"_id, uint32_t{1}, name, kNameSize),
              layouthost::kHostErrorNotSupported);
}

// The host sizes an image given in points as the conversion does; pixels go back to the points.
TEST_F(PIUExecutingTest, PointsBecomeThePixelsTheHostMakesOfThem) {
    // At 72 points to the inch, 7.2 points at 300 ppi are 7.2 × 300 / 72 = 30 pixels. The result
    // is whole, so rounding takes nothing away and the way back gives 7.2 again.
    constexpr double kPoints = 7.2;
    layouthost::Descriptor size;
    size.putUnitFloat("Wdth"_id, "#Rlt"_id, kPoints);
    HostActionDescriptor descriptor = host.makeDescriptor(size);
    HostActionDescriptor result = nullptr;
    // The event resizes the current document, which is why the width is read from `second` below,
    // where it started at 40.
    ASSERT_EQ(sPSActionControl->Play(&result, "ImgS"_id, descriptor, HOST_DIALOG_SILENT), 0);
    // The test frees both descriptors, the result handed back by Play and the one it made itself.
    sPSActionDescriptor->Free(result);
    sPSActionDescriptor->Free(descriptor);
    EXPECT_EQ(second->width, UnitsToPixels(kPoints, "#Rlt"_id, kDocumentResolution));
    EXPECT_DOUBLE_EQ(PixelsToUnits(second->width, "#Rlt"_id, kDocumentResolution), kPoints);
}

}  // namespace
}  // namespace layout
