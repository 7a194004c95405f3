#!/usr/bin/env bash
# The Debian package, made as the README's install recipe says, in a Release
# tree of its own on a machine that may have only the build packages (the
# test packages are hidden from CMake): lintian finds no error and no warning
# and no hardening gap, the desktop entry and the AppStream metainfo validate,
# every icon has its size; the program links no MIDI library, its MIDI support
# (flashcards-midi.so) does and the package depends on them; then the package
# is installed with dpkg -i, the installed program answers --version, loads
# its MIDI support, man finds its page, and dpkg -r leaves nothing behind. A
# `cmake --install` and the README's uninstall are tried too.
#
# The package is installed into a root of its own under WORK_DIR (dpkg
# --root), whose database starts as a copy of this machine's, so that its
# dependencies and its files are checked against what is installed here while
# nothing of this machine is changed: a run killed halfway leaves nothing
# that reaches the next, which starts by removing WORK_DIR. The test runs in
# a world of its own (tests/system/own_world.sh).
#
#   tests/system/package.sh WORK_DIR
#
# Needs root, or sudo without a password, for dpkg and apt-get.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
[ $# -eq 1 ] || { echo "usage: package.sh WORK_DIR" >&2; exit 2; }
work=$1
source "$source_dir/tools/ensure_packages.sh"

fail() {
    echo "package test: $*" >&2
    exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || fail "needs root or sudo without a password (dpkg -i, dpkg -r)"
    as_root=(sudo -n)
fi
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_TEST_PACKAGES[@]}" iproute2 util-linux
if [ "${FLASHCARDS_OWN_WORLD:-}" != 1 ]; then
    exec "${as_root[@]}" "$source_dir/tests/system/own_world.sh" --keep-tmp "$0" "$@"
fi
project_version="$(sed -n 's/^project(flashcards VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
[ -n "$project_version" ] || fail "no version in CMakeLists.txt"
jobs="$(build_jobs)"
[ "$jobs" -le 4 ] || jobs=4

rm -rf "$work"
mkdir -p "$work"
build="$work/build"

echo "== Configured without the test packages, the tests and benchmarks are left out"
cmake -S "$source_dir" -B "$work/plain" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/plain.log" 2>&1 ||
    { cat "$work/plain.log"; fail "configuring without GoogleTest and Google Benchmark failed"; }
for target in flashcards_tests flashcards_bench; do
    if cmake --build "$work/plain" --target help | grep -qw "$target"; then
        fail "$target is built although its package is missing"
    fi
done

echo "== The release build and its package"
cmake -S "$source_dir" --preset release -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack)
debs=("$build"/flashcards_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single flashcards_*.deb"
deb=${debs[0]}

echo "== lintian $(basename "$deb")"
lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges' | tee "$work/lintian.txt" || true
if grep -E '^(E|W):' "$work/lintian.txt" >/dev/null; then
    fail "lintian reports errors or warnings (above)"
fi
if grep -E '^I: .*hardening-' "$work/lintian.txt" >/dev/null; then
    fail "lintian finds the program built without a hardening flag (above)"
fi
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian --fail-on error,warning failed"

echo "== Desktop entry, metainfo, icons"
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
app_id=org.vorella.flashcards
desktop="$unpacked/usr/share/applications/$app_id.desktop"
metainfo="$unpacked/usr/share/metainfo/$app_id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry named after the id $app_id"
[ -f "$metainfo" ] || fail "no metainfo named after the id $app_id"
desktop-file-validate "$desktop" | tee "$work/desktop.txt"
[ ! -s "$work/desktop.txt" ] || fail "desktop-file-validate has something to say (above)"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net refuses the metainfo"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch the desktop entry $app_id.desktop"
# The width and height of a PNG: bytes 16 to 23, two big-endian numbers.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}
for size in 16 24 32 48 64 128 256; do
    icon="$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/flashcards.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done

echo "== The MIDI support, a library of its own"
mapfile -t modules < <(find "$unpacked" -name flashcards-midi.so)
[ ${#modules[@]} -eq 1 ] || fail "the package holds ${#modules[@]} flashcards-midi.so"
[ ! -x "${modules[0]}" ] || fail "the MIDI support is installed executable"
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
needed "${modules[0]}" | grep -q '^librtmidi' || fail "the MIDI support does not link RtMidi"
if needed "$unpacked/usr/bin/flashcards" | grep -E '^lib(rtmidi|jack|asound)'; then
    fail "the program itself links a MIDI library (above)"
fi
dpkg-deb -f "$deb" Depends | grep -q 'librtmidi6' || fail "the package does not depend on librtmidi6"
# Whether a program finds its MIDI support: a JACK server's socket (a plain
# file, which refuses every client) makes it load the support for --midi.
fake_server="flashcards-package-test-$$"
fake_socket="/dev/shm/jack_${fake_server}_$(id -u)_0"
finds_midi_support() {
    local said status=0
    : >"$fake_socket"
    said="$(JACK_DEFAULT_SERVER=$fake_server XDG_RUNTIME_DIR= "$1" --midi "no such port" 2>&1)" || status=$?
    rm -f "$fake_socket"
    [ "$status" -eq 2 ] || fail "$1 --midi with a JACK server there ended with status $status: $said"
    case "$said" in
    *"no MIDI system answered"* | *"no MIDI input port matches"*) ;;
    *) fail "$1 does not find its MIDI support: $said" ;;
    esac
}

echo "== dpkg -i, the installed program, dpkg -r (in a root of its own)"
root="$work/dpkg-root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates"
# This machine's packages and their files, without their maintainer scripts
# and triggers (which would run inside the root).
cp /var/lib/dpkg/status "$admin/status"
cp /var/lib/dpkg/info/*.list "$admin/info/"
in_root=(dpkg --root="$root")
mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | sed 's|/$||' | grep -v '^$')
# A minimal image may leave manual pages out of every package; not this one's.
"${as_root[@]}" "${in_root[@]}" --path-include='/usr/share/man/man6/flashcards.6.gz' -i "$deb"
status="$(dpkg-query --root="$root" -W -f='${db:Status-Status}' flashcards)"
[ "$status" = installed ] || fail "dpkg -i leaves the package as: $status"
program="$(dpkg-query --root="$root" -L flashcards | grep '/bin/flashcards$')" ||
    fail "dpkg -L names no program"
program="$root$program"
version="$("$program" --version | head -n 1)"
[ "$version" = "flashcards $project_version" ] || fail "$program --version says '$version'"
finds_midi_support "$program"
page="$(man -M "$root/usr/share/man" -w 6 flashcards)" || fail "man -w 6 flashcards finds no page"
[ "$page" = "$root/usr/share/man/man6/flashcards.6.gz" ] || fail "man -w 6 flashcards gives $page"
"${as_root[@]}" "${in_root[@]}" -r flashcards
status="$(dpkg-query --root="$root" -W -f='${db:Status-Status}' flashcards 2>/dev/null || true)"
[ -z "$status" ] || [ "$status" = not-installed ] || fail "dpkg -r leaves the package as: $status"
# What is left is a folder another package has too.
for path in "${paths[@]}"; do
    if [ -e "$root$path" ] && ! { [ -d "$root$path" ] && dpkg-query --root="$root" -S "$path" >/dev/null 2>&1; }; then
        fail "dpkg -r left $path behind"
    fi
done

echo "== cmake --install and the README's uninstall"
cmake --install "$build" --prefix "$work/root" >/dev/null
[ -x "$work/root/bin/flashcards" ] || fail "cmake --install put no program in bin"
finds_midi_support "$work/root/bin/flashcards"
xargs rm <"$build/install_manifest.txt"
left="$(find "$work/root" -type f)"
[ -z "$left" ] || fail "xargs rm < install_manifest.txt left: $left"
echo "package test: passed"
