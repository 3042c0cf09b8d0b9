// The plug-in's global suite holders, one per host suite, and their release.
#pragma once

#include "layouthost/host_suites.h"
#include "suites/auto_suite.h"

namespace layout {

extern AutoSuite<PSActionDescriptorProcs> sPSActionDescriptor;
extern AutoSuite<PSActionControlProcs> sPSActionControl;
extern AutoSuite<PSActionReferenceProcs> sPSActionReference;
extern AutoSuite<PSActionListProcs> sPSActionList;
extern AutoSuite<PSDescriptorRegistryProcs> sPSRegistry;
extern AutoSuite<PSHandleSuite2> sPSHandle;
extern AutoSuite<PSUIHooksSuite1> sPSUIHooks;
extern AutoSuite<ASZStringSuite> sASZString;
extern AutoSuite<SPAccessSuite> sSPAccess;
extern AutoSuite<PSGetFileListSuite4> sPSFileList;
extern AutoSuite<PSBufferSuite1> sPSBuffer;
extern AutoSuite<PSChannelPortsSuite1> sPSChannelProcs;
extern AutoSuite<SPRuntimeSuite> sSPRuntime;
extern AutoSuite<PropertyProcs> sPSProperty;
extern AutoSuite<PSAliasSuite> sPSAlias;
extern AutoSuite<ResourceProcs> sPSResource;
extern AutoSuite<HostMenuSuite> sHostMenu;

// Gives every held suite back to the host, in the order of the declarations above.
void PIUSuitesRelease();

}  // namespace layout
