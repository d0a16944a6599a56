#!/usr/bin/env bash
# Set-up, build and run in one place.
#   scripts/dev.sh start   install what is missing, build, start the editor
#   scripts/dev.sh test    install what is missing, build, run every test
# BUILD_TYPE (default RelWithDebInfo; "Sanitize" for ASan/UBSan) and BUILD_DIR may be set.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libzip-dev libgl-dev)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build_type=${BUILD_TYPE:-RelWithDebInfo}
build_dir=${BUILD_DIR:-build/$build_type}

build() {
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@"
    cmake --build "$build_dir" --parallel
}

case "${1:-}" in
start)
    install_missing
    build
    exec "$build_dir/src/brimlark"
    ;;
test)
    install_missing
    build -DBRIMLARK_BUILD_TESTS=ON
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
    ;;
*)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
