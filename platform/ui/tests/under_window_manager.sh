#!/bin/sh
# Runs a command on the X display $DISPLAY with openbox managing its windows, once the window
# manager has said on the root window that it is there; stops the window manager afterwards.
# Usage: under_window_manager.sh <command> [arguments...]
# On a loaded machine openbox can take seconds to claim the screen, or give up at its first
# start: it is started up to three times, each given 30 s.
started=0
for attempt in 1 2 3; do
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  tries=0
  while kill -0 "$wm" 2>/dev/null && [ "$tries" -lt 600 ]; do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      started=1
      break
    fi
    tries=$((tries + 1))
    sleep 0.05
  done
  [ "$started" -eq 1 ] && break
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
done
if [ "$started" -ne 1 ]; then
  echo "under_window_manager: openbox did not start" >&2
  exit 1
fi
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
