# Sourced by the benchmark scripts: a static nginx serving $WORK/www, started and stopped by the
# script itself, plain on 127.0.0.1 and ::1 (PORT), and with a CA made by make_test_ca also over
# TLS for the name localhost (TLS_PORT). Sets PORT, TLS_PORT and NGINX_PID; stop_nginx is safe to
# call at any time.
#   make_test_ca WORK                   (sets CA_FILE; the certificates live in WORK/tls)
#   start_nginx WORK ACCESS_LOG_LINES   (ACCESS_LOG_LINES: nginx directives for the access log)
NGINX_PID=""
CA_FILE=""
TLS_PORT=""

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# A CA and a server certificate for localhost, made as scripts/content_server/start.sh makes them.
make_test_ca() {
  local tls=$1/tls
  local key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
  mkdir -p "$tls"
  openssl req -x509 "${key[@]}" -keyout "$tls/ca.key" -out "$tls/ca.pem" -days 2 \
    -subj "/CN=Tessary bench CA" -addext basicConstraints=critical,CA:TRUE \
    -addext keyUsage=critical,keyCertSign 2>/dev/null
  openssl req "${key[@]}" -keyout "$tls/server.key" -out "$tls/server.csr" -subj /CN=localhost 2>/dev/null
  printf 'subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1\nextendedKeyUsage=serverAuth\n' >"$tls/server.ext"
  openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" -CAcreateserial \
    -days 2 -extfile "$tls/server.ext" -out "$tls/server.pem" 2>/dev/null
  CA_FILE=$tls/ca.pem
}

start_nginx() {
  local work=$1 access=$2 tls_server=""
  # nginx's workers run as nobody: the served folder must be readable by them.
  mkdir -p "$work/www" "$work/logs" "$work/temp"
  chmod 755 "$work" "$work/www"
  PORT="$(free_port)"
  if [[ -s "$work/tls/server.pem" ]]; then
    TLS_PORT="$(free_port)"
    tls_server="server {
    listen 127.0.0.1:$TLS_PORT ssl;
    listen [::1]:$TLS_PORT ssl;
    server_name localhost;
    ssl_certificate $work/tls/server.pem;
    ssl_certificate_key $work/tls/server.key;
    ssl_protocols TLSv1.2 TLSv1.3;
    root $work/www;
  }"
  fi
  cat >"$work/nginx.conf" <<CONF
daemon off;
master_process on;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/logs/error.log warn;
events { worker_connections 64; }
http {
  $access
  sendfile on;
  tcp_nopush on;
  client_body_temp_path $work/temp/body;
  proxy_temp_path $work/temp/proxy;
  fastcgi_temp_path $work/temp/fastcgi;
  uwsgi_temp_path $work/temp/uwsgi;
  scgi_temp_path $work/temp/scgi;
  types { application/octet-stream bin mcaddon; }
  server {
    listen 127.0.0.1:$PORT;
    listen [::1]:$PORT;
    root $work/www;
  }
  $tls_server
}
CONF
  nginx -p "$work" -c "$work/nginx.conf" -e "$work/logs/error.log" &
  NGINX_PID=$!
}

# Waits until URL answers (at most 5 s); further arguments go to curl (--cacert FILE).
wait_for_url() {
  local url=$1
  shift
  for _ in $(seq 50); do curl -sf -o /dev/null -r 0-0 "$@" "$url" && return 0; sleep 0.1; done
  return 1
}

stop_nginx() {
  if [[ -n "$NGINX_PID" ]] && kill -0 "$NGINX_PID" 2>/dev/null; then
    kill "$NGINX_PID"
    while kill -0 "$NGINX_PID" 2>/dev/null; do sleep 0.1; done
  fi
}
