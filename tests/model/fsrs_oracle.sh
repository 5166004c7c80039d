#!/bin/sh
# fsrs_oracle.sh TABLE FOLDER: installs ts-fsrs, the reference implementation of FSRS, into
# FOLDER with npm and holds the memory states that the program TABLE prints against it.
# Skips (77) only when the npm registry cannot be reached, and fails then too under CI=true.
set -eu
table=$1
folder=$2
version=5.2.3
here=$(dirname "$0")

for tool in node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing: scripts/install-deps.sh installs it" >&2
    exit 1
  fi
done

installed() {
  node -e 'const p = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
           process.exit(p.version === process.argv[2] ? 0 : 1)' \
    "$folder/node_modules/ts-fsrs/package.json" "$version" 2>/dev/null
}

if ! installed; then
  mkdir -p "$folder"
  if ! log=$(npm install --prefix "$folder" --no-save --no-audit --no-fund --no-package-lock \
               "ts-fsrs@$version" 2>&1); then
    if npm ping >/dev/null 2>&1; then
      echo "$log" >&2
      echo "npm could not install ts-fsrs $version" >&2
      exit 1
    fi
    echo "SKIP: the npm registry cannot be reached, so ts-fsrs $version cannot be installed"
    echo "$log" | tail -n 3
    if [ "${CI:-}" = true ]; then
      echo "under CI the oracle must run: failing" >&2
      exit 1
    fi
    exit 77
  fi
  installed || { echo "npm installed no ts-fsrs $version into $folder" >&2; exit 1; }
fi

"$table" | NODE_PATH="$folder/node_modules" node "$here/fsrs_oracle.js"
