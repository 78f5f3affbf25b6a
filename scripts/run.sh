#!/usr/bin/env bash
# Installs what is needed, builds the application and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/TarvoVideoConverter/tarvo" "$@"
