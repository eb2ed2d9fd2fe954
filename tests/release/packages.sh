#!/usr/bin/env bash
# packages.sh BUILD VERSION OUT: the release's three layouts, each started from where it
# landed, with nothing of the build folder in reach:
#   1. cmake --install into OUT/system: the programs in bin/, the assets in share/fizzmarsh/
#      (found from bin/ through ../share/fizzmarsh), the updater in lib/fizzmarsh/update/,
#      desktop file, icons, metainfo, MIME type and man pages;
#   2. the .deb (cpack -G DEB): its control fields, then dpkg -x into OUT/deb and the game and
#      fizzsim started from OUT/deb/usr/bin;
#   3. the portable archive (cpack -G TGZ): exactly the game folder an update carries, which
#      starts from where it was unpacked.
# Exit 77 (skipped) when dpkg-deb is missing here.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
out=$3
app=net.fizzmarsh.Fizzmarsh
rm -rf "$out"
mkdir -p "$out"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

export FIZZMARSH_USER_DIR="$out/user" XDG_CONFIG_HOME="$out/config"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# A program prints "NAME VERSION".
expect_version() {
  local program=$1 name=$2 got
  got=$("$program" --version 2>&1) || true
  [ "$got" = "$name $version" ] || fail "$program --version printed [$got]"
}

# fizzsim from a layout plays a shipped level of that layout and draws a frame with its
# pictures and sounds: every file it loads must be found, so nothing may reach stderr.
expect_assets_found() {
  local bin=$1 share=$2 err
  local level
  level=$(find "$share/levels" -name '*.physm' | sort | head -n 1)
  [ -n "$level" ] || { fail "no shipped level under $share/levels"; return; }
  err=$("$bin/fizzsim" "$level" --frames 3 --png "$out/frame.png" --at 2 2>&1 >/dev/null) || fail "$bin/fizzsim failed: $err"
  [ -z "$err" ] || fail "$bin/fizzsim did not find every asset: $err"
  [ -s "$out/frame.png" ] || fail "$bin/fizzsim drew no frame"
  rm -f "$out/frame.png"
  # The game itself, a few frames in the dummy window: no sound file missing either.
  err=$(FIZZMARSH_EXIT_AFTER_FRAMES=5 timeout 60 "$bin/fizzmarsh" 2>&1) || fail "$bin/fizzmarsh failed: $err"
  if grep -q "sound file" <<<"$err"; then fail "$bin/fizzmarsh did not find its sounds: $err"; fi
}

# ---- 1. the system install ----
sys="$out/system"
cmake --install "$build" --prefix "$sys" >"$out/install.log"
for f in bin/fizzmarsh bin/fizzsim bin/fizzserver lib/fizzmarsh/update/update \
  share/fizzmarsh/version.txt share/fizzmarsh/gfx share/fizzmarsh/levels/task1 \
  share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/mime/packages/$app.xml \
  share/icons/hicolor/scalable/apps/$app.svg \
  share/man/man6/fizzmarsh.6.gz share/man/man1/fizzsim.1.gz share/man/man1/fizzserver.1.gz \
  share/man/man1/fizzmarsh-update.1.gz; do
  [ -e "$sys/$f" ] || fail "the system install has no $f"
done
for size in 32 48 64 128 256 512; do
  icon="$sys/share/icons/hicolor/${size}x${size}/apps/$app.png"
  if [ ! -s "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif command -v python3 >/dev/null; then
    # The PNG header's width and height.
    got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")
    [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
  fi
done
if command -v python3 >/dev/null; then
  python3 -c 'import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); sys.exit(d.documentElement.tagName != "svg")' \
    "$sys/share/icons/hicolor/scalable/apps/$app.svg" || fail "the scalable icon is no SVG document"
fi
# The game's Update button reaches the updater, which comes back to the game, by links.
[ "$(readlink -f "$sys/share/fizzmarsh/update/update")" = "$(readlink -f "$sys/lib/fizzmarsh/update/update")" ] ||
  fail "share/fizzmarsh/update/update does not lead to the updater"
[ "$(readlink -f "$sys/lib/fizzmarsh/fizzmarsh")" = "$(readlink -f "$sys/bin/fizzmarsh")" ] ||
  fail "lib/fizzmarsh/fizzmarsh does not lead to the game"
# Nothing of the portable folder or of the build.
[ ! -e "$sys/Fizzmarsh" ] || fail "the system install holds the portable folder"
if find "$sys" -name CMakeFiles -o -name '*.cmake' -o -name .assetgen-stamp | grep -q .; then
  fail "the system install holds build files"
fi
for program in fizzmarsh fizzsim fizzserver; do expect_version "$sys/bin/$program" "$program"; done
expect_assets_found "$sys/bin" "$sys/share/fizzmarsh"

# The updater refuses a system install, and starts the game again.
err=$("$sys/lib/fizzmarsh/update/update" --no-window --no-restart --server http://127.0.0.1:9/ 2>&1) && fail "the updater took a system install"
grep -q "not installed" <<<"$err" || fail "the updater's refusal: $err"

if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "SKIPPED: dpkg-deb is not installed here (bash scripts/install-deps.sh installs it)"
  exit 77
fi

# ---- 2. the .deb ----
(cd "$out" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out/pkg" >"$out/cpack-deb.log" 2>&1) ||
  { cat "$out/cpack-deb.log"; fail "cpack -G DEB"; }
deb=$(find "$out/pkg" -maxdepth 1 -name 'fizzmarsh_*.deb' | head -n 1)
if [ -z "$deb" ]; then
  fail "no .deb made"
else
  info=$(dpkg-deb -f "$deb" Package Version Section Depends)
  grep -qx "Package: fizzmarsh" <<<"$info" || fail "the package's name: $info"
  grep -q "^Version: $version" <<<"$info" || fail "the package's version: $info"
  grep -qx "Section: games" <<<"$info" || fail "the package's section: $info"
  grep -q "^Depends: .*libsdl2" <<<"$info" || fail "the package's dependencies: $info"
  dpkg-deb -c "$deb" >"$out/deb-contents.txt"
  if grep -Eq 'CMakeFiles|\.cmake$|Fizzmarsh/|assetgen-stamp' "$out/deb-contents.txt"; then
    fail "the .deb holds build files or the portable folder"
  fi
  dpkg -x "$deb" "$out/deb"
  for program in fizzmarsh fizzsim fizzserver; do expect_version "$out/deb/usr/bin/$program" "$program"; done
  expect_assets_found "$out/deb/usr/bin" "$out/deb/usr/share/fizzmarsh"
  [ -e "$out/deb/usr/share/applications/$app.desktop" ] || fail "the .deb has no desktop file"
fi

# ---- 3. the portable game folder ----
(cd "$out" && cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$out/pkg" >"$out/cpack-tgz.log" 2>&1) ||
  { cat "$out/cpack-tgz.log"; fail "cpack -G TGZ"; }
tgz=$(find "$out/pkg" -maxdepth 1 -name 'fizzmarsh-*-portable.tar.gz' | head -n 1)
if [ -z "$tgz" ]; then
  fail "no portable archive made"
else
  # Its top: exactly the game folder of an update archive.
  top=$(tar tzf "$tgz" | sed 's|^\./||' | awk -F/ 'NF { print $1 "/" $2 }' | sed 's|/$||' | sort -u | tr '\n' ' ')
  want="Fizzmarsh Fizzmarsh/DejaVuSans.ttf Fizzmarsh/Quicksand-Light.ttf Fizzmarsh/fizzmarsh Fizzmarsh/gfx Fizzmarsh/levels Fizzmarsh/update Fizzmarsh/version.txt "
  # The fonts come from the system's font packages; a machine without them ships none.
  for font in DejaVuSans.ttf Quicksand-Light.ttf; do
    [ -e "$build/$font" ] || want=${want/Fizzmarsh\/$font /}
  done
  [ "$top" = "$want" ] || fail "the portable archive's top is [$top], not [$want]"
  [ "$(tar tzf "$tgz" | sed 's|^\./||' | grep '^Fizzmarsh/update/.' | sort | tr '\n' ' ')" = \
    "Fizzmarsh/update/update Fizzmarsh/update/update.pub " ] || fail "the portable update/ folder: $(tar tzf "$tgz" | grep update/)"
  mkdir -p "$out/portable"
  tar xzf "$tgz" -C "$out/portable"
  expect_version "$out/portable/Fizzmarsh/fizzmarsh" fizzmarsh
  [ "$(cat "$out/portable/Fizzmarsh/version.txt")" = "$version" ] || fail "the portable version.txt"
  err=$(FIZZMARSH_EXIT_AFTER_FRAMES=5 timeout 60 "$out/portable/Fizzmarsh/fizzmarsh" 2>&1) || fail "the portable game failed: $err"
  if grep -q "sound file" <<<"$err"; then fail "the portable game did not find its sounds: $err"; fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "the system install, the .deb and the portable folder all start from where they landed"
