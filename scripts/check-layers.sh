#!/usr/bin/env bash
# Fails when an include crosses the layers the wrong way (see check_layers.py for the rules).
# Usage: scripts/check-layers.sh [ROOT]   (default: this repository)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec python3 "$here/check_layers.py" "${1:-$here/..}"
