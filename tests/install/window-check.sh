#!/usr/bin/env bash
# An application built against the installed package opens a real window:
# on a private Xvfb with a window manager (openbox) and a compositing
# manager (xcompmgr) where they are installed, the X server is asked for the
# window by its title, its size and whether it is shown.
#   window-check.sh CONSUMER
# Exits 77 (skipped) when Xvfb or xwininfo is missing.
set -u
consumer=$1
for tool in Xvfb xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
if [ ! -s "$tmp/display" ]; then
  echo "skipped: Xvfb did not start: $(cat "$tmp/xvfb.log")"
  exit 77
fi
export DISPLAY=":$(head -n1 "$tmp/display")"
desktop="bare X server"
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  pids+=($!)
  desktop="openbox"
  if command -v xcompmgr >/dev/null; then
    xcompmgr >"$tmp/xcompmgr.log" 2>&1 &
    pids+=($!)
    desktop="openbox and xcompmgr"
  fi
  sleep 1
fi

YX_BACKEND=x11 "$consumer" --window 30000 >"$tmp/consumer.log" 2>&1 &
pids+=($!)
info=""
for _ in $(seq 100); do
  if info=$(xwininfo -name "YxSkin consumer" 2>/dev/null) && grep -q "IsViewable" <<<"$info"; then break; fi
  info=""
  sleep 0.1
done
if [ -z "$info" ]; then
  echo "FAIL: no viewable window titled 'YxSkin consumer' on $DISPLAY ($desktop)"
  echo "--- consumer:"; cat "$tmp/consumer.log"
  xwininfo -root -tree 2>&1 | head -40
  exit 1
fi
field() { sed -n "s/^ *$1: *//p" <<<"$info" | head -n1; }
w=$(field Width); h=$(field Height)
if [ "$w" != 320 ] || [ "$h" != 200 ]; then
  echo "FAIL: the window is ${w}x${h}, not 320x200 ($desktop)"
  echo "$info"
  exit 1
fi
# The skin's shadow: a window 44 pixels larger on every side, where a
# compositing manager can show it.
if [ "$desktop" = "openbox and xcompmgr" ]; then
  x=$(field 'Absolute upper-left X'); y=$(field 'Absolute upper-left Y')
  shadow=""
  for _ in $(seq 50); do
    shadow=$(xwininfo -root -tree 2>/dev/null | grep -E "408x288\+$((x - 44))\+$((y - 44))" | head -n1)
    [ -n "$shadow" ] && break
    sleep 0.1
  done
  if [ -z "$shadow" ]; then
    echo "FAIL: no shadow window 408x288 at $((x - 44)),$((y - 44)) ($desktop)"
    xwininfo -root -tree 2>&1 | head -40
    exit 1
  fi
  desktop="$desktop, with its shadow"
fi
echo "window ok: 'YxSkin consumer' ${w}x${h} at $(field 'Absolute upper-left X'),$(field 'Absolute upper-left Y'), viewable ($desktop)"
