# The set-up every screenshot script shares, sourced after `cd` to the
# repository root: a private X server, the table server with bots on a free
# port, the game hall that seats the client, and helpers to wait, point,
# click and shoot. The client gets runtime, config and state folders of its
# own, so a run never touches the user's settings or records. The client
# benchmarks start their server and hall with it too.
#   size=1024x768 source scripts/screenshot_common.sh
# A `port` or `display` set before sourcing is kept. Needs xvfb, x11-apps,
# imagemagick and xdotool for the pictures, and a build (BIN, default
# build/dev/bin).
bin=${BIN:-build/dev/bin}
display=${display:-:$((90 + RANDOM % 100))}
port=${port:-$((47200 + RANDOM % 700))}
log=$(mktemp)
runtime=$(mktemp -d)
config=$(mktemp -d)
state=$(mktemp -d)
pids=()
shot_cleanup() {
  local pid
  for pid in "${pids[@]}"; do pkill -P "$pid" 2>/dev/null || true; done
  [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$log" "$runtime" "$config" "$state"
}
trap shot_cleanup EXIT

start_display() {  # WIDTHxHEIGHT
  Xvfb "$display" -screen 0 "${1}x24" >/dev/null 2>&1 &
  pids+=($!)
}

start_server() {  # the table server's options beyond port, database and log
  "$bin/tarnwick-server" --port "$port" --database :memory: --verbose "$@" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "${0##*/}: the table server did not listen on $port" >&2
  return 1
}

start_lobby() {  # [NAME=VALUE ...] for the hall and its client [-- more options of the hall]
  local environment=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  [ $# -eq 0 ] || shift
  env DISPLAY="$display" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$config" \
    XDG_STATE_HOME="$state" "${environment[@]}" "$bin/tarnwick-lobby" --seat \
    --server-port "$port" "$@" >/dev/null 2>&1 &
  pids+=($!)
}

wait_for() {  # a shell condition, or give up after SECONDS (default 240)
  local tries=$((${2:-240} * 2))
  for _ in $(seq 1 "$tries"); do
    eval "$1" && return 0
    sleep 0.5
  done
  echo "screenshots: gave up waiting for: $1" >&2
  return 1
}

wait_for_log() {  # a line in the server's log, or give up after SECONDS (default 60)
  wait_for "grep -q '$1' '$log'" "${2:-60}"
}

shoot() {  # PNG file
  DISPLAY=$display xwd -root -silent | convert xwd:- "$1"
  echo "$1"
}

pointer() {  # X Y: move the pointer there and let the hover settle
  DISPLAY=$display xdotool mousemove "$1" "$2"
  sleep 0.8
}

click() {  # X Y
  DISPLAY=$display xdotool mousemove "$1" "$2" click 1
  sleep 0.8
}
