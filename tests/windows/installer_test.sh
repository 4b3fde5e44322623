#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer in a fresh Wine prefix, per machine silently and per user through its pages
# (on Xvfb with openbox, a picture of each page): the programs land in their folder with the
# installer's mark, the Start-menu and desktop shortcuts point at them, "Programs and
# Features" has its entry; the installed zorvat-d.exe reads the simulated device's greeting on
# COM1 and keeps kq.ini in %APPDATA%\zorvat (end_to_end.sh, its pictures at SCREENSHOT); the
# uninstaller takes all that away again and leaves the user's data and files.
# Usage: installer_test.sh SETUP_EXE SHORTCUT_EXE STANDIN_EXE HOST_SIM HOST_JOURNAL VERSION
#        SCREENSHOT PAGES_FOLDER
set -euo pipefail
setup=$1 shortcut=$2 standin=$3 sim=$4 journal=$5 version=$6 screenshot=$7 pages=$8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_script.sh"

# A prefix of this run alone; no menu entries or desktop links of this machine's user.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineboot -i >/dev/null 2>&1
wineserver -w
drive=$WINEPREFIX/drive_c
user=$drive/users/$(id -un)
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvat'
d_link="Zorvat D (rozdílová verze).lnk"
q_link="Zorvat Q (verze se čtyřmi mezičasy).lnk"

winpath() {
    local path=${1#"$drive"}
    path=${path//\//\\}
    echo "C:$path"
}

# One value of the uninstall entry, as reg prints it ("name  TYPE  value").
entry() {
    wine reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 \+REG_[A-Z_]\+ \+//p"
}

check_shortcut() {
    local link=$1 program=$2 folder=$3 out
    [ -f "$link" ] || fail "no shortcut $link"
    out=$(wine "$shortcut" "$(winpath "$link")" | tr -d '\r') || fail "unreadable shortcut $link"
    grep -qxF "target=$(winpath "$folder")\\$program" <<<"$out" ||
        fail "$link does not point at $program: $out"
    grep -qxF "folder=$(winpath "$folder")" <<<"$out" ||
        fail "$link does not start in the program's folder: $out"
}

# The screen as a checksum of its pixels.
screen() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }

# Waits up to 20 s for the screen to differ from $1 and then hold still for a moment.
changed_from() {
    local before=$1 now last=
    for _ in $(seq 100); do
        now=$(screen)
        if [ "$now" != "$before" ] && [ "$now" = "$last" ]; then
            return 0
        fi
        last=$now
        sleep 0.2
    done
    return 1
}

# The finish page, as the welcome page, has the dark blue picture down its left side.
finish_page() {
    local window pixel
    window=$(xdotool search --limit 1 --name "$title") || return 1
    pixel=$(import -window "$window" -crop 1x1+80+200 -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \3/p' | tail -n 1)
    [ -n "$pixel" ] && [ "${pixel#* }" -gt $((${pixel% *} + 60)) ]
}

# The installer as a user runs it, with Enter on each page (the mode preset by the switch,
# the components and folder as offered), a picture of each page before going on.
through_pages() {
    local switch=$1
    start_xvfb 1024x768
    openbox >/dev/null 2>&1 &
    pids+=($!)
    local before title="^Instalace Zorvat $version"
    before=$(screen)
    wine "$setup" "$switch" >/dev/null 2>&1 &
    local installer=$!
    xdotool search --sync --limit 1 --name "$title" >/dev/null || fail "no installer window"
    # Welcome, install mode, components, folder (Enter installs), then the finish page. The
    # window is looked up for each page (the mode page adds to its title); a key that went
    # nowhere shows as a page that does not come.
    local page
    for page in 1 2 3 4 5; do
        if [ "$page" = 5 ]; then
            wait_for 60 finish_page || fail "the finish page did not come"
        fi
        changed_from "$before" || fail "page $page did not come"
        import -window root "$pages/windows-installer-$page.png"
        before=$(screen)
        local window
        window=$(timeout 20 xdotool search --sync --limit 1 --name "$title") ||
            fail "no installer window on page $page"
        xdotool windowactivate --sync "$window" 2>/dev/null || true
        xdotool key --window "$window" Return 2>/dev/null || true
    done
    wait_for 60 bash -c "! kill -0 $installer 2>/dev/null" || fail "the installer did not end"
    wineserver -w
}

# mode, command-line switch, how, registry root, program folder, Start-menu folder, desktop
cases=(
    "per machine|/AllUsers|silent|HKLM|$drive/Program Files/Zorvat|$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zorvat|$drive/users/Public/Desktop"
    "per user|/CurrentUser|pages|HKCU|$user/AppData/Local/Programs/Zorvat|$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zorvat|$user/Desktop"
)
settings=$user/AppData/Roaming/zorvat/kq.ini
data=$user/AppData/Local/zorvat

for row in "${cases[@]}"; do
    IFS='|' read -r mode switch how root folder start desktop <<<"$row"
    echo "== $mode, $how"
    if [ "$how" = silent ]; then
        wine "$setup" /S "$switch" || fail "$mode: the installer failed"
        wineserver -w
    else
        through_pages "$switch"
    fi

    for file in zorvat-d.exe zorvat-q.exe platforms/qwindows.dll qt.conf zacatek.wav \
        installed.txt uninstall.exe; do
        [ -f "$folder/$file" ] || fail "$mode: $file is not in $folder"
    done
    for place in "$start" "$desktop"; do
        check_shortcut "$place/$d_link" zorvat-d.exe "$folder"
        check_shortcut "$place/$q_link" zorvat-q.exe "$folder"
    done

    [ "$(entry "$root" DisplayName)" = Zorvat ] || fail "$mode: no entry in $root"
    [ "$(entry "$root" DisplayVersion)" = "$version" ] || fail "$mode: not version $version"
    [ "$(entry "$root" Publisher)" = Zorvat ] || fail "$mode: no publisher"
    [ "$(entry "$root" InstallLocation)" = "$(winpath "$folder")" ] ||
        fail "$mode: another install location: $(entry "$root" InstallLocation)"
    # Size in KiB, as "Programs and Features" shows it: what the folder holds, give or take.
    size=$(($(entry "$root" EstimatedSize)))
    actual=$(du -sk --apparent-size "$folder" | cut -f1)
    [ "$size" -gt $((actual * 9 / 10)) ] && [ "$size" -lt $((actual * 11 / 10)) ] ||
        fail "$mode: estimated size $size KiB for a folder of $actual KiB"
    quiet=$(entry "$root" QuietUninstallString)
    [ "$quiet" = "\"$(winpath "$folder")\\uninstall.exe\" $switch /S" ] ||
        fail "$mode: quiet uninstall is $quiet"

    if [ "$mode" = "per machine" ]; then
        # The copy in Program Files keeps its settings in %APPDATA%, even though Wine lets it
        # write beside itself; its journal stays in %LOCALAPPDATA%.
        "$here/end_to_end.sh" "$folder" "$standin" "$sim" "$journal" "$screenshot" "$settings"
    else
        # A file of the user's in the program's folder stays, and the folder with it.
        echo "[Cas]" >"$folder/kq.ini"
    fi

    # The uninstaller copies itself away and returns at once: its end is the folder's.
    wine "$folder/uninstall.exe" "$switch" /S || fail "$mode: the uninstaller failed"
    wineserver -w
    wait_for 30 test ! -e "$folder/uninstall.exe" || fail "$mode: the uninstaller left itself"
    left=$(cd "$(dirname "$folder")" && find Zorvat 2>/dev/null || true)
    if [ "$mode" = "per machine" ]; then
        [ -z "$left" ] || fail "$mode: left behind: $left"
    else
        [ "$left" = "$(printf 'Zorvat\nZorvat/kq.ini')" ] || fail "$mode: left behind: $left"
    fi
    [ ! -e "$start" ] || fail "$mode: the Start-menu folder is still there"
    [ ! -e "$desktop/$d_link" ] && [ ! -e "$desktop/$q_link" ] ||
        fail "$mode: a desktop shortcut is still there"
    [ -z "$(entry "$root" DisplayName)" ] || fail "$mode: the entry is still in $root"
    [ -f "$settings" ] || fail "$mode: the uninstaller took $settings"
    [ -f "$data/journal.sqlite" ] || fail "$mode: the uninstaller took the journal"
done
echo "installer passed"
