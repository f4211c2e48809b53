#!/usr/bin/env bash
# Runs the application against a local service on 127.0.0.1 with a fresh data directory (or
# ZAVRO_DATA_DIR): in a window when a display answers, otherwise headless through the
# walk-through script, saving a screenshot of each screen. --vpn strongswan: see the usage text.
set -euo pipefail

usage() {
  cat <<'TEXT'
usage: bash scripts/run.sh [--headless] [--out FOLDER] [--vpn simulated|strongswan] [--verbose]

Installs the Debian packages it needs, builds the simulator and a local service into
build/normal (configured as scripts/test.sh configures it, so each reuses the other's build),
starts the service on 127.0.0.1 with a throw-away CA and runs the application against it with
a fresh data folder, or with the folder ZAVRO_DATA_DIR names when it is set (the walk-through
expects a first launch: an empty folder). With a display that answers it opens a window (a
mouse press and release is a touch; closing the window quits); without one, or with
--headless, it walks through sim/scripts/walkthrough.txt, saves a screenshot of each screen in
the script's order, replacing the ones an earlier run left, and lists the requests the service
received with each answer's status and code, also when a step fails.

  --headless     run the walk-through even when a display answers
  --out FOLDER   where the screenshots go (default: out/screenshots in the repository);
                 a relative FOLDER is taken from the current folder
  --vpn simulated|strongswan
                 the VPN service (default simulated). strongswan (root only) brings up a real
                 IPsec tunnel: the application, the local service and the client's IKE daemon
                 run in one network namespace, a responder in another behind a veth pair
                 (scripts/ipsec-lab.sh), the first line is the responder's, and a ping through
                 the tunnel moves the bytes the speed figure shows
  --verbose      also print the application's system log on the console (it always goes
                 to a file in the data folder; the simulator says where)
  --help         show this text
TEXT
}

refuse() {
  echo "scripts/run.sh: $1" >&2
  echo "see: bash scripts/run.sh --help" >&2
  exit 2
}

repository=$(cd "$(dirname "$0")/.." && pwd)
headless=no
out=$repository/out/screenshots
vpn=simulated
sim_options=()
while [ $# -gt 0 ]; do
  case $1 in
    --help | -h) usage; exit 0 ;;
    --headless) headless=yes ;;
    --out)
      [ $# -ge 2 ] && [ -n "$2" ] || refuse "--out needs a folder"
      out=$(realpath -m -- "$2")
      shift ;;
    --vpn)
      [ $# -ge 2 ] || refuse "--vpn needs simulated or strongswan"
      vpn=$2
      shift ;;
    --verbose) sim_options+=(--verbose) ;;
    *) refuse "unknown option: $1" ;;
  esac
  shift
done
case $vpn in
  simulated) ;;
  strongswan) [ "$(id -u)" -eq 0 ] || refuse "--vpn strongswan needs root (network namespaces, a TUN device)" ;;
  *) refuse "--vpn takes simulated or strongswan, not: $vpn" ;;
esac
if [ -e "$out" ] && [ ! -d "$out" ]; then
  refuse "--out: $out is not a folder"
fi
mkdir -p -- "$out" 2>/dev/null && [ -w "$out" ] || refuse "--out: cannot write in $out"

cd "$repository"
bash scripts/install-deps.sh
. scripts/builds.sh
configure_build normal
build_targets normal zavro-sim zavro-localservice
build=build/normal

# A DISPLAY with no X server behind it would leave the window nowhere to go.
if [ "$headless" = no ]; then
  if [ -n "${DISPLAY:-}" ] && ! timeout 5 xdpyinfo >/dev/null 2>&1; then
    echo "The display $DISPLAY does not answer; running headless."
    headless=yes
  elif [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display; running headless."
    headless=yes
  fi
fi

work=$(mktemp -d)
# Kept after the run: it holds the application's system log.
if [ -n "${ZAVRO_DATA_DIR:-}" ]; then
  data=$(realpath -m -- "$ZAVRO_DATA_DIR")
  mkdir -p -- "$data"
  echo "data folder (ZAVRO_DATA_DIR): $data"
else
  data=$(mktemp -d)
  echo "data folder (fresh): $data"
fi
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
  --state "$work/service-state.json" --request-log "$work/requests.log" "${service_options[@]}" >"$work/service.out" 2>&1 &
service_pid=$!

# The service prints its port once it listens.
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/service.out")
  [ -n "$port" ] && break
  kill -0 "$service_pid" 2>/dev/null || { echo "the local service did not start:" >&2; cat "$work/service.out" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "the local service did not report its port" >&2; exit 1; }
echo "local service on 127.0.0.1:$port"

export ZAVRO_SERVICE_HOST="127.0.0.1:$port"
export ZAVRO_CA_FILE="$work/ca/ca.pem"
export ZAVRO_DATA_DIR="$data"

if [ "$headless" = no ]; then
  "${on_client[@]}" "$build/sim/zavro-sim" "${sim_options[@]}"
  exit
fi

# The names of the script's screenshots, in its order, and the one a failed step leaves: only
# these are ever removed from $out.
mapfile -t screenshots < <(sed -n 's/^[[:space:]]*screenshot[[:space:]]\{1,\}"\{0,1\}\([^"/[:space:]]\{1,\}\).*/\1.png/p' "$script")
for screenshot in "${screenshots[@]}"; do
  rm -f -- "${out:?}/$screenshot"
done
rm -f -- "${out:?}"/failed-line-*.png

# The service is on this machine, so the walk-through needs no route to the outside.
status=0
"${on_client[@]}" "$build/sim/zavro-sim" --headless --script "$script" --out "$out" --network wifi "${sim_options[@]}" \
  || status=$?
echo "screenshots in $out:"
for screenshot in "${screenshots[@]}"; do
  if [ -f "$out/$screenshot" ]; then echo "  $screenshot"; fi
done
for screenshot in "$out"/failed-line-*.png; do
  if [ -f "$screenshot" ]; then echo "  ${screenshot##*/} (the screen of the failed step)"; fi
done
echo "requests the local service received (path, status, the answer's code):"
awk '{ printf "  %-20s %s%s\n", $1, $2, ($3 == "code" ? "  code " $4 : "") }' "$work/requests.log"
if [ "$vpn" = strongswan ]; then
  echo "the client daemon's log: what it did with the tunnel"
  grep -E "established|closed|deleting|assigned" "$work/lab/client.log" || true
fi
if [ "$status" -ne 0 ]; then
  echo "the walk-through failed (see above for the step)" >&2
  exit "$status"
fi
