#!/usr/bin/env bash
# Runs the application against a local service on 127.0.0.1 with a fresh data directory: in a
# window when a display exists, otherwise headless through the walk-through script, saving a
# screenshot of each screen.
#
#   scripts/run.sh [--headless] [--out FOLDER] [--vpn simulated|strongswan]
#
# FOLDER: default out/screenshots. --vpn strongswan (root only) brings up a real IPsec tunnel:
# the application, the local service and the client's IKE daemon run in one network namespace,
# a responder in another behind a veth pair (scripts/ipsec-lab.sh), the first line is the
# responder's, and a ping through the tunnel moves the bytes the speed figure shows.
set -euo pipefail
cd "$(dirname "$0")/.."

headless=no
out=out/screenshots
vpn=simulated
while [ $# -gt 0 ]; do
  case $1 in
    --headless) headless=yes ;;
    --out) out=${2:?--out needs a folder}; shift ;;
    --vpn) vpn=${2:?--vpn needs simulated or strongswan}; shift ;;
    *) echo "usage: scripts/run.sh [--headless] [--out FOLDER] [--vpn simulated|strongswan]" >&2; exit 2 ;;
  esac
  shift
done
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || headless=yes
case $vpn in
  simulated) ;;
  strongswan) [ "$(id -u)" -eq 0 ] || { echo "--vpn strongswan needs root (network namespaces, a TUN device)" >&2; exit 2; } ;;
  *) echo "--vpn takes simulated or strongswan" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
build=build/normal
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target zavro-sim zavro-localservice

work=$(mktemp -d)
service_pid=""
traffic_pid=""
stop_service() {
  for pid in $traffic_pid $service_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ "$vpn" = simulated ] || bash scripts/ipsec-lab.sh stop "$work/lab"
  rm -rf "$work"
}
trap stop_service EXIT

# With a real tunnel, everything on the client's side runs in the client's namespace.
on_client=()
service_options=()
script=sim/scripts/walkthrough.txt
if [ "$vpn" = strongswan ]; then
  bash scripts/ipsec-lab.sh start "$work/lab"
  . "$work/lab/lab.env"
  on_client=(ip netns exec "$client_ns")
  service_options=(--line-endpoint "$work/lab/line.json")
  script=sim/scripts/walkthrough-tunnel.txt
  export ZAVRO_VPN_BACKEND=strongswan ZAVRO_VICI_SOCKET="$client_vici"
  # Fails fast while the tunnel is down; carries echo requests through it while it is up.
  "${on_client[@]}" sh -c 'while :; do ping -q -c 5 -i 0.2 -s 1200 -W 1 "$1" >/dev/null 2>&1 || sleep 0.2; done' \
    sh "$behind_responder" &
  traffic_pid=$!
fi

bash scripts/make-test-ca.sh "$work/ca"
"${on_client[@]}" "$build/tools/localservice/zavro-localservice" --port 0 --cert "$work/ca/server.pem" --key "$work/ca/server.key" \
  --state "$work/service-state.json" --request-log "$work/requests.log" "${service_options[@]}" >"$work/service.out" &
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
  "${on_client[@]}" "$build/sim/zavro-sim"
  exit
fi

# The service is on this machine, so the walk-through needs no route to the outside.
mkdir -p "$out"
"${on_client[@]}" "$build/sim/zavro-sim" --headless --script "$script" --out "$out" --network wifi
echo "screenshots in $out:"
ls -1 "$out"
echo "requests the local service received:"
cat "$work/requests.log"
if [ "$vpn" = strongswan ]; then
  echo "the client daemon's log: what it did with the tunnel"
  grep -E "established|closed|deleting|assigned" "$work/lab/client.log" || true
fi
