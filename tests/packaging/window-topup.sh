#!/usr/bin/env bash
# A top-up in a real window, as a user on a desktop makes it: the build installed into a
# temporary prefix (so the desktop knows vemo:// links), medlearn-server, a virtual display,
# and a browser stand-in given as BROWSER, which xdg-open hands the confirmation page to. The
# stand-in fetches the page, presses «Оплатить» (posts its form) and follows the return link
# with xdg-open, which starts the installed medlearn with it; the running window then shows
# the new balance. The user signs in first in a headless run on the same data folder.
#
#   tests/packaging/window-topup.sh BUILD_DIR [SCREENSHOT_DIR]
# With a screenshot folder (and ImageMagick's import), the window is pictured on the balance
# screen and after coming back from paying.
set -euo pipefail

build=$(realpath "$1")
shots=${2:-}
if [ -n "$shots" ] && ! command -v import >/dev/null; then
  shots=""
fi
[ -z "$shots" ] || mkdir -p "$shots"
work=$(mktemp -d "${TMPDIR:-/tmp}/medlearn-window-XXXXXX")
prefix="$work/prefix"
pids=()
cleanup() {
  # Last started first: the window goes before its display.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "${keep:-0}" = 1 ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  keep=1
  echo "FAIL: $*" >&2
  exit 1
}

env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$work/install.log" \
  || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
update-desktop-database "$prefix/share/applications"

# A private desktop: its own home, data, runtime folder and list of applications.
home="$work/home"
mkdir -p "$home" "$work/runtime" "$work/no-config"
chmod 700 "$work/runtime"
desktop=(env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$home" LC_ALL=C.UTF-8
  XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache"
  XDG_CONFIG_DIRS="$work/no-config" XDG_DATA_DIRS="$prefix/share"
  XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}")
data="$home/.local/share/medlearn"

"$build/server/medlearn-server" --port 0 --data "$work/server" --seed --admin \
  >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
url=""
for _ in $(seq 1 100); do
  url=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.out" 2>/dev/null | head -n 1 || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || fail "medlearn-server did not start"
config="$work/Config.json"
cat >"$config" <<JSON
{"maxLevelCount": 5, "maxAttachments": 5, "maxImageDownloadCount": 3, "devBuild": true,
 "testBackendUrl": "$url/api/v1", "prodBackendUrl": "$url/api/v1",
 "yandexTestKey": "$(cat "$work/server/shop-credentials")", "yandexProdKey": "",
 "paymentApiUrl": "$url", "privacyPolicyUrl": "$url/privacy",
 "analyticsUrl": "$url/analytics/batch"}
JSON

# Signing in, headless, through the automation protocol; it also tells where the balance
# button and the 149.5 bundle lie (canvas units: window pixels at the phone's size).
coproc APP { "${desktop[@]}" "$prefix/bin/medlearn" --automation --headless \
  --config "$config" --data-dir "$data" 2>"$work/signin.log"; }
pids+=("$APP_PID")
send() {
  printf '%s\n' "$1" >&"${APP[1]}"
  IFS= read -r -t 60 answer <&"${APP[0]}" || fail "no answer to $1"
}
must() {
  send "$1"
  case "$answer" in *'"ok":true'*) ;; *) fail "$1 -> $answer" ;; esac
}
centre() {
  must "{\"cmd\":\"get\",\"target\":$1}"
  local rect
  rect=$(grep -o '"rect":\[[^]]*\]' <<<"$answer" | head -n 1 | tr -d '"rect:[]')
  IFS=, read -r x y w h <<<"$rect"
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" 'BEGIN { printf "%d %d\n", x + w / 2, y + h / 2 }'
}
phone=9160000777
must '{"cmd":"wait","for":{"active":{"name":"LoginUI"}},"timeout":20}'
must "{\"cmd\":\"type\",\"target\":{\"name\":\"inputField\",\"within\":{\"name\":\"LoginUI\"}},\"text\":\"$phone\"}"
must '{"cmd":"toggle","target":{"name":"policyToggle"},"on":true}'
must '{"cmd":"tap","target":{"name":"getSmsButton"}}'
must '{"cmd":"wait","for":{"active":{"name":"SendCodeUI"}},"timeout":20}'
code=$(curl -fsS "$url/__admin/sms?phone=%2B7$phone" | grep -o '"code":"[0-9]*"' | grep -o '[0-9]\+')
must "{\"cmd\":\"type\",\"target\":{\"name\":\"inputField\",\"within\":{\"name\":\"SendCodeUI\"}},\"text\":\"$code\"}"
must '{"cmd":"tap","target":{"name":"sendCodeButton"}}'
send '{"cmd":"wait","for":{"active":{"name":"SendPromoUI"}},"timeout":20}'
case "$answer" in *'"ok":true'*) must '{"cmd":"tap","target":{"name":"sendPromoButton"}}' ;; esac
must '{"cmd":"wait","for":{"active":{"name":"ProfileUI"}},"timeout":20}'
for _ in 1 2 3 4; do
  must '{"cmd":"frames","n":10}'
  send '{"cmd":"get","target":{"name":"ModalUI"}}'
  case "$answer" in *'"active":true'*) must '{"cmd":"key","key":"back"}' ;; *) break ;; esac
done
must '{"cmd":"wait","for":{"idle":true},"timeout":20}'
read -r balanceX balanceY < <(centre '{"name":"balanceButton"}')
must '{"cmd":"tap","target":{"name":"balanceButton"}}'
must '{"cmd":"wait","for":{"active":{"name":"BundlePanel(Pool)"}},"timeout":20}'
must '{"cmd":"wait","for":{"idle":true},"timeout":20}'
read -r bundleX bundleY < <(centre '{"text":"149.5"}')
must '{"cmd":"quit"}'
wait "$APP_PID" || true

# The browser stand-in: what a person does on the provider's page.
cat >"$work/browser" <<'SH'
#!/usr/bin/env bash
set -euo pipefail
page=$1
log=$(dirname "$0")/browser.log
echo "opened $page" >>"$log"
html=$(curl -fsS "$page")
grep -q 'Оплатить' <<<"$html" || { echo "no «Оплатить» on the page" >>"$log"; exit 1; }
action=$(grep -o 'action="[^"]*/pay"' <<<"$html" | head -n 1 | sed 's/^action="//; s/"$//')
origin=$(sed -E 's#^(https?://[^/]+).*#\1#' <<<"$page")
# Posted as a browser submits a form without fields.
back=$(curl -fsS -d '' -D - -o /dev/null "$origin$action" | tr -d '\r' \
  | sed -n 's/^Refresh: [0-9]*; url=//Ip')
echo "paid, back to $back" >>"$log"
xdg-open "$back"
SH
chmod +x "$work/browser"

display=""
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&"$displayfd" || fail "Xvfb did not start"
export DISPLAY=":$display"

# How often the backend has been asked for `path` (the sign-in run's requests included).
asked() {
  curl -fsS "$url/__admin/requests?since=0" | grep -o "\"path\":\"$1\"" | wc -l
}
# Counted before the window starts: signed in from its stored token, it may ask for the
# profile before the window is found.
profiles=$(asked /api/v1/profiles/current)
bundles=$(asked /api/v1/bundles)
"${desktop[@]}" DISPLAY=":$display" BROWSER="$work/browser" "$prefix/bin/medlearn" \
  --config "$config" >"$work/window.out" 2>"$work/window.log" &
pids+=($!)
# By its class: the title names the screen in UTF-8, which xdotool reads only in a UTF-8 locale.
window=$(xdotool search --sync --onlyvisible --class medlearn | head -n 1)
[ -n "$window" ] || fail "no window"

# Waits until the backend has been asked for `path` `count` times.
await() {
  for _ in $(seq 1 150); do
    [ "$(asked "$1")" -ge "$2" ] && return 0
    sleep 0.2
  done
  fail "the window never asked for $1"
}
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}
# Signed in from the stored token, on the profile screen: the reminder and the guide
# invitation come on arrival, and Escape closes each.
await /api/v1/profiles/current $((profiles + 1))
sleep 2
for _ in 1 2 3; do xdotool key --window "$window" Escape; sleep 0.7; done
click "$balanceX" "$balanceY"
await /api/v1/bundles $((bundles + 1))
sleep 1
[ -z "$shots" ] || import -display ":$display" -window "$window" "$shots/window-balance.png"
click "$bundleX" "$bundleY"

for _ in $(seq 1 100); do
  grep -q "Raised by the return link" "$work/window.log" && break
  sleep 0.2
done
grep -q "^opened $url/payments/confirm/" "$work/browser.log" 2>/dev/null \
  || fail "the browser was not handed the confirmation page: $(cat "$work/browser.log" 2>&1)"
grep -q "paid, back to vemo://main" "$work/browser.log" || fail "not paid: $(cat "$work/browser.log")"
grep -q "Raised by the return link" "$work/window.log" \
  || fail "the window was not raised by the return link"
sleep 2
[ -z "$shots" ] || import -display ":$display" -window "$window" "$shots/window-after-payment.png"
balance=$(curl -fsS "$url/__admin/profiles?phone=%2B7$phone" | grep -o '"balance":[0-9.]*')
grep -Eq '^"balance":350(\.0+)?$' <<<"$balance" || fail "the backend holds $balance"
echo "paid in a window: $(grep -c . "$work/browser.log") browser steps, backend $balance"
