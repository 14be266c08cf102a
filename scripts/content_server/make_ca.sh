#!/usr/bin/env bash
# Makes a CA and a certificate for the name localhost (SAN DNS:localhost, IP:127.0.0.1, IP:::1)
# signed by it, P-256 keys, in FOLDER: ca.pem (the file to trust: --ca-file, curl --cacert),
# ca.key, server.pem, server.key. For a local server only: nothing here is a secret worth keeping.
#   scripts/content_server/make_ca.sh FOLDER [DAYS] [NAME]   (default 30 days, "Tessary local CA")
set -euo pipefail
tls=$1
days=${2:-30}
name=${3:-Tessary local CA}
mkdir -p "$tls"
key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
openssl req -x509 "${key[@]}" -keyout "$tls/ca.key" -out "$tls/ca.pem" -days "$days" \
  -subj "/CN=$name" -addext basicConstraints=critical,CA:TRUE \
  -addext keyUsage=critical,keyCertSign 2>/dev/null
openssl req "${key[@]}" -keyout "$tls/server.key" -out "$tls/server.csr" -subj /CN=localhost 2>/dev/null
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1\nextendedKeyUsage=serverAuth\n' >"$tls/server.ext"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" -CAcreateserial \
  -days "$days" -extfile "$tls/server.ext" -out "$tls/server.pem" 2>/dev/null
