#!/usr/bin/env bash
# Installs the build into a staging folder, as `cmake --install` does for a
# user, and checks what a desktop expects to find there: both programs and
# their manual pages, the data the program reads beside its own folder, and a
# desktop entry, MIME type and AppStream metadata that their tools accept.
# Usage: check_install.sh BUILD_DIR MODEL.rkb
set -euo pipefail
build=$1
model=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
expect_file() {
    [ -f "$stage/$1" ] || fail "$1 is not installed"
}

cmake --install "$build" --prefix "$stage/usr" >/dev/null
prefix=$stage/usr
app=org.infero.Infero
model_type=application/x-infero-model
model_icon=application-x-infero-model

for program in infero infero-cli; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not an installed program"
    expect_file "usr/share/man/man1/$program.1"
    warnings=$(man --warnings -l "$prefix/share/man/man1/$program.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page of $program: $warnings"
done
[ "$("$prefix/bin/infero-cli" --version)" = "infero-cli $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
    fail "infero-cli --version"
"$prefix/bin/infero" --version | grep -q '^infero [0-9]' || fail "infero --version"
"$prefix/bin/infero" --help | grep -q '^Usage: infero \[FILE.rkb\]' || fail "infero --help"

# The program looks for its data in ../share/infero from its own folder.
expect_file usr/share/infero/sleuth.bmp

expect_file "usr/share/applications/$app.desktop"
desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=infero %f' "$prefix/share/applications/$app.desktop" || fail "the desktop entry does not open a file"
grep -qx "MimeType=$model_type;" "$prefix/share/applications/$app.desktop" || fail "the desktop entry names no model type"

expect_file "usr/share/metainfo/$app.metainfo.xml"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null ||
    fail "the AppStream metadata does not validate"

for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
    expect_file "usr/share/icons/hicolor/$size/apps/$app.png"
    expect_file "usr/share/icons/hicolor/$size/mimetypes/$model_icon.png"
done
expect_file "usr/share/icons/hicolor/scalable/apps/$app.svg"
expect_file "usr/share/icons/hicolor/scalable/mimetypes/$model_icon.svg"

# A model is recognised by its name and, renamed, by its magic.
expect_file "usr/share/mime/packages/$app.xml"
update-mime-database "$prefix/share/mime" 2>/dev/null
cp "$model" "$stage/model.rkb"
cp "$model" "$stage/renamed.dat"
for file in model.rkb renamed.dat; do
    found=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        XDG_DATA_HOME="$stage/no-user-data" XDG_DATA_DIRS="$prefix/share:/usr/share" \
        xdg-mime query filetype "$stage/$file")
    [ "$found" = "$model_type" ] || fail "xdg-mime names $file $found"
done

[ "$failures" -eq 0 ] && echo "The staged installation is complete and validates."
exit $((failures > 0))
