// GEGL started for a plug-in program of the shell.
#include "gegl_start.h"

#include <gegl.h>

namespace gimpshell {

namespace {

// GEGL looks for its operation modules in the folders this variable lists: none.
constexpr char kModuleFoldersVariable[] = "GEGL_PATH";
// babl neither reads nor writes its cache of conversion paths while this variable is set.
constexpr char kNoPathCacheVariable[] = "BABL_INHIBIT_CACHE";

}  // namespace

void startGegl() {
    g_setenv(kModuleFoldersVariable, "", TRUE);
    g_setenv(kNoPathCacheVariable, "1", TRUE);
    gegl_init(nullptr, nullptr);
}

}  // namespace gimpshell
