#!/usr/bin/env bash
# Starts nginx as the calling user, serving FOLDER over HTTPS on localhost (127.0.0.1 and ::1) with
# a CA made here once (openssl), and prints "https://localhost:PORT" and the CA file, one a line,
# once it answers. nginx goes on running after this script; stop it with
#   kill "$(cat PREFIX/nginx.pid)"
#   scripts/content_server/start.sh PREFIX FOLDER
set -euo pipefail
prefix=$(realpath -m "$1")
root=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$prefix/tls" "$prefix/temp"
tls=$prefix/tls
if [ ! -s "$tls/server.pem" ]; then
  key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
  openssl req -x509 "${key[@]}" -keyout "$tls/ca.key" -out "$tls/ca.pem" -days 30 \
    -subj "/CN=Tessary local CA" -addext basicConstraints=critical,CA:TRUE \
    -addext keyUsage=critical,keyCertSign 2>/dev/null
  openssl req "${key[@]}" -keyout "$tls/server.key" -out "$tls/server.csr" -subj /CN=localhost 2>/dev/null
  printf 'subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1\nextendedKeyUsage=serverAuth\n' >"$tls/server.ext"
  openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" -CAcreateserial \
    -days 30 -extfile "$tls/server.ext" -out "$tls/server.pem" 2>/dev/null
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -e "s|@PORT@|$port|g" -e "s|@ROOT@|$root|g" "$here/nginx.conf" >"$prefix/nginx.conf"
# As root, nginx's workers run as nobody: the served files must be readable by them.
chmod -R a+rX "$root" 2>/dev/null || true
# Not on standard output, which carries the two lines this prints.
nginx -p "$prefix/" -c "$prefix/nginx.conf" -e stderr </dev/null >/dev/null &
url="https://localhost:$port"
for _ in $(seq 50); do
  if [ "$(curl -s -o /dev/null -w '%{http_code}' --cacert "$tls/ca.pem" "$url/" || true)" != 000 ] &&
     [ -s "$prefix/nginx.pid" ]; then
    echo "$url"
    echo "$tls/ca.pem"
    exit 0
  fi
  sleep 0.1
done
echo "content server: nginx did not answer on $url" >&2
exit 1
