#!/usr/bin/env bash
# Builds everything and runs every test: the normal build with the GUI and its
# .deb, then the core and terminal tests again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The .deb from that build; as root it is installed with apt-get, tried and removed.
scripts/package.sh build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DINFERO_CORE_ONLY=ON -DINFERO_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

# Every fuzz target over its corpus and the regression inputs, then a minute
# of fuzzing each, in parallel (clang with libFuzzer).
scripts/fuzz.sh
