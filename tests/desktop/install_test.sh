#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as a package would lay it out
# under /usr, and checks the installed copy.
#   install_test.sh BUILD_DIR files  the desktop entry (desktop-file-validate),
#                                    icons, language file and manual page
#   install_test.sh BUILD_DIR run    the installed programs: --version and
#                                    --help without a display, and the
#                                    configurator started by an ordinary user
#                                    whose program folder is read-only
set -euo pipefail
build=$1
mode=$2

tmp=$(mktemp -d)
gui_pid=""
cleanup() {
  if [ -n "$gui_pid" ]; then kill "$gui_pid" 2>/dev/null || true; wait "$gui_pid" 2>/dev/null || true; fi
  chmod -R u+w "$tmp" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
chmod 755 "$tmp"
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr > "$tmp/install.log"
usr="$tmp/root/usr"

case "$mode" in
files)
  desktop-file-validate "$usr/share/applications/sw52l07.desktop" || fail "desktop entry not valid"
  for f in bin/sw52l07 bin/sw52l07-cli share/icons/hicolor/scalable/apps/sw52l07.svg \
           share/icons/hicolor/48x48/apps/sw52l07.png share/icons/hicolor/256x256/apps/sw52l07.png \
           share/sw52l07/English.lng share/man/man1/sw52l07-cli.1.gz; do
    [ -s "$usr/$f" ] || fail "$f not installed"
  done
  # The HTTP client's module, where the configurator looks for it from bin/.
  module=$(find "$usr/lib" -path '*/sw52l07/libsw52l07_http.so' | head -n 1)
  [ -n "$module" ] || fail "the HTTP module is not installed"
  [[ "$(ldd "$module")" == *libcurl* ]] || fail "the HTTP module does not use libcurl"
  grep -q '^Icon=sw52l07$' "$usr/share/applications/sw52l07.desktop" || fail "entry names another icon"
  grep -aq '^STR15 = ' "$usr/share/sw52l07/English.lng" || fail "English.lng lacks the texts"
  [[ "$(zcat "$usr/share/man/man1/sw52l07-cli.1.gz")" == *workspace* ]] || fail "manual page lacks --workspace"
  ;;
run)
  # No window system is needed to answer these.
  no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  out=$("${no_display[@]}" "$usr/bin/sw52l07-cli" --version) || fail "sw52l07-cli --version"
  [[ "$out" =~ ^sw52l07-cli\ [0-9]+\.[0-9]+$ ]] || fail "sw52l07-cli --version printed: $out"
  out=$("${no_display[@]}" "$usr/bin/sw52l07" --version) || fail "sw52l07 --version"
  [[ "$out" =~ ^sw52l07\ [0-9]+\.[0-9]+$ ]] || fail "sw52l07 --version printed: $out"
  out=$("${no_display[@]}" "$usr/bin/sw52l07" --help) || fail "sw52l07 --help"
  [[ "$out" == *"--workspace FOLDER"* ]] || fail "sw52l07 --help lacks --workspace"
  # A usage error is told without a window, with exit status 2.
  status=0
  out=$("${no_display[@]}" "$usr/bin/sw52l07" --workspace 2>&1) || status=$?
  [ "$status" -eq 2 ] && [[ "$out" == *"--workspace needs a folder"* ]] ||
    fail "sw52l07 --workspace without a folder: status $status, printed: $out"

  # An ordinary user (root drops to nobody: root may write anywhere) with a
  # fresh home, and the program folder read-only.
  home="$tmp/home"
  mkdir "$home"
  chmod a-w "$usr/bin"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  start_gui() {
    "${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
      XDG_RUNTIME_DIR="$home" "$usr/bin/sw52l07" "$@" > "$tmp/gui.log" 2>&1 &
    gui_pid=$!
  }
  wait_for_workspace() { # FOLDER
    for _ in $(seq 300); do
      [ -d "$1/PROJECTS" ] && [ -d "$1/LANGUAGE" ] && [ -d "$1/MASTER" ] && return 0
      kill -0 "$gui_pid" 2>/dev/null || { cat "$tmp/gui.log" >&2; fail "the configurator ended"; }
      sleep 0.1
    done
    fail "no workspace in $1"
  }
  stop_gui() {
    kill -0 "$gui_pid" 2>/dev/null || { cat "$tmp/gui.log" >&2; fail "the configurator ended"; }
    kill "$gui_pid"
    wait "$gui_pid" 2>/dev/null || true
    gui_pid=""
  }

  start_gui
  workspace="$home/.local/share/sw52l07"
  wait_for_workspace "$workspace"
  stop_gui
  [ "$(ls "$usr/bin")" = "$(printf 'sw52l07\nsw52l07-cli')" ] || fail "written into the program folder"
  # A configuration is a folder under PROJECTS: the user makes one there and
  # the installed tool compiles its images into it.
  "${as_user[@]}" mkdir "$workspace/PROJECTS/Test" || fail "no configuration can be made in $workspace"
  "${as_user[@]}" env -i HOME="$home" "$usr/bin/sw52l07-cli" build "$workspace/PROJECTS/Test" > "$tmp/cli.log" 2>&1 ||
    { cat "$tmp/cli.log" >&2; fail "the configuration in $workspace cannot be built"; }
  [ -s "$workspace/PROJECTS/Test/bin/bank1.bin" ] && [ -s "$workspace/PROJECTS/Test/bin/bank2.bin" ] ||
    fail "no images in $workspace/PROJECTS/Test/bin"

  # --workspace names another folder, made when missing.
  start_gui --workspace "$home/elsewhere/ws"
  wait_for_workspace "$home/elsewhere/ws"
  stop_gui

  # Root may write into the program folder; an installed copy still keeps its
  # workspace in the user's data folder.
  if [ "$(id -u)" -eq 0 ]; then
    home="$tmp/root-home"
    mkdir "$home"
    as_user=()
    start_gui
    wait_for_workspace "$home/.local/share/sw52l07"
    stop_gui
    [ "$(ls "$usr/bin")" = "$(printf 'sw52l07\nsw52l07-cli')" ] || fail "root's start wrote into the program folder"
  fi
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "ok"
