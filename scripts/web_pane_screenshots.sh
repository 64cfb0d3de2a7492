#!/usr/bin/env bash
# Screenshots of the two web panes under Xvfb: a loopback web server serves a
# mascot page and a banner page, the table server hands their addresses to
# the client at login. A second picture shows the banner's address failing
# (a page the server does not have): the banner picture stays in view.
#   bash scripts/web_pane_screenshots.sh [WIDTHxHEIGHT] [OUT-PREFIX]
# Needs xvfb, x11-apps and imagemagick, and a dev build (build/dev). As root
# the web engine runs only without its sandbox: the script allows that for
# its own loopback pages (QTWEBENGINE_DISABLE_SANDBOX=1).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
out=${2:-/tmp/panes-$size}
source scripts/screenshot_common.sh
web=$((47900 + RANDOM % 90))
pages=$(mktemp -d)
trap 'shot_cleanup; rm -rf "$pages"' EXIT

cat >"$pages/mascot.html" <<'HTML'
<html><head><meta charset="utf-8"></head><body style="margin:0;overflow:hidden;
background:#ffcc33;font:bold 13px sans-serif;color:#7a2d00;text-align:center">
<div style="padding-top:20px">网页<br>mascot</div></body></html>
HTML
cat >"$pages/banner.html" <<'HTML'
<html><head><meta charset="utf-8"></head><body style="margin:0;overflow:hidden;
background:linear-gradient(90deg,#1c3f94,#b0228c);color:#fff;font:bold 20px sans-serif;
text-align:center"><div style="padding-top:8px">今晚八点 锦标赛</div>
<div style="font-size:11px">a page from the loopback web server</div></body></html>
HTML
python3 -m http.server "$web" --bind 127.0.0.1 --directory "$pages" >/dev/null 2>&1 & pids+=($!)
start_display "$size"
sleep 1

shoot_table() {  # banner page, picture file
  local first=${#pids[@]}
  start_server --seed 3 --bot-delay 60000 --first-pane "http://127.0.0.1:$web/mascot.html" \
    --second-pane "http://127.0.0.1:$web/$1"
  start_lobby QTWEBENGINE_DISABLE_SANDBOX=1
  wait_for_log "seat 0" 30 || true
  sleep 6
  shoot "$2"
  local lobby=${pids[-1]}
  pkill -P "$lobby" 2>/dev/null || true
  kill "${pids[@]:first}" 2>/dev/null || true
  wait "${pids[@]:first}" 2>/dev/null || true
  pids=("${pids[@]:0:first}")
  port=$((port + 1))
}
shoot_table banner.html "$out-pages.png"
shoot_table missing.html "$out-banner-fails.png"
