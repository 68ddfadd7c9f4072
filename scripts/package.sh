#!/usr/bin/env bash
# Builds the .deb from a built tree with CPack and checks it. Run as root (as
# CI is), it also installs the package with apt-get as a user would, checks
# the installed programs and desktop files, and removes the package again so
# that nothing of it stays on the machine.
# Usage: scripts/package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

rm -f "$build"/infero_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/infero_*.deb)
echo "Built $deb"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# The dependencies come from the libraries the programs link.
for library in libqt6widgets6 libqt6gui6 libc6 libstdc++6; do
    grep -q "$library" <<<"$depends" || { echo "the package does not depend on $library" >&2; exit 1; }
done
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/infero ./usr/bin/infero-cli ./usr/share/infero/sleuth.bmp \
    ./usr/share/applications/org.infero.Infero.desktop ./usr/share/mime/packages/org.infero.Infero.xml; do
    grep -q " $path\$" <<<"$contents" || { echo "the package lacks $path" >&2; exit 1; }
done

if [ "$(id -u)" -ne 0 ]; then
    echo "Not root: the package is built and checked, not installed."
    exit 0
fi
if dpkg -s infero >/dev/null 2>&1; then
    echo "An infero package is installed already: it is left as it is, and this one is not installed."
    exit 0
fi

apt_get() {
    apt-get -o DPkg::Lock::Timeout=300 -y "$@"
}
remove_package() {
    apt_get purge infero >/dev/null || dpkg --purge infero
}
trap remove_package EXIT
apt_get install "./$deb" >/dev/null

[ "$(/usr/bin/infero-cli --version)" = "infero-cli $(dpkg-deb --field "$deb" Version)" ]
desktop-file-validate /usr/share/applications/org.infero.Infero.desktop
# The desktop entry starts the program on a model: it is still running, with
# its window open, when it is told to stop.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.infero.Infero.desktop)
model=$(mktemp --suffix=.rkb)
cp tests/data/small_model.rkb "$model"
status=0
QT_QPA_PLATFORM=offscreen timeout 5 ${exec_line/\%f/$model} || status=$?
rm -f "$model"
[ "$status" -eq 124 ] || { echo "the desktop entry's command ended with status $status" >&2; exit 1; }
echo "Installed $deb with apt-get, ran it, and removed it again."
