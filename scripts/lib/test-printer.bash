# The test printer as the scripts run it (sourced by scripts/demo, scripts/try-gimp-plugin and
# scripts/try-layout): started on one loopback address per user, so that the printer a print dialog
# remembers from an earlier run is the printer of the next run, and what it received decoded into
# pages.
#
# The caller sets `build` (the build folder) and `top` (the top of the clone).

# The printer binds 127.0.0.x with x from 2 (127.0.0.1 is left to everything else) to 253.
test_printer_first_host=2
test_printer_host_count=252
# Hosts tried after the user's own one when another program holds it (only possible outside a
# network namespace of the run's own).
test_printer_host_tries=8
test_printer_start_seconds=10

test_printer_pid=""
test_printer_address=""

# The user's id outside the user namespaces that the scripts run in (where the user is root).
test_printer_user() {
  awk -v uid="$(id -u)" '$1 <= uid && uid < $1 + $3 { print $2 + uid - $1; exit }' \
    /proc/self/uid_map
}

# The user's own host: the same on every run of the same user.
test_printer_own_host() {
  echo $((test_printer_first_host + $(test_printer_user) % test_printer_host_count))
}

# Starts the test printer, which writes what it receives into the folder <out> when it stops, on
# the user's own address, else on the next free one; sets test_printer_pid and
# test_printer_address.
start_test_printer() {  # <out>
  local own errors step host output why
  own=$(test_printer_own_host)
  errors=$(mktemp)
  for ((step = 0; step < test_printer_host_tries; ++step)); do
    host=$((test_printer_first_host +
      (own - test_printer_first_host + step) % test_printer_host_count))
    exec {output}< <(exec "$build/testing/printer/strato_test_printer" --host "$host" \
      --out "$1" 2>"$errors")
    test_printer_pid=$!
    if read -r -t "$test_printer_start_seconds" test_printer_address <&"$output"; then
      exec {output}<&-
      rm -f "$errors"
      if [ "$step" -ne 0 ]; then
        echo "${0##*/}: the test printer's own address 127.0.0.$own is taken;" \
          "it serves on $test_printer_address for this run" >&2
      fi
      return 0
    fi
    exec {output}<&-
    kill "$test_printer_pid" 2>/dev/null || true
    wait "$test_printer_pid" 2>/dev/null || true
    test_printer_pid=""
    grep -q "in use" "$errors" || break
  done
  why=$(grep . "$errors" | tail -n 1 || true)
  rm -f "$errors"
  echo "${0##*/}: the test printer did not start: ${why:-it named no address within" \
    "$test_printer_start_seconds seconds}" >&2
  return 1
}

# Stops the test printer, which then writes the jobs it received; nothing when none runs.
stop_test_printer() {
  if [ -n "$test_printer_pid" ]; then
    kill "$test_printer_pid" 2>/dev/null || true
    wait "$test_printer_pid" 2>/dev/null || true
    test_printer_pid=""
  fi
}

# Seconds a script waits at most for the job sender to send the background prints of its run.
spooled_jobs_wait_seconds=120
spooled_jobs_poll_seconds=0.5

# The spool folder that background prints are spooled into, as the spooling framework finds it.
spool_folder() {
  echo "${STRATOLINE_SPOOL:-${XDG_DATA_HOME:-$HOME/.local/share}/Orvane/IOSProxyKit/Spool}"
}

# The job folders of the spool folder, one a line; none before the first background print.
spooled_jobs() {
  local folder
  folder=$(spool_folder)
  [ -d "$folder" ] || return 0
  find "$folder" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort
}

# Waits, as the script <name>, until the jobs spooled since the moment <before> (what
# spooled_jobs said then) have left the spool folder, sent by the job sender to the test printer,
# while a job sender runs and for spooled_jobs_wait_seconds at most; tells the jobs that stay.
wait_for_spooled_jobs() {  # <name> <before>
  local deadline=$((SECONDS + spooled_jobs_wait_seconds)) told="" left
  while left=$(comm -13 <(printf '%s\n' "$2") <(spooled_jobs) | grep . || true) &&
    [ -n "$left" ]; do
    if ! pgrep -x JobSenderAgent >/dev/null || ((SECONDS >= deadline)); then
      echo "$1: background prints not sent stay in the spool folder $(spool_folder):" $left >&2
      return 0
    fi
    if [ -z "$told" ]; then
      echo "$1: waiting for the job sender to send the background prints …"
      told=1
    fi
    sleep "$spooled_jobs_poll_seconds"
  done
}

# The model of the printer that the host stand-in and stratoline-gimp-try install.
test_printer_model=SL-7440

# The page that the job <page> shows as printed: <page> with "-srgb" before its extension.
as_printed_page() {  # <page>
  echo "${1%.png}-srgb.png"
}

# Decodes the job file <job> the test printer received into <page>, which holds the printer's
# device RGB (or the greys of a monochrome photo), and beside it the page as printed
# (as_printed_page), rendered as the printer prints the job, with a line that names the rendering:
# through the medium's printer profile into sRGB for RGB rows, the greys as they are for grey
# rows. A cut job (a print cancelled or broken off) is named as cut, with what was received, and
# its page shows the rows that came (none when no row came). Sets decoded_job_told to the pages
# the printer received and the copies it prints of them, in words ("1 page, which the printer
# prints 3 times"; "1 page" for one copy, as each job of a print sent copy by copy). Further
# arguments go to stream_decode. Status 0 for a whole job, 3 for a cut one, 1 for a job that
# cannot be decoded.
decoded_job_told=""
decode_test_printer_job() {  # <job> <page> [stream_decode options...]
  local job=$1 page=$2 summary errors status=0
  shift 2
  summary=$(mktemp)
  errors=$(mktemp)
  rm -f "$page" "$(as_printed_page "$page")"
  "$build/testing/stream_decoder/stream_decode" --qdxa --png "$page" --summary "$summary" "$@" \
    "$job" >/dev/null 2>"$errors" || status=$?
  decoded_job_told=$(sed -n 's/^told //p' "$summary")
  case $status in
    0) ;;
    3) echo "$page: a cut job (a print cancelled or broken off): $(sed 's/^cut: //' "$errors")" ;;
    *)
      echo "$page: the job ${job##*/} cannot be decoded: $(cat "$errors")" >&2
      status=1
      ;;
  esac
  if [ "$status" -ne 1 ] && [ -f "$page" ]; then
    /usr/bin/python3 "$top/testing/stream_decoder/page_as_printed.py" \
      --model-functions "$top/modelatlas/resources/$test_printer_model" \
      --media "$top/outside/medab2/media.json" \
      --profiles "$build/outside/Orvane/TARN/Profiles" --summary "$summary" \
      "$job" "$page" "$(as_printed_page "$page")" || status=1
  fi
  rm -f "$summary" "$errors"
  return "$status"
}

# Tells, as the script <name>, where the page <page> that decode_test_printer_job made with the
# status <status> is, and its page as printed: a whole job's, what a cut job's rows show, or what
# was decoded of a job before its fault; and what the job holds (decoded_job_told).
tell_decoded_page() {  # <name> <page> <status>
  local name=$1 page=$2 status=$3 as_printed what
  as_printed=$(as_printed_page "$page")
  if [ -f "$as_printed" ]; then
    what="the printer's page"
    [ "$status" -eq 0 ] || what="what the printer received of the cut job"
    echo "$name: $what: $page; as printed: $as_printed (the job: $decoded_job_told)"
  elif [ -f "$page" ]; then
    echo "$name: what was decoded before the fault: $page (the job: $decoded_job_told)"
  fi
}
# The exit status of a run that decoded the printer's jobs: 0 when every job was whole, 3 when
# some were cut but every job was decoded, 1 when a job could not be decoded. A cut job is no
# failure of the run (a print the user cancelled reaches the printer cut), yet a caller learns
# that not every page is whole.
test_printer_decode_status=0

# Takes the status of one decode_test_printer_job into test_printer_decode_status.
note_decode_status() {  # <status>
  if [ "$1" -ne 0 ] && [ "$1" -ne 3 ]; then
    test_printer_decode_status=1
  elif [ "$1" -eq 3 ] && [ "$test_printer_decode_status" -eq 0 ]; then
    test_printer_decode_status=3
  fi
}
