#!/usr/bin/env bash
# A real IPsec set-up on one machine, for the tunnel test and the real-tunnel run: two network
# namespaces joined by a veth pair, a responder daemon in one and the client daemon in the
# other, each under a mount namespace of its own so both can keep their pid file in /run.
#
#   scripts/ipsec-lab.sh start DIR     (root only)
#   scripts/ipsec-lab.sh stop DIR
#
# start keeps shell assignments in DIR/lab.env (client namespace, client VICI socket, responder
# address, the address behind the responder) and the responder's line with its user name and
# fresh random secrets in DIR/line.json, both mode 0600 in a folder of mode 0700. The client
# daemon receives nothing but what the application loads over its VICI socket.
set -euo pipefail

charon=/usr/lib/ipsec/charon
responder_address=192.0.2.1
client_address=192.0.2.2
behind_responder=198.51.100.1
pool=10.99.0.0/24

usage() {
  echo "usage: scripts/ipsec-lab.sh start DIR | stop DIR" >&2
  exit 2
}

# The plugins a tunnel needs where the kernel has no ESP: user-space ESP over a TUN device.
daemon_conf() {
  local name=$1
  cat <<EOF
charon {
  load = random nonce openssl pem pkcs1 x509 kernel-libipsec kernel-netlink socket-default vici xauth-generic
  retransmit_timeout = 1
  retransmit_base = 1.4
  retransmit_tries = 5
  filelog {
    daemon {
      path = $dir/$name.log
      time_format = %T
      time_add_ms = yes
      flush_line = yes
      default = 1
      ike = 2
    }
  }
  syslog {
    daemon {
      default = -1
    }
  }
  plugins {
    vici {
      socket = unix://$dir/$name.vici
    }
  }
}
EOF
}

responder_conf() {
  cat <<EOF
connections {
  lab {
    version = 1
    local_addrs = $responder_address
    pools = lab-pool
    local {
      auth = psk
    }
    remote {
      auth = psk
    }
    remote-xauth {
      auth = xauth
    }
    children {
      lab {
        local_ts = 0.0.0.0/0
      }
    }
  }
}
pools {
  lab-pool {
    addrs = $pool
  }
}
secrets {
  ike-lab {
    secret = "$psk"
  }
  xauth-lab {
    id = "$user"
    secret = "$password"
  }
}
EOF
}

# Starts a daemon in namespace $1 with its files named $2; waits for its VICI socket.
start_daemon() {
  local namespace=$1 name=$2
  mkdir -p "$dir/$name-run"
  rm -f "$dir/$name.vici"
  (umask 077; daemon_conf "$name" >"$dir/$name.conf")
  STRONGSWAN_CONF="$dir/$name.conf" setsid ip netns exec "$namespace" unshare -m sh -c \
    'mount --make-rprivate / && mount --bind "$1" /run && exec "$2"' sh "$dir/$name-run" "$charon" \
    </dev/null >>"$dir/$name.out" 2>&1 &
  echo $! >"$dir/$name.pid"
  # Ready in a fraction of a second on an idle machine; the bound only stops a hang.
  for _ in $(seq 1 600); do
    [ -S "$dir/$name.vici" ] && return 0
    kill -0 "$(cat "$dir/$name.pid")" 2>/dev/null || break
    sleep 0.05
  done
  echo "ipsec-lab: the $name daemon did not start (see $dir/$name.out)" >&2
  return 1
}

start() {
  [ "$(id -u)" -eq 0 ] || { echo "ipsec-lab: needs root" >&2; exit 1; }
  [ -x "$charon" ] || { echo "ipsec-lab: $charon is missing (scripts/install-deps.sh)" >&2; exit 1; }
  [ -c /dev/net/tun ] || { echo "ipsec-lab: /dev/net/tun is missing" >&2; exit 1; }
  mkdir -p "$dir"
  chmod 700 "$dir"
  local id
  id=$(printf '%s' "$(realpath "$dir")" | md5sum | cut -c1-6)
  client_ns=zavro-c-$id
  server_ns=zavro-s-$id
  (umask 077; cat >"$dir/lab.env" <<EOF
client_ns=$client_ns
server_ns=$server_ns
responder_link=zs$id
client_vici=$dir/client.vici
responder_address=$responder_address
behind_responder=$behind_responder
EOF
  )
  (umask 077; cat >"$dir/line.json" <<EOF
{"server_ip": "$responder_address", "username": "$user", "psk": "$psk", "password": "$password"}
EOF
  )
  trap 'stop' ERR
  ip netns add "$client_ns"
  ip netns add "$server_ns"
  ip link add "zc$id" netns "$client_ns" type veth peer name "zs$id" netns "$server_ns"
  ip -n "$client_ns" link set lo up
  ip -n "$server_ns" link set lo up
  ip -n "$client_ns" addr add "$client_address/24" dev "zc$id"
  ip -n "$server_ns" addr add "$responder_address/24" dev "zs$id"
  ip -n "$client_ns" link set "zc$id" up
  ip -n "$server_ns" link set "zs$id" up
  # Reachable from the client only through the tunnel.
  ip -n "$server_ns" addr add "$behind_responder/32" dev lo
  start_daemon "$server_ns" server
  start_daemon "$client_ns" client
  (umask 077; responder_conf >"$dir/responder.conf")
  ip netns exec "$server_ns" swanctl --load-all --noprompt --file "$dir/responder.conf" \
    --uri "unix://$dir/server.vici" >"$dir/swanctl.out" 2>&1 \
    || { echo "ipsec-lab: the responder refused its configuration (see $dir/swanctl.out)" >&2; false; }
  trap - ERR
}

# The daemons hold nothing worth an orderly shutdown (which takes them about two seconds): their
# TUN devices go with them, everything else with the namespaces.
stop_daemon() {
  local pidfile=$dir/$1.pid
  [ -f "$pidfile" ] || return 0
  kill -9 "$(cat "$pidfile")" 2>/dev/null || true
  rm -f "$pidfile" "$dir/$1.vici"
}

stop() {
  [ -f "$dir/lab.env" ] || return 0
  # shellcheck disable=SC1091
  . "$dir/lab.env"
  stop_daemon client
  stop_daemon server
  ip netns del "$client_ns" 2>/dev/null || true
  ip netns del "$server_ns" 2>/dev/null || true
  rm -f "$dir/lab.env" "$dir/line.json" "$dir/responder.conf"
}

[ $# -ge 2 ] || usage
command=$1
dir=$2
case $command in
  start)
    [ $# -eq 2 ] || usage
    user=lab-user
    psk=$(openssl rand -hex 12)
    password=$(openssl rand -hex 12)
    start
    ;;
  stop) [ $# -eq 2 ] || usage; stop ;;
  *) usage ;;
esac
