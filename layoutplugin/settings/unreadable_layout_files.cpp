// The set-aside files of the layout plug-in.
#include "settings/unreadable_layout_files.h"

namespace layout {

cf::SetAsideFiles& unreadableLayoutFiles() {
    static cf::SetAsideFiles files;
    return files;
}

}  // namespace layout
