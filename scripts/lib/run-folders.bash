# The folders of one run of a try script (sourced by scripts/demo, scripts/try-gimp-plugin and
# scripts/try-layout).

# Gives the run's programs a runtime folder of their own when the session has none: in the
# scripts' user namespace, toolkits would otherwise fall back to a shared one that another user
# may own.
use_own_runtime_folder() {  # <work>
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$1/runtime"
    export XDG_RUNTIME_DIR=$1/runtime
  fi
}

# Points the device library, the preferences, the spool folder, the desktop and the home folder
# at folders of this run in <work>, so that the run leaves the user's own settings as they were.
use_folders_of_this_run() {  # <work> <shared-memory-prefix>
  # The display's credentials stay where they are while HOME moves.
  if [ -n "${DISPLAY:-}" ] && [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then
    export XAUTHORITY=$HOME/.Xauthority
  fi
  mkdir -p "$1"/{caches,home,preferences,spool,desktop}
  export STRATOLINE_CACHES=$1/caches HOME=$1/home XDG_CONFIG_HOME=$1/preferences
  export STRATOLINE_SPOOL=$1/spool STRATOLINE_DESKTOP=$1/desktop
  export STRATOLINE_DOVO_SHM_PREFIX=$2.$$
  use_own_runtime_folder "$1"
}
