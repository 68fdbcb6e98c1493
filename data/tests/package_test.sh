#!/usr/bin/env bash
# Builds the Debian package, installs it into a scratch dpkg root, runs the installed
# tavremik-compose, removes the package again and checks that nothing of it is left.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/tavremik_*.deb)

# lintian's errors and warnings are the ones that apply to a program like this one
report=$(lintian --suppress-tags running-with-root-privileges "$deb" 2>&1 | grep -E '^(E|W):' || true)
if [ -n "$report" ]; then
    echo "lintian:"; echo "$report"; exit 1
fi

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless --log=/dev/null)
"${dpkg_root[@]}" -i "$deb" >/dev/null

listing=$("$root/usr/bin/tavremik-compose" --list)
[ "$(printf '%s\n' "$listing" | wc -l)" -eq 15 ] || { echo "unexpected --list output"; exit 1; }
for file in usr/share/applications/org.example.tavremik.desktop usr/share/metainfo/org.example.tavremik.metainfo.xml \
    usr/share/man/man1/tavremik-compose.1.gz usr/bin/tavremik \
    usr/share/icons/hicolor/scalable/apps/org.example.tavremik.svg usr/share/icons/hicolor/48x48/apps/org.example.tavremik.png; do
    [ -e "$root/$file" ] || { echo "not installed: $file"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libc6*fonts-dejavu-core*|*fonts-dejavu-core*libc6*) ;; *) echo "Depends lacks shared libraries or fonts: $depends"; exit 1 ;; esac
case "$depends" in *qt6-translations-l10n*) ;; *) echo "Depends lacks Qt's translations: $depends"; exit 1 ;; esac

"${dpkg_root[@]}" --purge tavremik >/dev/null
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" \( -type f -o -type l \))
if [ -n "$left" ]; then
    echo "left after removal:"; echo "$left"; exit 1
fi
echo "package installs, runs and removes cleanly"
