# The folders of one run of a try script (sourced by scripts/demo, scripts/try-gimp-plugin and
# scripts/try-layout).

# The most bytes of a socket's path: what a socket address holds before its terminating zero.
run_socket_path_bytes=107
# How deep below the run's work folder its programs make a socket at most: the job sender's in
# the runtime folder that use_own_runtime_folder makes there (runtime/JobSenderAgent- and 24
# hexadecimal digits). The print server's, in the temporary folder, lies less deep.
run_socket_depth=48

# Makes the run's work folder and sets run_folder to it: in the temporary folder ($TMPDIR, else
# /tmp) when the sockets of the run's programs fit below it in a socket address, else in /tmp,
# and the run's programs then get their temporary folder inside it.
make_run_folder() {
  local LC_ALL=C  # lengths in bytes
  run_folder=$(mktemp -d)
  if ((${#run_folder} + run_socket_depth <= run_socket_path_bytes)); then
    return 0
  fi
  rm -rf "$run_folder"
  run_folder=$(TMPDIR=/tmp mktemp -d)
  mkdir "$run_folder/tmp"
  export TMPDIR=$run_folder/tmp
}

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
