#!/usr/bin/env bash
# Every text of the window and of pictavo-cli has its English translation, and the committed
# translation file is current: lupdate over the sources into a copy finds nothing new,
# unfinished, vanished or obsolete, and changes nothing.
set -euo pipefail
source_dir=$1
committed=$source_dir/translations/pictavo_en.ts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$committed" "$work/pictavo_en.ts"
bash "$source_dir/scripts/translations.sh" "$work/pictavo_en.ts"

status=0
for kind in unfinished vanished obsolete; do
    if grep -q "type=\"$kind\"" "$work/pictavo_en.ts"; then
        echo "texts whose translation is $kind:"
        grep -B1 "type=\"$kind\"" "$work/pictavo_en.ts" | grep '<source>' | sed 's/^ */    /'
        status=1
    fi
done
if [ $status -eq 0 ] && ! cmp -s "$committed" "$work/pictavo_en.ts"; then
    echo "translations/pictavo_en.ts is not what scripts/translations.sh makes of the sources:"
    diff "$committed" "$work/pictavo_en.ts" || true
    status=1
fi
[ $status -eq 0 ] || echo "run scripts/translations.sh, translate what it marks, and commit the file"
exit $status
