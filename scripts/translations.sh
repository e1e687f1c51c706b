#!/usr/bin/env bash
# Brings the English translation file up to date with the texts in the sources: new texts come
# in unfinished, dropped ones are marked vanished. Translate the new ones (Qt Linguist, or by
# hand), then commit the file.
#
# usage: scripts/translations.sh [FILE.ts]   (default: translations/pictavo_en.ts)
# environment: LUPDATE (default /usr/lib/qt6/bin/lupdate)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
ts=${1:-$here/translations/pictavo_en.ts}
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
cd "$here"
# No line numbers in the file: they would change with every edit of the sources.
"$lupdate" -silent -locations none -source-language zh_CN -target-language en \
    app cli compose screens translations -ts "$ts"
