#!/usr/bin/env bash
# Installs what is needed, builds, prepares the program directory build/bin and starts DWELL there.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build/bin
exec ./DWELL "$@"
