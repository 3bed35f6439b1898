#!/usr/bin/env bash
# Measures a built vorla on a private Xvfb server (builds nothing of vorla):
#   (a) time from launch until the window is mapped and its grid painted,
#       median of 5 launches;
#   (b) resident memory (VmRSS) 2 s after start;
#   (c) CPU time of the program over 10 s of animation, as % of one core.
#
# Usage: bench/measure-program.sh [path/to/vorla]
#        (default: build/release/src/vorla under the repository)
#
# Needs Xvfb, xdotool and a C compiler with the X11 headers (scripts/setup.sh
# installs them): a tiny probe that polls the screen every millisecond is
# compiled into a temporary directory, because the command-line screenshot
# tools take a good part of the 250 ms being measured for each look.
# Every process it starts is ended on exit.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/release/src/vorla}
if [[ ! -x $program ]]; then
  echo "measure-program: no executable at $program (build it first, e.g. cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
for tool in Xvfb xdotool cc; do
  command -v "$tool" >/dev/null 2>&1 || { echo "measure-program: $tool is missing (run scripts/setup.sh)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/vorla-measure.XXXXXX)
xvfb_pid=""
vorla_pid=""

stop_pid() {  # stop_pid PID: TERM, a grace period, then KILL; reap it
  local pid=$1 i
  [[ -n $pid ]] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 40; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  stop_pid "$vorla_pid"
  stop_pid "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ------------------------------------------------------------------ probe
cat >"$work/probe.c" <<'EOF'
/* probe visible START_NS TIMEOUT_MS: waits until a viewable top-level window
 *   titled "vorla" shows a painted grid (white cell bodies, silver lines, at
 *   the expected offsets); prints the milliseconds since START_NS (a
 *   CLOCK_REALTIME time stamp in ns, as from date +%s%N).
 * probe gone TIMEOUT_MS: waits until no such window is viewable. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}
static int ignore(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

static Window find_vorla(Display *d) {
  Window root, parent, *kids = NULL, found = 0;
  unsigned n = 0, i;
  Atom net = XInternAtom(d, "_NET_WM_NAME", False);
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return 0;
  for (i = 0; i < n && !found; i++) {
    XWindowAttributes a;
    Atom props[2] = {net, XA_WM_NAME};
    int k;
    if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
    for (k = 0; k < 2 && !found; k++) {
      Atom type; int format; unsigned long items, after; unsigned char *data = NULL;
      if (XGetWindowProperty(d, kids[i], props[k], 0, 64, False, AnyPropertyType, &type, &format,
                             &items, &after, &data) == Success && data) {
        if (format == 8 && items == 5 && memcmp(data, "vorla", 5) == 0) found = kids[i];
        XFree(data);
      }
    }
  }
  if (kids) XFree(kids);
  return found;
}

/* Reads a w x h patch at client (x, y) of the window; checks pixel colours. */
static int patch_ok(Display *d, Window w, int x, int y, const int (*want)[3], int nwant) {
  int rx, ry, i, ok = 1;
  Window child;
  XImage *img;
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child)) return 0;
  img = XGetImage(d, DefaultRootWindow(d), rx, ry, 16, 26, AllPlanes, ZPixmap);
  if (!img) return 0;
  for (i = 0; i < nwant && ok; i++) {
    unsigned long p = XGetPixel(img, want[i][0], want[i][1]) & 0xFFFFFF;
    ok = p == (unsigned long)want[i][2];
  }
  XDestroyImage(img);
  return ok;
}

int main(int argc, char **argv) {
  Display *d = NULL;
  long long start, deadline;
  int visible;
  if (argc < 3) return 2;
  visible = strcmp(argv[1], "visible") == 0;
  start = visible ? atoll(argv[2]) : now_ns();
  deadline = now_ns() + atoll(argv[visible ? 3 : 2]) * 1000000LL;
  XSetErrorHandler(ignore);
  while (!(d = XOpenDisplay(NULL))) {
    if (now_ns() > deadline) return 1;
  }
  for (;;) {
    Window w = find_vorla(d);
    if (!visible && !w) return 0;
    if (visible && w) {
      /* Cell (0,0) at grid client (0,0) = window client (2,2): white body,
       * silver right column and bottom row; cell (79,23) likewise at
       * (792,462); white strips right of and below the cells. */
      static const int first[][3] = {{0, 0, 0xFFFFFF}, {8, 18, 0xFFFFFF}, {9, 0, 0xC0C0C0},
                                     {0, 19, 0xC0C0C0}, {10, 20, 0xFFFFFF}};
      static const int last[][3] = {{0, 0, 0xFFFFFF}, {9, 19, 0xC0C0C0}, {0, 19, 0xC0C0C0},
                                    {10, 0, 0xFFFFFF}, {0, 20, 0xFFFFFF}};
      if (patch_ok(d, w, 2, 2, first, 5) && patch_ok(d, w, 2 + 790, 2 + 460, last, 5)) {
        printf("%.1f\n", (now_ns() - start) / 1e6);
        return 0;
      }
    }
    if (now_ns() > deadline) return 1;
    { struct timespec t = {0, 1000000}; nanosleep(&t, NULL); }
  }
}
EOF
cc -O2 -o "$work/probe" "$work/probe.c" -lX11 2>"$work/cc.log" || {
  echo "measure-program: cannot compile the probe:" >&2; cat "$work/cc.log" >&2; exit 2; }

# ------------------------------------------------------------------ X server
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset -nocursor \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 300; i++)); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "measure-program: Xvfb failed:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[[ -s $work/display ]] || { echo "measure-program: Xvfb reported no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The program sees a plain session: no scaling, no Wayland, its own runtime dir.
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING \
  QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME SESSION_MANAGER
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

launch() {  # starts vorla, sets vorla_pid
  "$program" >/dev/null 2>>"$work/vorla.stderr" &
  vorla_pid=$!
}
end_vorla() {
  stop_pid "$vorla_pid"
  vorla_pid=""
  "$work/probe" gone 5000 || true
}

# ------------------------------------------------------------- (a) launch
times=()
for run in 1 2 3 4 5; do
  t0=$(date +%s%N)
  launch
  if ! ms=$("$work/probe" visible "$t0" 20000); then
    echo "measure-program: launch $run: no painted vorla window within 20 s" >&2
    cat "$work/vorla.stderr" >&2 || true
    exit 1
  fi
  times+=("$ms")
  end_vorla
done
median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n 3p)

# --------------------------------------------------- (b) memory, (c) CPU
t0=$(date +%s%N)
launch
"$work/probe" visible "$t0" 20000 >/dev/null || { echo "measure-program: no window" >&2; exit 1; }
# 2 s after start.
now=$(date +%s%N)
wait_ms=$(( 2000 - (now - t0) / 1000000 ))
(( wait_ms > 0 )) && sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$vorla_pid/status")

# A random field keeps the animation busy (the focus is on the program's
# window, so the accelerator reaches it).
xdotool key z
sleep 0.5
cpu_ticks() {  # utime + stime of a process, in clock ticks
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }            # fields after the command name
  read -r -a f <<<"$stat"      # f[0] is field 3 (state)
  echo $(( f[11] + f[12] ))    # fields 14 and 15
}
hz=$(getconf CLK_TCK)
c0=$(cpu_ticks "$vorla_pid"); x0=$(cpu_ticks "$xvfb_pid"); w0=$(date +%s%N)
sleep 10
c1=$(cpu_ticks "$vorla_pid"); x1=$(cpu_ticks "$xvfb_pid"); w1=$(date +%s%N)
kill -0 "$vorla_pid" 2>/dev/null || { echo "measure-program: vorla ended during the measurement" >&2; exit 1; }
wall_ms=$(( (w1 - w0) / 1000000 ))
cpu=$(awk -v t=$((c1 - c0)) -v hz="$hz" -v ms="$wall_ms" 'BEGIN { printf "%.2f", t / hz * 100000 / ms }')
xcpu=$(awk -v t=$((x1 - x0)) -v hz="$hz" -v ms="$wall_ms" 'BEGIN { printf "%.2f", t / hz * 100000 / ms }')
end_vorla

# ----------------------------------------------------------------- report
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN { print (v <= lim) ? "ok" : "OVER" }'; }
rss_mb=$(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }')
echo "vorla: $program on Xvfb $DISPLAY"
printf '%-46s %10s   target <= %s   %s\n' \
  "launch to visible and painted (median of 5)" "$median ms" "250 ms" "$(verdict "$median" 250)" \
  "resident memory 2 s after start (VmRSS)" "$rss_mb MiB" "35 MiB" "$(verdict "$rss_mb" 35)" \
  "CPU over 10 s of animation (one core)" "$cpu %" "2 %" "$(verdict "$cpu" 2)"
echo "  launches (ms): ${times[*]}"
echo "  VmRSS: $rss_kb kB; the X server's own CPU meanwhile (drawing, not counted above): $xcpu %"
if [[ -s $work/vorla.stderr ]]; then
  echo "  vorla wrote to stderr:"
  sed 's/^/    /' "$work/vorla.stderr"
fi
