#!/usr/bin/env bash
# The manual pages render without a warning, and pictavo-cli.1 names every option that
# pictavo-cli's own help texts offer.
set -euo pipefail
cli=$1
shift
pages=("$@")

status=0
for page in "${pages[@]}"; do
    # The pages hold UTF-8 text (the screens' Chinese names); man(1) runs preconv the same way.
    warnings=$(preconv "$page" | groff -man -ww -z -Tutf8 2>&1)
    if [ -n "$warnings" ]; then
        echo "$page: groff warns:"
        echo "$warnings"
        status=1
    fi
done

cli_page=
for page in "${pages[@]}"; do
    [ "$(basename "$page")" = pictavo-cli.1 ] && cli_page=$page
done
[ -n "$cli_page" ] || { echo "pictavo-cli.1 not given"; exit 1; }
# Man page sources write a hyphen as \-.
page_text=$(sed 's/\\-/-/g' "$cli_page")

for command in "" render compose screens md5 base64 aes rndxor; do
    # shellcheck disable=SC2086  # the empty command must vanish
    help=$("$cli" $command --help 2>&1 || true)
    for option in $(grep -oE -- '(^|[[ ])--?[a-z][a-z0-9-]*' <<<"$help" | grep -oE -- '--?[a-z][a-z0-9-]*' | sort -u); do
        if ! grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|$)" <<<"$page_text"; then
            echo "pictavo-cli.1 does not mention ${command:-pictavo-cli}'s option $option"
            status=1
        fi
    done
done
exit $status
