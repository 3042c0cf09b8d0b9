// The plug-in's global suite holders, one per host suite, and their release.
#include "suites/suite_holders.h"

namespace layout {

// Defines the holders that the plug-in's code reaches the host's suites through, and the one
// function that unloads them. A holder is built with the name and version of its suite, and its
// template argument is the struct whose function pointers the callers use, so the three have to
// change together. The host's basic suite pointer starts as null and is not a holder.
const SPBasicSuite* sSPBasic = nullptr;

AutoSuite<PSActionDescriptorProcs> sPSActionDescriptor(kPSActionDescriptorSuite,
                                                       kPSActionDescriptorSuiteVersion);
AutoSuite<PSActionControlProcs> sPSActionControl(kPSActionControlSuite,
                                                 kPSActionControlSuiteVersion);
AutoSuite<PSActionReferenceProcs> sPSActionReference(kPSActionReferenceSuite,
                                                     kPSActionReferenceSuiteVersion);
AutoSuite<PSActionListProcs> sPSActionList(kPSActionListSuite, kPSActionListSuiteVersion);
AutoSuite<PSDescriptorRegistryProcs> sPSRegistry(kPSDescriptorRegistrySuite,
                                                 kPSDescriptorRegistrySuiteVersion);
AutoSuite<PSHandleSuite2> sPSHandle(kPSHandleSuite, kPSHandleSuiteVersion);
AutoSuite<PSUIHooksSuite1> sPSUIHooks(kPSUIHooksSuite, kPSUIHooksSuiteVersion);
AutoSuite<ASZStringSuite> sASZString(kASZStringSuite, kASZStringSuiteVersion);
AutoSuite<SPAccessSuite> sSPAccess(kSPAccessSuite, kSPAccessSuiteVersion);
AutoSuite<PSGetFileListSuite4> sPSFileList(kPSGetFileListSuite, kPSGetFileListSuiteVersion);
AutoSuite<PSBufferSuite1> sPSBuffer(kPSBufferSuite, kPSBufferSuiteVersion);
AutoSuite<PSChannelPortsSuite1> sPSChannelProcs(kPSChannelPortsSuite, kPSChannelPortsSuiteVersion);
AutoSuite<SPRuntimeSuite> sSPRuntime(kSPRuntimeSuite, kSPRuntimeSuiteVersion);
AutoSuite<PropertyProcs> sPSProperty(kPSPropertySuite, kPSPropertySuiteVersion);
AutoSuite<PSAliasSuite> sPSAlias(kPSAliasSuite, kPSAliasSuiteVersion);
AutoSuite<ResourceProcs> sPSResource(kPSResourceSuite, kPSResourceSuiteVersion);
AutoSuite<HostMenuSuite> sHostMenu(kHostMenuSuite, kHostMenuSuiteVersion);

// Unloads the holders one by one, so a new holder needs a line here besides its definition above
// and its extern declaration in the header; otherwise its suite is not given back by this call.
// The basic suite pointer is left as it is.
void PIUSuitesRelease() {
    sPSActionDescriptor.Unload();
    sPSActionControl.Unload();
    sPSActionReference.Unload();
    sPSActionList.Unload();
    sPSRegistry.Unload();
    sPSHandle.Unload();
    sPSUIHooks.Unload();
    sASZString.Unload();
    sSPAccess.Unload();
    sPSFileList.Unload();
    sPSBuffer.Unload();
    sPSChannelProcs.Unload();
    sSPRuntime.Unload();
    sPSProperty.Unload();
    sPSAlias.Unload();
    sPSResource.Unload();
    sHostMenu.Unload();
}

}  // namespace layout
