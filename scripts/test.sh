#!/usr/bin/env bash
# Builds everything and runs every test: the formatting of the sources, the
# normal build with the GUI and its .deb, the core and terminal tests again
# under AddressSanitizer and UBSan, and a user's Release build with GCC and
# with clang. Warnings are errors here, though not in a user's build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Every C++ file as clang-format writes it.
git ls-files -z 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' |
  xargs -0 clang-format --dry-run --Werror

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINFERO_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The .deb from that build; as root it is installed with apt-get, tried and removed.
scripts/package.sh build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DINFERO_CORE_ONLY=ON -DINFERO_SANITIZE=ON -DINFERO_WERROR=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

# A user's Release build (-O3, no warnings as errors: a newer compiler's false
# alarm, such as GCC 12's -Wrestrict in std::string, must not stop it), built only.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j"$jobs"
CC=clang CXX=clang++ cmake -S . -B build-release-clang -DCMAKE_BUILD_TYPE=Release
cmake --build build-release-clang -j"$jobs"

# Every fuzz target over its corpus and the regression inputs, then a minute
# of fuzzing each, in parallel (clang with libFuzzer).
scripts/fuzz.sh
