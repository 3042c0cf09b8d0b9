// libDovoCommonLib.so exports the interface, printer-address and discovery functions by their C
// names.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Loads the built library as a client would at run time and looks up each public function by its
// unmangled name, then checks that a few internal names cannot be found the same way. A function
// added to the exported interface needs its name in the list to be covered here.
TEST(DovoCommonLibExports, InterfaceAndAddressFunctions) {
    // RTLD_NOW resolves the library's undefined functions at once, so a missing one fails here and
    // not at a later call.
    void* library = ::dlopen(DOVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    // Must end the test: on Linux a null handle makes dlsym search the default scope, and the
    // lookups would no longer be about this library.
    ASSERT_NE(library, nullptr) << ::dlerror();
    const char* names[] = {
        "IOS_Initialize",
        "IOS_Terminate",
        "IOS_GetVersion",
        "IOS_GetConnectionCount",
        "IOS_GetConnectionCountOnSandbox",
        "IOS_GetWorkDirectoryWithoutRoom",
        "IOS_JobOpen",
        "IOS_JobOpen2",
        "IOS_JobOpenOnSandbox",
        "IOS_JobOpen2OnSandbox",
        "IOS_JobSend",
        "IOS_JobCancel",
        "IOS_JobClose",
        "IOS_AdminOpen",
        "IOS_AdminOpenOnSandbox",
        "IOS_AdminGetInfo",
        "IOS_AdminSetInfo",
        "IOS_AdminControlInfo",
        "IOS_AdminClose",
        "IOS_PrinterAddressCreate",
        "IOS_PrinterAddressDispose",
        "IOS_GetPrinterName",
        "IOS_PrinterAddressGetIomName",
        "IOS_PrinterAddressGetPrinterInfo",
        "IOS_WritePrinterAddressToFile",
        "IOS_ReadPrinterAddressFromFile",
        "IOS_PrinterAddressSetDefaultOfPrintMonitorForTARNCUPS",
        "IOS_PrinterListCreateFromPreference",
        "IOS_PrinterListGetCount",
        "IOS_PrinterListGetAddress",
        "IOS_PrinterListDispose",
        "IOS_IOMListCreate",
        "IOS_IOMListGetCount",
        "IOS_IOMListGetName",
        "IOS_IOMListDispose",
        "IOS_SearchKeyListCreate",
        "IOS_SearchKeyListAppend",
        "IOS_SearchKeyListDispose",
        "IOS_PrinterListCreate",
        "IOS_PrinterListCancel",
        "IOS_PrinterListIsPartial",
    };
    for (const char* name : names) {
        EXPECT_NE(::dlsym(library, name), nullptr) << name;
    }
    for (const char* hidden : {"LibConnectorJobOpen", "LocalConvertCoreError", "LocalSetUp"}) {
        EXPECT_EQ(::dlsym(library, hidden), nullptr) << hidden;
    }
    ::dlclose(library);
}

}  // namespace
