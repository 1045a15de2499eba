# Sourced by the tests that play the game in an X server (tests/install,
# platform/port): bounded waits, the game's window, and what the screen shows.

# Waits up to $2 tenths of a second for the command $1 to succeed.
await() {
    n=0
    until eval "$1"; do
        n=$((n + 1))
        [ $n -lt "$2" ] || return 1
        sleep 0.1
    done
}

# The game's window in $window, once it is on the screen (up to $1 tenths of
# a second), and focused. SDL's compatibility library makes and drops a window
# for each renderer it tries before the one that stays, which alone the game
# names; a search that walks the windows while one goes fails with BadWindow,
# and is then just made again.
game_window() {
    window=""
    await 'window=$(xdotool search --onlyvisible --name "^DELVARON\$" 2> /dev/null) && [ -n "$window" ]' "$1" || return 1
    set -- $window
    [ $# -eq 1 ] || return 1
    window=$1
    await 'timeout 5 xdotool windowfocus --sync "$window" 2> /dev/null' 20
}

# Whether window $1 (or root) shows at every "x,y,p" of $2 a picture (p 1) or
# border (p 0) pixel (the art has no pure black pixel); its picture goes to
# the file $3, and what it shows instead to $wrong.
shows() {
    wrong="no picture of it could be taken"
    picture=$3
    import -window "$1" "$picture" 2> /dev/null || return 1
    for spot in $2; do
        set -- $(echo "$spot" | tr , ' ')
        [ "$(convert "$picture" -format "%[fx:p{$1,$2}.r+p{$1,$2}.g+p{$1,$2}.b>0?1:0]" info:)" = "$3" ] ||
            { wrong="the pixel at ($1, $2) should be $([ "$3" = 1 ] && echo picture || echo border)"; return 1; }
    done
}
