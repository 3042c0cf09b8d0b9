// The executor behind the host's suites: a play and a read made through the C routines reach the
// document model, and string identifiers agree between plug-in and executor.
#include <gtest/gtest.h>

#include "document_executor.h"
#include "document_fixtures.h"
#include "layouthost/host.h"
#include "layouthost/host_codes.h"

namespace layouthost {
namespace {

// Drives the executor from outside, through the function tables that a plug-in acquires from the
// host. Each test builds a DocumentExecutor on the host's own registry and hands it over with
// setExecutor; from then on suite calls reach the application's documents and menus. Descriptors
// and references are handles that the test frees itself. `acquired` fetches a table by name and
// version and casts it to the type the caller names, so that type must match the suite.
template <typename T>
const T* acquired(Host& host, const char* name, int32_t version) {
    const void* suite = nullptr;
    EXPECT_EQ(host.basicSuite()->AcquireSuite(name, version, &suite), 0) << name;
    return static_cast<const T*>(suite);
}

TEST(ExecutorBehindTheHost, PlaysAndReadsThroughTheSuites) {
    Host host;
    Application application;
    // Sharing the host's registry makes the identifier that StringIDToTypeID gives for "bounds"
    // below the same key the executor puts into its answer. With a registry of its own the lookup
    // could miss.
    DocumentExecutor executor(application, host.registry());
    host.setExecutor(&executor);
    application.open("photo", 6, 5, testing::patternPixels(6, 5));
    const auto* descriptors = acquired<PSActionDescriptorProcs>(host, kPSActionDescriptorSuite,
                                                                kPSActionDescriptorSuiteVersion);
    const auto* references = acquired<PSActionReferenceProcs>(host, kPSActionReferenceSuite,
                                                              kPSActionReferenceSuiteVersion);
    const auto* control =
        acquired<PSActionControlProcs>(host, kPSActionControlSuite, kPSActionControlSuiteVersion);

    // Layer via copy of a selected rectangle, as the canvas builder plays it.
    HostActionDescriptor selection = nullptr;
    HostActionDescriptor rectangle = nullptr;
    HostActionReference channel = nullptr;
    ASSERT_EQ(descriptors->Make(&selection), 0);
    ASSERT_EQ(descriptors->Make(&rectangle), 0);
    ASSERT_EQ(references->Make(&channel), 0);
    references->PutProperty(channel, fourCC("Chnl"), fourCC("fsel"));
    descriptors->PutReference(selection, fourCC("null"), channel);
    const HostTypeID pixels = fourCC("#Pxl");
    // Selects rows 1 to 3 and columns 2 to 4 of the 6 x 5 picture. The pattern is opaque
    // throughout, so the copied layer's visible bounds equal the selection and its right edge
    // reads back as 5.
    descriptors->PutUnitFloat(rectangle, fourCC("Top "), pixels, 1);
    descriptors->PutUnitFloat(rectangle, fourCC("Left"), pixels, 2);
    descriptors->PutUnitFloat(rectangle, fourCC("Btom"), pixels, 4);
    descriptors->PutUnitFloat(rectangle, fourCC("Rght"), pixels, 5);
    descriptors->PutObject(selection, fourCC("T   "), fourCC("Rctn"), rectangle);
    HostActionDescriptor result = nullptr;
    ASSERT_EQ(control->Play(&result, fourCC("setd"), selection, HOST_DIALOG_SILENT), 0);
    // A successful Play leaves a result descriptor even for a silent event. It is freed before the
    // next Play overwrites the variable, or the live count at the end would not be 0.
    descriptors->Free(result);
    ASSERT_EQ(control->Play(&result, fourCC("CpTL"), nullptr, HOST_DIALOG_SILENT), 0);
    descriptors->Free(result);

    HostActionReference target = nullptr;
    ASSERT_EQ(references->Make(&target), 0);
    // The copy became the target layer, so this reads the new layer and not the background.
    references->PutEnumerated(target, fourCC("Lyr "), fourCC("Ordn"), fourCC("Trgt"));
    HostActionDescriptor layer = nullptr;
    ASSERT_EQ(control->Get(&layer, target), 0);
    HostTypeID boundsKey = 0;
    ASSERT_EQ(control->StringIDToTypeID("bounds", &boundsKey), 0);
    HostTypeID boundsClass = 0;
    HostActionDescriptor bounds = nullptr;
    ASSERT_EQ(descriptors->GetObject(layer, boundsKey, &boundsClass, &bounds), 0);
    HostTypeID unit = 0;
    double right = 0.0;
    ASSERT_EQ(descriptors->GetUnitFloat(bounds, fourCC("Rght"), &unit, &right), 0);
    EXPECT_EQ(unit, pixels);
    EXPECT_EQ(right, 5.0);
    EXPECT_EQ(application.current()->layers.size(), 2u);

    // `rectangle` and `channel` were put into `selection`, yet the test still has to free their
    // own handles.
    for (HostActionDescriptor made : {selection, rectangle, layer, bounds}) {
        descriptors->Free(made);
    }
    references->Free(channel);
    references->Free(target);
    EXPECT_EQ(host.liveObjects(), 0u);
}

TEST(ExecutorBehindTheHost, ShowsTheApplicationsMenusThroughTheMenuSuite) {
    Host host;
    Application application;
    const auto* menus = acquired<HostMenuSuite>(host, kHostMenuSuite, kHostMenuSuiteVersion);
    HostMenuRef bar = nullptr;
    // A host without an executor has no application and so no main menu.
    ASSERT_EQ(menus->GetMainMenu(&bar), 0);
    EXPECT_EQ(bar, nullptr);

    DocumentExecutor executor(application, host.registry());
    // The menu table was acquired before the executor was set and is used again without a new
    // acquire; the same call now finds the application's menu bar.
    host.setExecutor(&executor);
    application.registerExportPlugIn({"File", "Export"}, "Print...",
                                     [](const Document&) { return HostError(0); });
    ASSERT_EQ(menus->GetMainMenu(&bar), 0);
    ASSERT_NE(bar, nullptr);
    uint32_t count = 0;
    ASSERT_EQ(menus->CountItems(bar, &count), 0);
    EXPECT_EQ(count, application.menuBar().submenu.size());
    const char* title = nullptr;
    HostMenuRef file = nullptr;
    ASSERT_EQ(menus->GetItemTitle(bar, 1, &title), 0);
    EXPECT_STREQ(title, "File");
    ASSERT_EQ(menus->GetItemSubmenu(bar, 1, &file), 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(menus->CountItems(file, &count), 0);
    HostMenuRef exportMenu = nullptr;
    // `count` holds the number of items in File from the call above, and Export is the last of
    // them.
    ASSERT_EQ(menus->GetItemSubmenu(file, count - 1, &exportMenu), 0);
    // Starts out non-null, so that the null checked afterwards proves the call wrote it.
    HostMenuRef none = bar;
    ASSERT_EQ(menus->GetItemSubmenu(exportMenu, 0, &none), 0);
    EXPECT_EQ(none, nullptr) << "a command opens no menu";

    // Items past the end and references that are no menu of the application are refused.
    EXPECT_EQ(menus->GetItemTitle(bar, count + 10, &title), kHostErrorParameter);
    // A real MenuItem, but outside the application's menu tree, so it must be refused for not
    // belonging there.
    MenuItem stranger;
    EXPECT_EQ(menus->CountItems(reinterpret_cast<HostMenuRef>(&stranger), &count),
              kHostErrorParameter);
    EXPECT_EQ(menus->CountItems(nullptr, &count), kHostErrorParameter);
    EXPECT_EQ(host.basicSuite()->ReleaseSuite(kHostMenuSuite, kHostMenuSuiteVersion), 0);
}

}  // namespace
}  // namespace layouthost
