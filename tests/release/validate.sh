#!/usr/bin/env bash
# validate.sh TOOL ARGS...: runs a validator of the desktop files. Where the tool is not
# installed it says so and exits 77, which CTest counts as skipped (scripts/install-deps.sh
# installs it, and CI always has it).
set -euo pipefail
tool=$1
shift
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "SKIPPED: $tool is not installed here (bash scripts/install-deps.sh installs it)"
  exit 77
fi
exec "$tool" "$@"
