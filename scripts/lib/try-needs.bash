# What a try script needs before it builds anything (sourced by scripts/demo, scripts/try-gimp-plugin
# and scripts/try-layout). Each check that fails says in one line, as the script <name>, what is
# wrong and what to change, and ends the script with status 1: a person learns it at once, not
# after minutes of building and a tool's own message.

# The temporary folder ($TMPDIR, else /tmp), where the run keeps what it makes: it must be a folder
# that exists and that this user can write.
need_temporary_folder() {  # <name>
  local folder=${TMPDIR:-/tmp} named why change probe
  named="the temporary folder $folder"
  [ -z "${TMPDIR:-}" ] || named+=" (TMPDIR)"
  if [ ! -e "$folder" ]; then
    why="does not exist"
    change="make it, or set TMPDIR to a folder that exists"
  elif [ ! -d "$folder" ]; then
    why="is no folder"
    change="set TMPDIR to a folder"
  elif ! probe=$(mktemp -d 2>/dev/null); then
    why="cannot be written"
    change="set TMPDIR to a folder of yours"
  else
    rmdir "$probe"
    return 0
  fi
  echo "$1: $named $why, and the run keeps what it makes there: $change" >&2
  exit 1
}

# A display for the windows that <what> shows, named by the variable <variable> (or by
# <other-variable>, when one is given).
need_display() {  # <name> <what> <variable> [<other-variable>]
  local unset="$3 is not set"
  [ -z "${!3:-}" ] || return 0
  if [ -n "${4:-}" ]; then
    [ -z "${!4:-}" ] || return 0
    unset="neither $3 nor $4 is set"
  fi
  echo "$1: $2 needs a display, and $unset: run it in a desktop session, or set DISPLAY to the" \
    "display to show it on (such as :0)" >&2
  exit 1
}
