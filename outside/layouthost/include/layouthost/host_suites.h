/* The host's automation interface as automation plug-ins call it: the entry and its message
 * record, the basic suite (the suite registry), the access suite, the action descriptor,
 * reference, list, control, handle and alias suites, and the application's menus. Plain C, so
 * that a plug-in of either language binds it.
 *
 * Every routine of the action, handle and alias suites answers a 16-bit signed host error
 * (HostError, 0 success); the basic and access suites answer a 32-bit one (SuiteError). Objects
 * a routine hands out (descriptors, references, lists, handles) belong to the caller, who frees
 * them with the suite's Free or Dispose; putting an object into a descriptor or list copies it. */
#ifndef LAYOUTHOST_HOST_SUITES_H
#define LAYOUTHOST_HOST_SUITES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A four-character code: its bytes, read most significant first, spell the code. */
#define HOST_FOUR_CHAR(a, b, c, d)                                                  \
    ((HostTypeID)(((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | \
                  ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d)))

typedef uint32_t HostTypeID; /* events, keys, classes, enumerations, units, value types */
typedef int16_t HostError;   /* result of an action, handle or alias routine; 0 success */
typedef int32_t SuiteError;  /* result of a basic or access suite routine; 0 success */
typedef uint8_t HostBoolean; /* 0 false, anything else true */

typedef struct HostDescriptorObject* HostActionDescriptor;
typedef struct HostReferenceObject* HostActionReference;
typedef struct HostListObject* HostActionList;
typedef struct HostHandleObject* HostHandle; /* a block of bytes; alias records are handles */
typedef struct HostPluginObject* HostPluginRef;
typedef struct HostAccessObject* HostAccessRef;

/* Dialog options of Play. */
#define HOST_DIALOG_DISPLAY 1 /* the played plug-in may show its dialog */
#define HOST_DIALOG_SILENT 2  /* neither dialogs nor error alerts */

/* Callers and selectors of the entry. */
#define HOST_CALLER_INTERFACE "SP Interface"
#define HOST_CALLER_APPLICATION "PS Photoshop"
#define HOST_SELECTOR_DO_IT "Do It"

/* Value types a descriptor's GetType answers. */
#define HOST_TYPE_INTEGER HOST_FOUR_CHAR('l', 'o', 'n', 'g')
#define HOST_TYPE_FLOAT HOST_FOUR_CHAR('d', 'o', 'u', 'b')
#define HOST_TYPE_UNIT_FLOAT HOST_FOUR_CHAR('U', 'n', 't', 'F')
#define HOST_TYPE_STRING HOST_FOUR_CHAR('T', 'E', 'X', 'T')
#define HOST_TYPE_BOOLEAN HOST_FOUR_CHAR('b', 'o', 'o', 'l')
#define HOST_TYPE_ENUMERATED HOST_FOUR_CHAR('e', 'n', 'u', 'm')
#define HOST_TYPE_OBJECT HOST_FOUR_CHAR('O', 'b', 'j', 'c')
#define HOST_TYPE_GLOBAL_OBJECT HOST_FOUR_CHAR('G', 'l', 'b', 'O')
#define HOST_TYPE_CLASS HOST_FOUR_CHAR('t', 'y', 'p', 'e')
#define HOST_TYPE_GLOBAL_CLASS HOST_FOUR_CHAR('G', 'l', 'b', 'C')
#define HOST_TYPE_REFERENCE HOST_FOUR_CHAR('o', 'b', 'j', ' ')
#define HOST_TYPE_LIST HOST_FOUR_CHAR('V', 'l', 'L', 's')
#define HOST_TYPE_ALIAS HOST_FOUR_CHAR('a', 'l', 'i', 's')
#define HOST_TYPE_INTEGER64 HOST_FOUR_CHAR('c', 'o', 'm', 'p')

/* ---- the basic suite: the host's suite registry ---- */
typedef struct SPBasicSuite {
    /* Hands out the suite of that name and version; counts the acquisition. */
    SuiteError (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    /* Gives one acquisition of the suite back. */
    SuiteError (*ReleaseSuite)(const char* name, int32_t version);
    /* Whether two zero-terminated strings are equal. */
    HostBoolean (*IsEqual)(const char* token1, const char* token2);
} SPBasicSuite;

/* ---- the message record the entry receives ---- */
typedef struct AutoPluginMessage {
    const SPBasicSuite* basic; /* the host's suite registry */
    HostPluginRef plugin;      /* this plug-in as the host knows it */
} AutoPluginMessage;

/* The plug-in's automation entry: caller and selector are zero-terminated strings, message an
 * AutoPluginMessage. */
typedef int32_t (*AutoPluginMainProc)(const char* caller, const char* selector, void* message);
#define HOST_ENTRY_NAME "AutoPluginMain"

/* ---- suite names and versions ---- */
#define kPSActionDescriptorSuite "df135115-c769-11d0-8079-00c04fd7ec47"
#define kPSActionDescriptorSuiteVersion 2
#define kPSActionControlSuite "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee"
#define kPSActionControlSuiteVersion 2
#define kPSActionReferenceSuite "df135117-c769-11d0-8079-00c04fd7ec47"
#define kPSActionReferenceSuiteVersion 2
#define kPSActionListSuite "df135116-c769-11d0-8079-00c04fd7ec47"
#define kPSActionListSuiteVersion 1
#define kPSDescriptorRegistrySuite "61e608b0-40fd-11d1-8da3-00c04fd5f7ee"
#define kPSDescriptorRegistrySuiteVersion 1
#define kPSHandleSuite "Photoshop Handle Suite for Plug-ins"
#define kPSHandleSuiteVersion 2
#define kPSUIHooksSuite "Photoshop UIHooks Suite for Plug-ins"
#define kPSUIHooksSuiteVersion 1
#define kASZStringSuite "AS ZString Suite"
#define kASZStringSuiteVersion 1
#define kSPAccessSuite "SP Access Suite"
#define kSPAccessSuiteVersion 3
#define kPSGetFileListSuite "Photoshop GetFileList Suite for Plug-ins"
#define kPSGetFileListSuiteVersion 4
#define kPSBufferSuite "Photoshop Buffer Suite for Plug-ins"
#define kPSBufferSuiteVersion 1
#define kPSChannelPortsSuite "Photoshop ChannelPorts Suite for Plug-ins"
#define kPSChannelPortsSuiteVersion 3
#define kSPRuntimeSuite "SP Runtime Suite"
#define kSPRuntimeSuiteVersion 5
#define kPSPropertySuite "Photoshop Property Suite for Plug-ins"
#define kPSPropertySuiteVersion 1
#define kPSAliasSuite "Photoshop Alias Utility Suite"
#define kPSAliasSuiteVersion 1
#define kPSResourceSuite "Photoshop Resource Suite for Plug-ins"
#define kPSResourceSuiteVersion 3
#define kHostMenuSuite "Host Application Menu Suite"
#define kHostMenuSuiteVersion 1

/* Suites a plug-in may hold but this host does not offer (acquiring them fails). */
typedef struct PSDescriptorRegistryProcs PSDescriptorRegistryProcs;
typedef struct PSUIHooksSuite1 PSUIHooksSuite1;
typedef struct ASZStringSuite ASZStringSuite;
typedef struct PSGetFileListSuite4 PSGetFileListSuite4;
typedef struct PSBufferSuite1 PSBufferSuite1;
typedef struct PSChannelPortsSuite1 PSChannelPortsSuite1;
typedef struct SPRuntimeSuite SPRuntimeSuite;
typedef struct PropertyProcs PropertyProcs;
typedef struct ResourceProcs ResourceProcs;

/* ---- the access suite ---- */
typedef struct SPAccessSuite {
    /* The access reference of a plug-in the host loaded. */
    SuiteError (*GetPluginAccess)(HostPluginRef plugin, HostAccessRef* access);
} SPAccessSuite;

/* ---- action descriptors: keyed values, keys kept in the order of their first put ---- */
typedef struct PSActionDescriptorProcs {
    HostError (*Make)(HostActionDescriptor* descriptor);
    HostError (*Free)(HostActionDescriptor descriptor);
    HostError (*GetType)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID* type);
    HostError (*HasKey)(HostActionDescriptor descriptor, HostTypeID key, HostBoolean* hasKey);

    /* Putting a key that is present replaces its value and keeps its place. */
    HostError (*PutInteger)(HostActionDescriptor descriptor, HostTypeID key, int32_t value);
    HostError (*PutFloat)(HostActionDescriptor descriptor, HostTypeID key, double value);
    HostError (*PutUnitFloat)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID unit,
                              double value);
    HostError (*PutString)(HostActionDescriptor descriptor, HostTypeID key, const char* value);
    HostError (*PutBoolean)(HostActionDescriptor descriptor, HostTypeID key, HostBoolean value);
    HostError (*PutList)(HostActionDescriptor descriptor, HostTypeID key, HostActionList value);
    HostError (*PutObject)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID classID,
                           HostActionDescriptor value);
    HostError (*PutEnumerated)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID type,
                               HostTypeID value);
    HostError (*PutReference)(HostActionDescriptor descriptor, HostTypeID key,
                              HostActionReference value);
    HostError (*PutClass)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID value);
    HostError (*PutAlias)(HostActionDescriptor descriptor, HostTypeID key, HostHandle alias);

    /* A getter of another type than the key's value answers an error and writes nothing. */
    HostError (*GetInteger)(HostActionDescriptor descriptor, HostTypeID key, int32_t* value);
    HostError (*GetFloat)(HostActionDescriptor descriptor, HostTypeID key, double* value);
    HostError (*GetUnitFloat)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID* unit,
                              double* value);
    /* The string's length in bytes, without the terminator. */
    HostError (*GetStringLength)(HostActionDescriptor descriptor, HostTypeID key, uint32_t* length);
    /* Writes at most bufferSize - 1 bytes and a terminating zero (bufferSize counts the
     * terminator); a longer string is cut at that byte, whatever character it splits. */
    HostError (*GetString)(HostActionDescriptor descriptor, HostTypeID key, char* buffer,
                           uint32_t bufferSize);
    HostError (*GetBoolean)(HostActionDescriptor descriptor, HostTypeID key, HostBoolean* value);
    HostError (*GetList)(HostActionDescriptor descriptor, HostTypeID key, HostActionList* value);
    HostError (*GetObject)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID* classID,
                           HostActionDescriptor* value);
    HostError (*GetGlobalObject)(HostActionDescriptor descriptor, HostTypeID key,
                                 HostTypeID* classID, HostActionDescriptor* value);
    HostError (*GetEnumerated)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID* type,
                               HostTypeID* value);
    HostError (*GetReference)(HostActionDescriptor descriptor, HostTypeID key,
                              HostActionReference* value);
    HostError (*GetClass)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID* value);
    HostError (*GetGlobalClass)(HostActionDescriptor descriptor, HostTypeID key, HostTypeID* value);
    HostError (*GetAlias)(HostActionDescriptor descriptor, HostTypeID key, HostHandle* alias);
    HostError (*GetInteger64)(HostActionDescriptor descriptor, HostTypeID key, int64_t* value);
} PSActionDescriptorProcs;

/* ---- action references: a chain of elements, each naming an object of a class ---- */
typedef struct PSActionReferenceProcs {
    HostError (*Make)(HostActionReference* reference);
    HostError (*Free)(HostActionReference reference);
    HostError (*PutName)(HostActionReference reference, HostTypeID classID, const char* name);
    HostError (*PutIndex)(HostActionReference reference, HostTypeID classID, uint32_t index);
    HostError (*PutIdentifier)(HostActionReference reference, HostTypeID classID,
                               uint32_t identifier);
    HostError (*PutEnumerated)(HostActionReference reference, HostTypeID classID, HostTypeID type,
                               HostTypeID value);
    HostError (*PutProperty)(HostActionReference reference, HostTypeID classID, HostTypeID key);
    HostError (*PutClass)(HostActionReference reference, HostTypeID classID);
} PSActionReferenceProcs;

/* ---- action lists ---- */
typedef struct PSActionListProcs {
    HostError (*Make)(HostActionList* list);
    HostError (*Free)(HostActionList list);
    HostError (*PutObject)(HostActionList list, HostTypeID classID, HostActionDescriptor value);
    HostError (*PutReference)(HostActionList list, HostActionReference value);
} PSActionListProcs;

/* ---- action control: playing events and reading objects ---- */
typedef struct PSActionControlProcs {
    /* Plays one event with its descriptor (null: none) and a dialog option; the result
     * descriptor, which the caller frees, comes back also when the event fails. */
    HostError (*Play)(HostActionDescriptor* result, HostTypeID event,
                      HostActionDescriptor descriptor, int32_t dialogOption);
    /* The descriptor of the object a reference names; the caller frees it. */
    HostError (*Get)(HostActionDescriptor* result, HostActionReference reference);
    /* The host's type identifier of a string identifier (such as "scaleStyles"). */
    HostError (*StringIDToTypeID)(const char* stringID, HostTypeID* typeID);
} PSActionControlProcs;

/* ---- handles ---- */
typedef struct PSHandleSuite2 {
    HostHandle (*New)(int32_t size); /* zeroed; null when the size is negative */
    void (*Dispose)(HostHandle handle);
    int32_t (*GetSize)(HostHandle handle);
    /* The handle's bytes, valid until the handle is disposed. */
    HostError (*GetPointer)(HostHandle handle, char** bytes);
} PSHandleSuite2;

/* ---- alias records ---- */
typedef struct PSAliasSuite {
    /* An alias record (a handle) of a full path whose folder exists. */
    HostError (*NewAliasFromPath)(const char* fullPath, HostHandle* alias);
    /* The full path of the file an alias record names; an error when the handle is no alias
     * record, the file is gone, or the path and its terminator do not fit into bufferSize. */
    HostError (*GetAliasPath)(HostHandle alias, char* buffer, uint32_t bufferSize);
} PSAliasSuite;

/* ---- the application's menus, read only ---- */
typedef struct HostMenuObject* HostMenuRef; /* the host's; valid until the host changes its menus */

typedef struct HostMenuSuite {
    /* The application's main menu, whose items are the menu bar's; null when it has none. */
    HostError (*GetMainMenu)(HostMenuRef* menu);
    HostError (*CountItems)(HostMenuRef menu, uint32_t* count);
    /* The title of item index: zero-terminated UTF-8 that the host keeps. */
    HostError (*GetItemTitle)(HostMenuRef menu, uint32_t index, const char** title);
    /* The menu that item index opens; null for a command. */
    HostError (*GetItemSubmenu)(HostMenuRef menu, uint32_t index, HostMenuRef* submenu);
} HostMenuSuite;

#ifdef __cplusplus
}
#endif

#endif /* LAYOUTHOST_HOST_SUITES_H */
