# Installs the Debian packages the build needs, when some are missing.
# Sourced by play.sh and test.sh: ensure_packages NAME...
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        # Installed, not merely known: a package removed but not purged
        # keeps its entry as "config-files".
        dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local run=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            run=(sudo)
        else
            echo "These packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
            exit 1
        fi
    fi
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "These packages are missing: ${missing[*]}" >&2
        echo "This machine has no apt-get; install their equivalents and run this again." >&2
        exit 1
    fi
    "${run[@]}" apt-get update
    "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev zlib1g-dev
                nlohmann-json3-dev console-setup-linux libsndfile1-dev
                librtmidi-dev libasound2-dev libjack-jackd2-dev)
# The package test (tests/system/package.sh): lintian, the desktop entry's and
# the metainfo's validators, man.
PACKAGE_TEST_PACKAGES=(lintian desktop-file-utils appstream man-db)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb openbox xdotool x11-utils imagemagick python3
               pulseaudio pulseaudio-utils sox jackd2 jq)
# The web edition (emscripten, its JavaScript optimizer's acorn, the Debian
# sources of zlib and libpng through dpkg-source) and its browser tests.
WEB_PACKAGES=(emscripten node-acorn dpkg-dev xz-utils bzip2 chromium nodejs iproute2 util-linux
              python3)

build_jobs() {
    nproc 2>/dev/null || echo 2
}
