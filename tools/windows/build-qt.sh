#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source package, the same
# version as the host Qt (whose moc, rcc and uic the cross build uses), and prints the install
# prefix. The result is cached outside the checkout, keyed by the Qt version, the configure
# options and the compiler version, and reused when it is there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
toolchain="$here/mingw-w64-x86_64.cmake"

for tool in x86_64-w64-mingw32-g++-posix ninja apt-get tar xz patch cmake; do
    if ! command -v "$tool" >/dev/null; then
        echo "build-qt: $tool is missing; tools/install-deps.sh build windows installs it" >&2
        exit 1
    fi
done
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [[ -z $host_version ]]; then
    echo "build-qt: the host Qt (qt6-base-dev) is not installed; tools/install-deps.sh build" >&2
    exit 1
fi
upstream=${host_version%%+*}
configure_options=(
    -static -release -xplatform win32-g++ -qt-host-path /usr
    -nomake tests -nomake examples
    -no-opengl -no-dbus -no-icu -no-glib -no-openssl
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
    -no-feature-printsupport -no-feature-tabletevent -no-feature-vulkan
    # Only what the program and its test suites use. Left out: rich text (HTML, Markdown, ODF)
    # and style sheets, image formats other than JPEG, PNG, ICO, BMP (Windows' own) and XPM
    # (the windows platform's cursors), graphics view, calendars, the MIME database, dialogs
    # but the message box, the item views the Windows style does not draw, and widgets and
    # tools no page has. Qt 6.4.2 does not build without some of what the program does not
    # use either, so they stay: regular expressions (PCRE2 is then missing), drag and drop,
    # the main window, tab bars, message boxes (the accessibility of Widgets) and the item
    # views, spin boxes, text edits and input dialogs the Windows style refers to. What
    # nothing refers to is not linked into the program.
    -no-feature-texthtmlparser -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-textodfwriter -no-feature-cssparser -no-feature-style-stylesheet
    -no-feature-textbrowser -no-feature-syntaxhighlighter
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm -no-feature-gif -no-feature-movie
    -no-feature-graphicsview
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-jalalicalendar
    -no-feature-hijricalendar -no-feature-islamiccivilcalendar
    -no-feature-mimetype
    -no-feature-colordialog -no-feature-filedialog -no-feature-fontdialog
    -no-feature-progressdialog -no-feature-errormessage -no-feature-wizard
    -no-feature-completer -no-feature-filesystemmodel -no-feature-sortfilterproxymodel
    -no-feature-identityproxymodel -no-feature-transposeproxymodel
    -no-feature-concatenatetablesproxymodel -no-feature-columnview -no-feature-datawidgetmapper
    -no-feature-treewidget -no-feature-listwidget -no-feature-tablewidget
    -no-feature-fontcombobox -no-feature-itemmodeltester
    -no-feature-sha3-fast
    -no-feature-mdiarea -no-feature-splashscreen -no-feature-lcdnumber -no-feature-dial
    -no-feature-keysequenceedit -no-feature-undocommand -no-feature-pdf
    -no-feature-systemtrayicon -no-feature-style-fusion -no-feature-scroller
    -no-feature-commandlineparser -no-feature-splitter -no-feature-toolbox -no-feature-sizegrip
    -no-feature-commandlinkbutton -no-feature-whatsthis
)
# Changes of ours to Qt's source, applied in name order (tools/windows/qt-patches/).
patches=("$here"/qt-patches/*.patch)
compiler_version=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
key=$(printf '%s\n' "$host_version" "${configure_options[*]}" "$compiler_version" \
    "$(sha256sum "$toolchain" | cut -d' ' -f1)" "$(cat "${patches[@]}" | sha256sum)" |
    sha256sum | cut -c1-16)
cache_root="${DRILL_WINDOWS_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/multiplication-drill}"
prefix="$cache_root/qt-$upstream-win64-static-$key"

# The licence texts and the source's version go into the Windows package.
licenses="$prefix/licenses"
if [[ -x $prefix/bin/qt-cmake && -f $prefix/.complete && -f $licenses/debian-source-version &&
    -d $licenses/third-party ]]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/drill-qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The source comes from the archive apt already uses: its configured "deb" entries, read as
# "deb-src", in a private apt state so the machine's own lists are left alone. apt checks the
# signatures as for any package.
apt_dir="$work/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for sources in /etc/apt/sources.list.d/*.sources; do
    [[ -e $sources ]] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$sources" >"$apt_dir/parts/$(basename "$sources")"
done
if [[ -f /etc/apt/sources.list ]]; then
    sed -nE 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
fi
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/parts"
    -o "Dir::State::lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root)
echo "build-qt: fetching qt6-base $host_version source" >&2
apt-get "${apt_options[@]}" -qq update >&2
(cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only "qt6-base=$host_version" >&2)

echo "build-qt: unpacking" >&2
tar -xf "$work"/qt6-base_*.orig.tar.xz -C "$work"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qtbase*' | head -n 1)
for change in "${patches[@]}"; do
    patch --quiet --forward --strip=1 --directory="$source_dir" <"$change" >&2
done

build_dir="$work/build"
mkdir -p "$build_dir"
# Qt's installed CMake files name their own prefix, so it is built for the final place; the
# marker is written last, so a build that stopped half-way is built again.
rm -rf "$prefix"
echo "build-qt: configuring into $prefix" >&2
(cd "$build_dir" && "$source_dir/configure" -prefix "$prefix" "${configure_options[@]}" -- \
    -G Ninja "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1) || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}
echo "build-qt: building (about an hour of CPU time)" >&2
cmake --build "$build_dir" --parallel "$(nproc)" >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    exit 1
}
cmake --install "$build_dir" >"$work/install.log" 2>&1
mkdir -p "$licenses"
cp "$source_dir"/LICENSES/*.txt "$licenses/"
echo "$host_version" >"$licenses/debian-source-version"
# The notices of the libraries in Qt's source that this configuration builds into Qt's Core and
# Gui, and so into the program.
for library in blake2 double-conversion easing freetype harfbuzz-ng icc libjpeg libpng pcre2 \
    rfc6234 sha3 tinycbor zlib; do
    mkdir -p "$licenses/third-party/$library"
    find "$source_dir/src/3rdparty/$library" -maxdepth 1 -type f \
        \( -iname '*licen[cs]e*' -o -iname 'copying*' \) \
        -exec cp -t "$licenses/third-party/$library" {} +
done
touch "$prefix/.complete"
echo "$prefix"
