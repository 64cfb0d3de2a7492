#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the project's .clang-format.
# `bash scripts/check_format.sh --fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep -o '^[^:]*\.\(cpp\|h\):' "$report" | sort -u | sed 's/:$//; s/^/format: differs from .clang-format: /'
  echo "format: run 'bash scripts/check_format.sh --fix'" >&2
  exit 1
fi
echo "format: every C++ file follows .clang-format"
