#!/bin/sh
# Builds the release archives of this checkout, every platform's, into OUT:
# what a release ships, and what tests/reproducible.sh builds twice.
#
# usage: packaging/archives.sh OUT
set -eu
out=$1
source=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
for platform in linux windows windows-clang; do
    case $platform in
        linux) toolchain= ;;
        windows) toolchain=--toolchain=$source/cmake/toolchains/mingw-w64-gcc.cmake ;;
        windows-clang) toolchain=--toolchain=$source/cmake/toolchains/mingw-w64-clang.cmake ;;
    esac
    build=$source/build/archives/$platform
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DDUO_DEVELOPER_MODE=OFF \
        --log-level=WARNING $toolchain >/dev/null
    cmake --build "$build" --target dist >/dev/null
    mkdir -p "$out/$platform"
    cp "$build"/duo-* "$out/$platform/"
done
