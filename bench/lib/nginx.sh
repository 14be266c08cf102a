# Sourced by the benchmark scripts: a static nginx on 127.0.0.1 serving $WORK/www, started and
# stopped by the script itself. Sets PORT and NGINX_PID; stop_nginx is safe to call at any time.
#   start_nginx WORK ACCESS_LOG_LINES   (ACCESS_LOG_LINES: nginx directives for the access log)
NGINX_PID=""

start_nginx() {
  local work=$1 access=$2
  # nginx's workers run as nobody: the served folder must be readable by them.
  mkdir -p "$work/www" "$work/logs" "$work/temp"
  chmod 755 "$work" "$work/www"
  PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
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
  types { application/octet-stream bin; }
  server {
    listen 127.0.0.1:$PORT;
    root $work/www;
  }
}
CONF
  nginx -p "$work" -c "$work/nginx.conf" -e "$work/logs/error.log" &
  NGINX_PID=$!
}

# Waits until URL answers (at most 5 s).
wait_for_url() {
  for _ in $(seq 50); do curl -sf -o /dev/null -r 0-0 "$1" && return 0; sleep 0.1; done
  return 1
}

stop_nginx() {
  if [[ -n "$NGINX_PID" ]] && kill -0 "$NGINX_PID" 2>/dev/null; then
    kill "$NGINX_PID"
    while kill -0 "$NGINX_PID" 2>/dev/null; do sleep 0.1; done
  fi
}
