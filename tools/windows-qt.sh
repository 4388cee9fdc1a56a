#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own source of qt6-base (the version of the
# host's Qt tools), with Debian's security patches, cross-compiled with MinGW-w64. Installs it into
# a cache folder outside the checkout and reuses it when it is there; prints the folder last.
#
# Usage: tools/windows-qt.sh [--print-prefix]
#   --print-prefix       only prints the folder, built or not
#   VERBILON_QT_WINDOWS  the folder to install into
#                        (default: ~/.cache/verbilon/qt-VERSION-mingw-OPTIONS-HASH)
# Exit status 3: Debian's source could not be fetched (no network, archive unreachable).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The window needs Core, Gui, Widgets, the windows platform plugin and Qt Test; everything else is
# left out to keep the build short. OpenGL is switched off through its input, as `configure
# -no-opengl` does: the feature alone leaves dynamic OpenGL on. Tablet support needs wintab,
# which Debian's tarball leaves out. FreeType stays: the offscreen platform of the tests needs it.
QT_OPTIONS=(
    -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF
    -DFEATURE_pkg_config=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_testlib=ON -DFEATURE_jpeg=OFF -DFEATURE_tabletevent=OFF
    -DINPUT_opengl=no
)
PACKAGES=(dpkg-dev cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools)

step_started=$SECONDS
step() {
    echo "== $* ($(date -u +%H:%M:%S))"
    step_started=$SECONDS
}
step_done() {
    echo "   took $((SECONDS - step_started)) s"
}

print_prefix=false
if [ "${1:-}" = --print-prefix ]; then
    print_prefix=true
else
    step "Installing the tools"
    "$root/tools/install-packages.sh" "${PACKAGES[@]}"
    step_done
fi

version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
upstream=${version%%+*}
patches_dir="$root/tools/windows-qt-patches"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
options_hash=$(
    {
        printf '%s\n' "${QT_OPTIONS[@]}"
        cat "$toolchain"
        cat "$patches_dir"/*.patch 2>/dev/null || true
    } | sha256sum | cut -c1-12
)
prefix="${VERBILON_QT_WINDOWS:-$HOME/.cache/verbilon/qt-$version-mingw-$options_hash}"
stamp="$prefix/verbilon-qt-complete"
if $print_prefix; then
    echo "$prefix"
    exit 0
fi
if [ -f "$stamp" ]; then
    echo "Qt for Windows is already built: $prefix"
    echo "$prefix"
    exit 0
fi

# Sources, build tree and a private apt state live beside the prefix, so a broken build resumes.
work="$prefix.work"
mkdir -p "$work"

step "Fetching Debian's source of qt6-base $version"
if [ ! -d "$work/source" ]; then
    # A deb-src entry for every Debian archive the system installs from, in a private apt state:
    # the system's own sources stay as they are, and no root is needed.
    apt_dir="$work/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    : >"$apt_dir/sources.list"
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] && sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$list" >>"$apt_dir/sources.list"
    done
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] && grep -q debian "$sources" &&
            sed 's/^Types: deb$/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
    done
    apt_options=(
        -o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        -o APT::Sandbox::User=root
    )
    if ! apt-get "${apt_options[@]}" -qq update ||
        ! (cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only "qt6-base=$version"); then
        echo "Debian's source of qt6-base $version could not be fetched." >&2
        exit 3
    fi
    rm -rf "$work/unpacked"
    (cd "$work" && dpkg-source --skip-patches -x qt6-base_*.dsc unpacked >/dev/null)
    # Debian's security fixes, in the order of its series; its other patches are for Linux.
    while read -r patch _; do
        case "$patch" in
        *CVE* | *cve*)
            echo "   applying $patch"
            patch -d "$work/unpacked" -p1 -s <"$work/unpacked/debian/patches/$patch"
            ;;
        esac
    done <"$work/unpacked/debian/patches/series"
    for patch in "$patches_dir"/*.patch; do
        [ -f "$patch" ] || continue
        echo "   applying $(basename "$patch")"
        patch -d "$work/unpacked" -p1 -s <"$patch"
    done
    mv "$work/unpacked" "$work/source"
fi
step_done

step "Configuring Qt $upstream for Windows"
cmake -S "$work/source" -B "$work/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${QT_OPTIONS[@]}" >"$work/configure.log"
step_done

step "Building Qt (the longest step)"
cmake --build "$work/build" --parallel "$(nproc)"
step_done

step "Installing Qt into $prefix"
cmake --install "$work/build" >/dev/null
cp -r "$work/source/LICENSES" "$prefix/LICENSES"
date -u +%FT%TZ >"$stamp"
rm -rf "$work"
echo "   $(du -sh "$prefix" | cut -f1)"
step_done

echo "$prefix"
