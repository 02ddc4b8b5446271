#!/usr/bin/env bash
# Checks the Debian package as a user's machine would take it: what it installs, its menu
# entry and metadata (desktop-file-validate, appstreamcli), lintian, that its dependencies
# name the package of every Qt library the program links, and that the program unpacked
# from it starts and shows its start screen.
# usage: tests/paquete/prueba_paquete.sh build/paquete/zentipo_<version>_<arch>.deb
#
# The program runs on an X server of its own (Xvfb, free display from
# ZENTIPO_PANTALLA_DESDE, 150 by default): on the offscreen platform its windows cannot be
# seen from outside the process, and here the start screen must be seen as a user sees it.
set -euo pipefail
deb=$(realpath "$1")
raiz=$(dirname "$(dirname "$(realpath "$0")")")/..
id=example.vandrel.Zentipo

fallos=0
falla() { echo "FAIL: $*"; fallos=$((fallos + 1)); }

tmp=$(mktemp -d)
xvfb=""
programa=""
weston=""
limpia() {
  [ -z "$programa" ] || kill "$programa" 2>/dev/null || true
  [ -z "$weston" ] || kill "$weston" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap limpia EXIT
dpkg-deb -x "$deb" "$tmp/raiz"
r="$tmp/raiz"

echo "-- contents"
version=$(dpkg-deb -f "$deb" Version)
esperados=(usr/bin/zentipo "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
           usr/share/icons/hicolor/scalable/apps/zentipo.svg usr/share/man/man1/zentipo.1.gz
           usr/share/man/es/man1/zentipo.1.gz usr/share/doc/zentipo/copyright
           usr/share/doc/zentipo/changelog.gz)
for lado in 16 24 32 48 64 128 256; do
  png="usr/share/icons/hicolor/${lado}x${lado}/apps/zentipo.png"
  esperados+=("$png")
  if [ -f "$r/$png" ]; then
    medida=$(identify -format '%wx%h' "$r/$png")
    [ "$medida" = "${lado}x${lado}" ] || falla "$png is $medida"
  fi
done
for f in "${esperados[@]}"; do [ -f "$r/$f" ] || falla "the package lacks /$f"; done
fuera=$(cd "$r" && find . -mindepth 1 -maxdepth 1 ! -name usr; find "$r/usr" -mindepth 1 -maxdepth 1 ! -name bin ! -name share)
[ -z "$fuera" ] || falla "files outside /usr/bin and /usr/share: $fuera"

echo "-- menu entry and metadata"
desktop-file-validate "$r/usr/share/applications/$id.desktop" || falla "desktop-file-validate"
# The one notice let through: the validator does not know the reserved .example domain of
# the maker's address, which the id is built from.
appstreamcli validate --no-net --strict --override=cid-maybe-not-rdns=pedantic \
  "$r/usr/share/metainfo/$id.metainfo.xml" || falla "appstreamcli validate"
grep -q "<id>$id</id>" "$r/usr/share/metainfo/$id.metainfo.xml" || falla "the metadata's id is not $id"
icono=$(sed -n 's/^Icon=//p' "$r/usr/share/applications/$id.desktop")
[ -f "$r/usr/share/icons/hicolor/scalable/apps/$icono.svg" ] || falla "no icon named $icono"
# one version everywhere: the package, the metadata's newest release and the changelog
release=$(grep -m1 -o '<release version="[^"]*"' "$r/usr/share/metainfo/$id.metainfo.xml" | cut -d'"' -f2)
[ "$release" = "$version" ] || falla "metadata's newest release $release, package $version"
cambio=$(zcat "$r/usr/share/doc/zentipo/changelog.gz" | sed -n '1s/^zentipo (\([^)]*\)).*/\1/p')
[ "$cambio" = "$version" ] || falla "changelog's newest entry $cambio, package $version"

echo "-- lintian"
lintian --fail-on error,warning --info "$deb" >"$tmp/lintian.txt" 2>&1 || falla "lintian reports errors or warnings"
grep -v 'running with root privileges' "$tmp/lintian.txt" || true

echo "-- dependencies"
depende=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depende"
nombra() { grep -Eq "(^|, )$1( |,|$)" <<<"$depende"; }
for p in libqt6core6 libqt6gui6 libqt6widgets6 qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql \
         libqt6keychain1 fonts-liberation2; do
  nombra "$p" || falla "Depends does not name $p"
done
# the package of every Qt library the program links itself, whatever modules it comes to use
rutas=$(ldd "$r/usr/bin/zentipo")
while read -r biblioteca; do
  ruta=$(awk -v b="$biblioteca" '$1 == b { print $3 }' <<<"$rutas")
  paquete=$(dpkg -S "$(realpath "$ruta")" | cut -d: -f1)
  nombra "$paquete" || falla "Depends does not name $paquete ($biblioteca)"
done < <(objdump -p "$r/usr/bin/zentipo" | awk '$1 == "NEEDED" && $2 ~ /^lib[Qq]t6/ { print $2 }')

echo "-- the unpacked program starts"
# The program's first visible X window, waited for up to 20 s while the program runs.
espera_ventana() {
  ventana=""
  for _ in $(seq 200); do
    ventana=$(xdotool search --onlyvisible --pid "$programa" --name Zentipo 2>/dev/null | head -1) || true
    [ -n "$ventana" ] && break
    kill -0 "$programa" 2>/dev/null || break
    sleep 0.1
  done
}
desde=${ZENTIPO_PANTALLA_DESDE:-150}
pantalla=""
for n in $(seq "$desde" $((desde + 29))); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then pantalla=":$n"; break; fi
done
[ -n "$pantalla" ] || { falla "no free X display"; exit 1; }
Xvfb "$pantalla" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$pantalla"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
setxkbmap es
# a home of its own: the program keeps settings and a journal there
mkdir -p "$tmp/casa"
HOME="$tmp/casa" XDG_CONFIG_HOME="$tmp/casa/.config" XDG_DATA_HOME="$tmp/casa/.local/share" \
  QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$r/usr/bin/zentipo" >"$tmp/salida.txt" 2>&1 &
programa=$!
espera_ventana
if [ -z "$ventana" ]; then
  falla "no start screen within 20 s"
  cat "$tmp/salida.txt"
else
  echo "start screen: $(xdotool getwindowname "$ventana"), $(xdotool getwindowgeometry "$ventana" | awk '/Geometry/ { print $2 }')"
  # the desktop entry's StartupWMClass must name the window's class for the menu to own it
  clase=$(xprop -id "$ventana" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
  wmclass=$(sed -n 's/^StartupWMClass=//p' "$r/usr/share/applications/$id.desktop")
  [ "$clase" = "$wmclass" ] || falla "window class $clase, StartupWMClass $wmclass"
  if [ -n "${ZENTIPO_FOTO_PAQUETE:-}" ]; then import -window root "$ZENTIPO_FOTO_PAQUETE"; fi
fi

# A Wayland session: Qt takes its Wayland plugin where qt6-wayland is installed and the X
# one (XWayland, here the Xvfb above) where it is not; the package names neither, so that
# both work. Without qt6-wayland is made by a qt.conf beside the program that points Qt at a
# copy of its plugin folder without the Wayland plugins. weston (headless) listens only on a
# socket in a runtime folder of its own.
echo "-- on a Wayland session, with and without Qt's Wayland plugin"
grep -qi wayland <<<"$depende $(dpkg-deb -f "$deb" Recommends 2>/dev/null)" \
  && falla "the package's dependencies name a Wayland package"
plugins=$(ls -d /usr/lib/*/qt6/plugins 2>/dev/null | head -1)
if command -v weston >/dev/null && [ -e "$plugins/platforms/libqwayland-generic.so" ]; then
  [ -z "$programa" ] || kill "$programa" 2>/dev/null || true
  mkdir -m 700 "$tmp/run"
  XDG_RUNTIME_DIR="$tmp/run" weston --backend=headless-backend.so --socket=wayland-paquete \
    --no-config --idle-time=0 >"$tmp/weston.txt" 2>&1 &
  weston=$!
  for _ in $(seq 100); do [ -S "$tmp/run/wayland-paquete" ] && break; sleep 0.1; done
  sesion() {
    HOME="$tmp/casa" XDG_CONFIG_HOME="$tmp/casa/.config" XDG_DATA_HOME="$tmp/casa/.local/share" \
      XDG_RUNTIME_DIR="$tmp/run" WAYLAND_DISPLAY=wayland-paquete XDG_SESSION_TYPE=wayland \
      LC_ALL=C.UTF-8 env -u QT_QPA_PLATFORM "$r/usr/bin/zentipo" >"$tmp/salida.txt" 2>&1 &
    programa=$!
  }
  # with the plugin: on Wayland, no X window
  sesion
  wayland=""
  for _ in $(seq 100); do
    grep -q libQt6WaylandClient "/proc/$programa/maps" 2>/dev/null && { wayland=1; break; }
    kill -0 "$programa" 2>/dev/null || break
    sleep 0.1
  done
  sleep 2
  if [ -z "$wayland" ] || ! kill -0 "$programa" 2>/dev/null; then
    falla "with qt6-wayland the program did not run on Wayland"; cat "$tmp/salida.txt"
  elif xdotool search --pid "$programa" >/dev/null 2>&1; then
    falla "with qt6-wayland the program put a window on the X server"
  else
    echo "with qt6-wayland: runs natively on Wayland"
  fi
  kill "$programa" 2>/dev/null || true
  wait "$programa" 2>/dev/null || true
  # without it: on the X server, its start screen shown
  mkdir "$tmp/plugins" "$tmp/plugins/platforms"
  for d in "$plugins"/*; do
    case "$(basename "$d")" in platforms|wayland-*) ;; *) ln -s "$d" "$tmp/plugins/" ;; esac
  done
  for f in "$plugins"/platforms/*; do
    case "$(basename "$f")" in libqwayland-*) ;; *) ln -s "$f" "$tmp/plugins/platforms/" ;; esac
  done
  printf '[Paths]\nPlugins=%s\n' "$tmp/plugins" >"$r/usr/bin/qt.conf"
  sesion
  espera_ventana
  rm -f "$r/usr/bin/qt.conf"
  if [ -z "$ventana" ]; then
    falla "without qt6-wayland no start screen on the X server"; cat "$tmp/salida.txt"
  else
    echo "without qt6-wayland: start screen on the X server, $(xdotool getwindowgeometry "$ventana" | awk '/Geometry/ { print $2 }')"
  fi
else
  echo "weston or qt6-wayland missing: not tried (scripts/deps.sh test installs them)"
fi

if [ "$fallos" -gt 0 ]; then
  echo "package: $fallos failed"
  exit 1
fi
echo "package: all checks passed"
