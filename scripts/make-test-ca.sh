#!/usr/bin/env bash
# Makes a throw-away CA and a server certificate signed by it, for the local service and the
# tests. An existing CA in the folder is reused, so several server certificates can share it.
#
#   scripts/make-test-ca.sh OUT_DIR [NAME [SUBJECT_ALT_NAME ...]]
#
# Writes OUT_DIR/ca.pem and ca.key (once), OUT_DIR/NAME.pem and NAME.key (NAME: "server").
# The names default to 127.0.0.1 and localhost; an entry of digits and dots is an IP address.
set -euo pipefail

out=${1:?usage: make-test-ca.sh OUT_DIR [NAME [SUBJECT_ALT_NAME ...]]}
name=${2:-server}
shift $(( $# >= 2 ? 2 : $# ))
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(127.0.0.1 localhost)

mkdir -p "$out"
cd "$out"

if [ ! -f ca.pem ] || [ ! -f ca.key ]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
    -subj "/CN=Zavro throw-away test CA" -keyout ca.key -out ca.pem \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
fi

san=""
for entry in "${names[@]}"; do
  if [[ $entry =~ ^[0-9.]+$ ]]; then san+="IP:$entry,"; else san+="DNS:$entry,"; fi
done
san=${san%,}

extensions=$(mktemp)
trap 'rm -f "$extensions" "$name.csr"' EXIT
printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$san" >"$extensions"

openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -subj "/CN=${names[0]}" -keyout "$name.key" -out "$name.csr" 2>/dev/null
openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
  -extfile "$extensions" -out "$name.pem" 2>/dev/null
chmod 600 ca.key "$name.key"
