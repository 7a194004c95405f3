#!/usr/bin/env bash
# Unpacks Debian 12's sources of zlib and libpng into DIR/zlib and DIR/libpng,
# for the WebAssembly build (emscripten has no libraries of its own for them
# without downloading its ports). Uses apt-get source with a private list of
# Debian's source archive, so the machine's apt setup stays as it is.
# Usage: tools/web_sources.sh DIR
set -euo pipefail
dir=$1
if [ -f "$dir/zlib/zlib.h" ] && [ -f "$dir/libpng/png.h" ]; then
    exit 0
fi
for tool in apt-get dpkg-source; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web_sources: $tool is missing (Debian's apt and dpkg-dev)" >&2
        exit 1
    fi
done
mkdir -p "$dir"
work=$(mktemp -d "$dir/.fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/archives/partial" "$work/download"
cat >"$work/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work"
             -o APT::Sandbox::User=root -q)
apt-get "${apt_options[@]}" update >/dev/null
(cd "$work/download" && apt-get "${apt_options[@]}" source --download-only zlib libpng1.6 >/dev/null)
rm -rf "$dir/zlib" "$dir/libpng"
# The archive's signed index vouches for the checksums of each .dsc; dpkg-source
# only checks the files against them.
unpack() {
    if ! dpkg-source -q -x "$1" "$2" >"$work/unpack.log" 2>&1; then
        cat "$work/unpack.log" >&2
        exit 1
    fi
}
unpack "$(echo "$work"/download/zlib_*.dsc)" "$dir/zlib"
unpack "$(echo "$work"/download/libpng1.6_*.dsc)" "$dir/libpng"
rm -f "$dir"/*.orig.tar.*
echo "web_sources: zlib and libpng unpacked in $dir"
