#!/usr/bin/env bash
# Runs the application against a local service on 127.0.0.1 with a fresh data directory: in a
# window when a display exists, otherwise headless through the walk-through script, saving a
# screenshot of each screen.
#
#   scripts/run.sh [--headless] [--out FOLDER]      (FOLDER: default out/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."

headless=no
out=out/screenshots
while [ $# -gt 0 ]; do
  case $1 in
    --headless) headless=yes ;;
    --out) out=${2:?--out needs a folder}; shift ;;
    *) echo "usage: scripts/run.sh [--headless] [--out FOLDER]" >&2; exit 2 ;;
  esac
  shift
done
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || headless=yes

bash scripts/install-deps.sh
build=build/normal
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target zavro-sim zavro-localservice

work=$(mktemp -d)
service_pid=""
stop_service() {
  if [ -n "$service_pid" ]; then
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_service EXIT

bash scripts/make-test-ca.sh "$work/ca"
"$build/tools/localservice/zavro-localservice" --port 0 --cert "$work/ca/server.pem" --key "$work/ca/server.key" \
  --state "$work/service-state.json" --request-log "$work/requests.log" >"$work/service.out" &
service_pid=$!

# The service prints its port once it listens.
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/service.out")
  [ -n "$port" ] && break
  kill -0 "$service_pid" 2>/dev/null || { echo "the local service did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "the local service did not report its port" >&2; exit 1; }
echo "local service on 127.0.0.1:$port"

export ZAVRO_SERVICE_HOST="127.0.0.1:$port"
export ZAVRO_CA_FILE="$work/ca/ca.pem"
export ZAVRO_DATA_DIR="$work/data"
mkdir -p "$ZAVRO_DATA_DIR"

if [ "$headless" = no ]; then
  "$build/sim/zavro-sim"
  exit
fi

# The service is on this machine, so the walk-through needs no route to the outside.
mkdir -p "$out"
"$build/sim/zavro-sim" --headless --script sim/scripts/walkthrough.txt --out "$out" --network wifi
echo "screenshots in $out:"
ls -1 "$out"
echo "requests the local service received:"
cat "$work/requests.log"
