#!/usr/bin/env bash
# The Debian packages as Debian's own checkers see them: lintian without errors (its warnings
# and notes are printed), the desktop entry and the AppStream metainfo valid, the entry's
# program, icons and action in the package, every QML module that the UI imports and the SVG
# plugins in the program's dependencies, the library's dependency computed from the binaries,
# and no path of the source or build tree in any file.
#   tst_packagechecks.sh SOURCE_DIR BUILD_DIR QMAKE
set -uo pipefail

source_dir="$1"
build="$2"
qmake="$3"
packages="$build/packages"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mapfile -t debs < <(find "$packages" -maxdepth 1 -name '*.deb' | sort)
names=""
for deb in "${debs[@]}"; do
    names+="$(dpkg-deb -f "$deb" Package) "
done
if [[ "$names" != "libmavrocomm-dev libmavrocomm2 parvella " ]]; then
    echo "FAIL: the packages in $packages are \"$names\", not libmavrocomm-dev, libmavrocomm2 and parvella"
    exit 1
fi

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
for deb in "${debs[@]}"; do
    dpkg-deb -x "$deb" "$root"
done

echo "== lintian"
lintian --display-info --pedantic "${debs[@]}" >"$root.lintian" 2>&1
lintian_status=$?
cat "$root.lintian"
if ((lintian_status != 0)) || grep -q '^E:' "$root.lintian"; then
    fail "lintian reports errors"
fi
rm -f "$root.lintian"

echo "== desktop entry and metainfo"
desktop=("$root"/usr/share/applications/*.desktop)
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
if ((${#desktop[@]} != 1)) || [[ ! -f "${desktop[0]}" ]]; then
    fail "not one desktop entry: ${desktop[*]}"
else
    desktop-file-validate "${desktop[0]}" || fail "desktop-file-validate: ${desktop[0]}"
    id="$(basename "${desktop[0]}" .desktop)"
    for exec in $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "${desktop[0]}"); do
        [[ -x "$root/usr/bin/$exec" ]] || fail "the desktop entry starts $exec, which the package lacks"
    done
    icon="$(sed -n 's/^Icon=//p' "${desktop[0]}")"
    [[ "$icon" == "$id" ]] || fail "the icon is named $icon, not after the entry $id"
    hicolor="$root/usr/share/icons/hicolor"
    [[ -f "$hicolor/scalable/apps/$icon.svg" ]] || fail "no scalable icon $icon.svg"
    for size in 16 22 24 32 48 64 128 256; do
        png="$hicolor/${size}x${size}/apps/$icon.png"
        if [[ ! -f "$png" ]]; then
            fail "no $size pixel icon"
            continue
        fi
        # Width and height, big-endian, at bytes 16 to 23 of the PNG header.
        read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
            awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
        [[ "$width $height" == "$size $size" ]] || fail "$png is $width x $height"
    done
    [[ "${metainfo[0]}" == */"$id.metainfo.xml" ]] || fail "no metainfo named after $id: ${metainfo[*]}"
fi
appstreamcli validate --no-net --pedantic "${metainfo[@]}" || fail "appstreamcli validate"

echo "== dependencies"
depends="$(dpkg-deb -f "$packages"/parvella_*.deb Depends)"
echo "parvella: $depends"
has_dependency() {
    [[ ", $depends," == *", $1"[\ ,]* ]]
}
version="$(dpkg-deb -f "$packages"/parvella_*.deb Version)"
has_dependency "libmavrocomm2 (>= $version)" ||
    fail "parvella does not depend on libmavrocomm2 (>= $version)"
dev_depends="$(dpkg-deb -f "$packages"/libmavrocomm-dev_*.deb Depends)"
[[ "$dev_depends" == *"libmavrocomm2 (= $version)"* ]] ||
    fail "libmavrocomm-dev depends on \"$dev_depends\", not on libmavrocomm2 (= $version)"

# Qt looks a module up as the most specific versioned folder first (a/b/c.2.15, a/b.2.15/c,
# a.2.15/b/c, then with the major version only), then unversioned. A module without a folder
# of its own (QtQuick.Controls.Material.impl) is registered by the plugin of the one above it.
qml_folder="$("$qmake" -query QT_INSTALL_QML)"
module_folder() {
    local uri="$1" version="$2" parts dotted i candidate
    IFS=. read -r -a parts <<<"$uri"
    for dotted in "$version" "${version%%.*}" ""; do
        for ((i = ${#parts[@]} - 1; i >= 0; i--)); do
            candidate=""
            for ((j = 0; j < ${#parts[@]}; j++)); do
                candidate+="${candidate:+/}${parts[j]}"
                if ((j == i)) && [[ -n "$dotted" ]]; then
                    candidate+=".$dotted"
                fi
            done
            if [[ -f "$qml_folder/$candidate/qmldir" ]]; then
                echo "$qml_folder/$candidate"
                return 0
            fi
            [[ -z "$dotted" ]] && break
        done
    done
    [[ "$uri" == *.* ]] && module_folder "${uri%.*}" "$version"
}
while read -r uri version; do
    folder="$(module_folder "$uri" "$version")" || {
        fail "no QML module $uri $version below $qml_folder"
        continue
    }
    package="$(dpkg -S "$folder/qmldir" | cut -d: -f1)"
    if has_dependency "$package"; then
        echo "QML $uri $version: $package"
    else
        fail "the UI imports $uri $version from $package, which parvella does not depend on"
    fi
done < <(grep -rhoE '^import [A-Za-z][A-Za-z0-9.]* [0-9.]+' "$source_dir/qml" |
    awk '{ print $2, $3 }' | sort -u)
plugins="$("$qmake" -query QT_INSTALL_PLUGINS)"
for plugin in imageformats/libqsvg.so iconengines/libqsvgicon.so; do
    package="$(dpkg -S "$plugins/$plugin" | cut -d: -f1)"
    has_dependency "$package" || fail "the SVG plugin $plugin comes from $package, not a dependency"
done

echo "== paths of the build"
for tree in "$source_dir" "$build"; do
    if grep -rlF "$tree" "$root"; then
        fail "the files above hold the path $tree"
    fi
done

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all package checks passed"
