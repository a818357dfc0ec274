#!/bin/sh
# Runs a command on the X display named by DISPLAY under the openbox window manager, as a
# clerk's desktop runs the program: the manager decorates the windows, gives them the focus
# and stacks them. The manager is up before the command starts and goes with it; the
# command's exit status is the script's.
set -u
if [ -z "${DISPLAY:-}" ]; then
  echo "with_window_manager: no X display" >&2
  exit 1
fi
for tool in openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with_window_manager: $tool is missing (setup.sh installs it)" >&2
    exit 1
  fi
done
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The manager announces itself on the root window once it manages the screen.
up=0
for _ in $(seq 1 200); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    up=1
    break
  fi
  sleep 0.05
done
if [ "$up" -ne 1 ]; then
  echo "with_window_manager: openbox did not start" >&2
  kill "$wm" 2>/dev/null
  exit 1
fi
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
