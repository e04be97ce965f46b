#!/usr/bin/env bash
# pulse-server.sh start|stop DIR: the sound tests' own PulseAudio, with one null sink ("karvel", 16-bit
# mono at 22050 Hz, so cues of that format reach its monitor sample for sample) and its socket at
# DIR/native. Nothing of the desktop's sound is touched: the server has its own folder, home and
# socket, loads only the two modules it needs and never exits by itself when idle.
#
# The null sink runs without rewinds: with them, a stream that starts is mixed into audio the sink
# has already handed to its monitor, and a recording of the monitor loses the stream's first blocks.
#
# pulseaudio refuses to run as root; as root the server runs as nobody instead (the tests, as root,
# still reach its socket). stop ends only the server that start recorded in DIR/pid.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2
socket=$dir/native
server=unix:$socket

# Whether PID is the server started for this folder (a pid may have been reused since).
ours() {
  local pid=$1
  [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "socket=$socket "
}

stop_server() {
  [ -f "$dir/pid" ] || return 0
  local pid
  pid=$(cat "$dir/pid")
  rm -f "$dir/pid"
  [[ $pid =~ ^[0-9]+$ ]] || return 0
  ours "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    ours "$pid" || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

start_server() {
  # A server left behind by a run that was cut off is ended first; a restart keeps the folder.
  stop_server
  mkdir -p "$dir"
  chmod 0700 "$dir"
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$dir"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  fi
  # Own session and no inherited descriptors, so the test runner does not wait for the server.
  setsid env -i PATH=/usr/bin:/bin HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" \
    XDG_STATE_HOME="$dir/state" \
    "${as[@]}" pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --realtime=no \
    --high-priority=no --log-target=stderr \
    -L "module-null-sink sink_name=karvel rate=22050 channels=1 format=s16le norewinds=1" \
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
    </dev/null >>"$dir/server.log" 2>&1 &
  local pid=$!
  echo "$pid" >"$dir/pid"
  # Ready once it answers on its socket (a loaded machine may take a few seconds to start it).
  for _ in $(seq 200); do
    if pactl --server="$server" info >/dev/null 2>&1; then
      echo "sound server $pid at $server"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  echo "the sound server did not start; its log:" >&2
  cat "$dir/server.log" >&2 || true
  stop_server
  exit 1
}

case $action in
  start) start_server ;;
  stop)
    stop_server
    rm -rf "$dir"
    ;;
  *) usage ;;
esac
