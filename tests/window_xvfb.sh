#!/usr/bin/env bash
# Runs the real program on a real X server (Xvfb), bare or under a window manager (openbox), and
# looks at its window: place and size, the settled run, "Neustart", a pause of the process, a
# thousand clicks, resizing, minimising, memory, and closing (by the window manager, or by another
# client destroying it).
#   window_xvfb.sh PROGRAM SCREENSHOT_DIR bare|openbox rss|lsan TRACE_TOOL
set -euo pipefail

program=$1
shots=$2
mode=$3
memory=$4
# The window's stored outer size is the scene's client area, as the trace tool's frame has it.
read -r outer_w outer_h < <("$5" --frame - | identify -format '%w %h\n' -)
mkdir -p "$shots"
source "$(dirname "$0")/../scripts/xvfb.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

xvfb_start window || fail "no X server"
export DISPLAY=$xvfb_display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

if [ "$mode" = openbox ]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
  # openbox announces itself before it is ready to take new windows; one mapped too early is
  # never framed or shown.
  sleep 1
fi

"$program" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)
wid=$(timeout 120 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named Form1: $(cat "$work/program.log")"

# Where the client area is on the screen, and the frame the window manager put around it.
read_geometry() {
  read -r cx cy cw ch < <(xwininfo -id "$wid" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}')
  read -r fl fr ft fb < <(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.*= *//p' | tr -d ',' | awk '{print $1, $2, $3, $4}') || true
  fl=${fl:-0} fr=${fr:-0} ft=${ft:-0} fb=${fb:-0}
}
# A window manager frames a new window in its own time, on a loaded machine after the window is
# already visible: wait (at most 10 s) until it has said how large the frame is and the client
# has settled inside it.
sleep 0.5
read_geometry
if [ "$mode" = openbox ]; then
  for _ in $(seq 100); do
    [ "$ft" -gt 0 ] && [ $((cx - fl)) -eq 133 ] && [ $((cy - ft)) -eq 59 ] && break
    sleep 0.1
    read_geometry
  done
fi
echo "client at $cx,$cy size ${cw}x$ch; frame $fl,$fr,$ft,$fb"
# Docks match the window with its desktop entry by the class in WM_CLASS.
wm_class=$(xprop -id "$wid" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../view/org.cycloid.cycloid.desktop")
[ -n "$wm_class" ] && [ "$wm_class" = "$entry_class" ] ||
  fail "WM_CLASS class '$wm_class' is not the desktop entry's StartupWMClass '$entry_class'"
[ $((cx - fl)) -eq 133 ] && [ $((cy - ft)) -eq 59 ] || fail "frame not at 133,59"
[ $((cw + fl + fr)) -eq "$outer_w" ] && [ $((ch + ft + fb)) -eq "$outer_h" ] ||
  fail "outer size not ${outer_w}x$outer_h"
if [ "$mode" = openbox ]; then
  [ "$ft" -gt 0 ] || fail "the window manager reported no frame"
fi

shot() { echo "screenshot $1"; timeout 20 import -window root "$work/root.png" && convert "$work/root.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage "$1"; }
pixel() { convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:; }
# The mean column of each ball colour along row $2, as "navy red green yellow" (-1 where absent).
ball_columns() {
  convert "$1" -crop "${cw}x1+0+$2" +repage txt:- | awk -F'[,:() ]+' '
    NR > 1 { c = $3 "," $4 "," $5; n[c]++; s[c] += $1 }
    END {
      split("0,0,128 255,0,0 0,128,0 255,255,0", colours, " ")
      for (i = 1; i <= 4; i++) printf "%s ", (n[colours[i]] ? int(s[colours[i]] / n[colours[i]]) : -1)
      print ""
    }'
}
# The whole window as the window manager frames it.
shot_framed() { timeout 20 import -window root "$work/root.png" && convert "$work/root.png" -crop "${outer_w}x$outer_h+$((cx - fl))+$((cy - ft))" +repage "$1"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$app/status"; }
click_neustart() { xdotool mousemove $((cx + 80 + 37)) $((cy + 528 + 12)) click "$@" 1; }

# Balls just after a restart lie on the track, none on the floor.
# The navy ball's centre as "column row" in the upper left of a picture, where a restart puts it
# (it starts at 80, 80 and falls along the track); "-1 -1" when it is not there.
navy_centre() {
  convert "$1" -crop 300x300+0+0 +repage txt:- | awk -F'[,:() ]+' '
    NR > 1 && $3 == 0 && $4 == 0 && $5 == 128 { n++; sx += $1; sy += $2 }
    END { if (n) print int(sx / n), int(sy / n); else print -1, -1 }'
}

# Balls just after a restart lie on the track, none on the floor. A loaded machine may take a
# few ticks to take the screenshot: by then the navy ball has fallen a little way along the
# track, but no further than its upper part.
expect_restarted() {
  local picture=$1
  read -r navy red green yellow < <(ball_columns "$picture" 580)
  [ "$navy$red$green$yellow" = "-1-1-1-1" ] || fail "balls still on the floor after Neustart"
  read -r x y < <(navy_centre "$picture")
  echo "navy ball after Neustart at $x, $y"
  [ "$x" -ge 70 ] && [ "$x" -le 140 ] && [ "$y" -ge 70 ] && [ "$y" -le 220 ] ||
    fail "navy ball not back at the top of the track"
}

# Looks (up to $2 times, a second apart) until all four balls lie on the floor row in their
# order, keeping the last look in $1; their columns land in $navy $red $green $yellow.
settles() {
  local picture=$1 looks=$2
  for _ in $(seq "$looks"); do
    shot "$picture"
    read -r navy red green yellow < <(ball_columns "$picture" 580)
    [ "$navy" -gt 0 ] && [ "$red" -gt "$navy" ] && [ "$green" -gt "$red" ] &&
      [ "$yellow" -gt "$green" ] && return 0
    sleep 1
  done
  return 1
}

# The run settles: all four balls lie on the floor row, in their order. At 30 ms ticks that takes
# about 6.2 s; a loaded machine stretches the ticks and the bounces with them, so look again for
# a while before giving up.
sleep 7
settles "$shots/$mode-settled.png" 15 || settled_fail=yes
echo "settled balls on row 580 at columns: $navy $red $green $yellow"
[ -z "${settled_fail:-}" ] || fail "balls not on the floor in order"
[ "$(pixel "$shots/$mode-settled.png" 150 230)" = "0,0,0" ] || fail "no dark rim below the groove"
[ "$(pixel "$shots/$mode-settled.png" 160 219)" != "0,0,0" ] || fail "the groove is dark"
[ "$mode" = openbox ] && shot_framed "$shots/openbox-window.png"

# No flicker: whenever the screen is looked at, it shows a whole picture, never a bare fill.
for i in 1 2 3 4 5 6; do
  shot "$work/glance.png"
  [ "$(pixel "$work/glance.png" 150 230)" = "0,0,0" ] || fail "glance $i caught a picture without the track"
  read -r navy red green yellow < <(ball_columns "$work/glance.png" 580)
  [ "$navy" -gt 0 ] && [ "$yellow" -gt 0 ] || fail "glance $i caught a picture without the balls"
done

click_neustart
sleep 0.15
shot "$shots/$mode-restarted.png"
expect_restarted "$shots/$mode-restarted.png"

if [ "$mode" = bare ]; then
  # The process stopped for 8 s while the balls run down the track, as a suspended machine
  # would stop it: no ball is lost, and the run ends with all four on the floor in order.
  echo "stopping the program for 8 s in mid-run"
  sleep 0.5
  kill -STOP "$app"
  sleep 8
  kill -CONT "$app"
  sleep 1
  settles "$work/paused.png" 20 || paused_fail=yes
  echo "after the pause, balls on row 580 at columns: $navy $red $green $yellow"
  [ -z "${paused_fail:-}" ] || fail "balls lost or out of order after a pause of the program"
  click_neustart
  sleep 0.15
fi

echo "a thousand clicks, resizing, minimising"
# A thousand clicks between ticks, resizing, minimising and restoring.
click_neustart --repeat 1000 --delay 1
xdotool windowsize "$wid" 400 300
sleep 0.3
xdotool windowsize "$wid" 1000 800
sleep 0.3
xdotool windowsize "$wid" "$cw" "$ch"
if [ "$mode" = openbox ]; then
  timeout 10 xdotool windowminimize "$wid"
else
  timeout 10 xdotool windowunmap "$wid"
fi
sleep 0.5
timeout 10 xdotool windowmap "$wid"
sleep 5
kill -0 "$app" 2>/dev/null || fail "the program died: $(cat "$work/program.log")"
click_neustart
sleep 0.15
shot "$shots/$mode-after-abuse.png"
expect_restarted "$shots/$mode-after-abuse.png"

echo "scroll bars in a small window"
# Smaller than its controls need, the window shows scroll bars, and scrolling to their ends
# brings the button into view, pixel for pixel as at the stored size.
xdotool mousemove 0 0
sleep 0.3
shot "$work/stored.png"
convert "$work/stored.png" -crop 75x25+80+528 +repage "$work/button.png"
stored_w=$cw stored_h=$ch
xdotool windowsize "$wid" 120 400
sleep 0.5
read_geometry
[ "$cw" -le 120 ] && [ "$ch" -le 400 ] || fail "the window did not shrink (${cw}x$ch)"
shot "$work/small.png"
bottom=$(convert "$work/small.png" -crop "${cw}x3+0+$((ch - 5))" +repage -format '%k' info:)
[ "$bottom" -gt 1 ] || fail "no horizontal scroll bar along the bottom of a ${cw}x$ch window"
xdotool mousemove $((cx + cw / 2)) $((cy + ch / 2))
for _ in $(seq 20); do xdotool click 5; done
for _ in $(seq 20); do xdotool click 7; done
xdotool mousemove 0 0
sleep 0.3
shot "$shots/$mode-scrolled.png"
found=$(compare -metric AE -subimage-search "$shots/$mode-scrolled.png" "$work/button.png" null: 2>&1 || true)
echo "the button in the scrolled window: $found"
[ "${found%% *}" = 0 ] || fail "scrolling does not bring the button into view ($found)"
xdotool windowsize "$wid" "$stored_w" "$stored_h"
sleep 0.3
read_geometry

if [ "$memory" = rss ]; then
  # Resident memory stays flat over ten more seconds of animation, about 330 ticks.
  rss_before=$(rss)
  sleep 10
  rss_after=$(rss)
  echo "resident memory: $rss_before kB, then $rss_after kB ten seconds later"
  [ $((rss_after - rss_before)) -lt 512 ] || fail "resident memory grew by $((rss_after - rss_before)) kB"
fi

# Closing the window ends the program normally, and so does another client destroying it;
# under LeakSanitizer that includes the leak check.
if [ "$mode" = openbox ]; then
  echo "closing the window"
  timeout 10 wmctrl -c Form1
else
  echo "destroying the window from another client"
  timeout 10 xdotool windowclose "$wid"
fi
status=0
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end when its window went"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
echo "window test ($mode) passed; screenshots in $shots"
