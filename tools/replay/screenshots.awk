# Turns the output of `puzzletool solve FILE N` for puzzles 1 .. main (one
# after the other, in that order) into the replay script behind the pictures
# in docs/: the loading screen, the menu after puzzles 1 .. main-1 have been
# solved, puzzle `main` with the idle cursor, its path, the pause dialog, the
# colour change, a row sweep and "WELL DONE!", and on puzzle `fail` (solved
# on the way) a wrong path that clears some rows and ends in the failure
# dialog. Puzzles listed in `silver` are solved one frame cell longer than
# their par, so that the menu shows both medals.
#
#   awk -v main=60 -v fail=57 -v silver="31 34" -f screenshots.awk SOLUTIONS
#
# The solver prints a header line and then the board one row per line, the
# path's cells numbered 1..n in drawing order, "+" for the other frame cells.

function run(command, frames) { print command " " frames; frame += frames }
# Plays on with no button held until frame f has been shown.
function until(f) { if (f >= frame) run("release", f + 1 - frame) }
function shot(name) { print "shot screenshot-" name ".png" }
function step(direction) { run("hold " direction, 1); run("release", 1) }
function walkTo(x, y) {
    for (; cx < x; cx++) step("RIGHT")
    for (; cx > x; cx--) step("LEFT")
    for (; cy < y; cy++) step("DOWN")
    for (; cy > y; cy--) step("UP")
}
function die(message) { print "screenshots: " message > "/dev/stderr"; failed = 1; exit 1 }

# The path that is played on puzzle p: the solver's, or for a silver medal
# the solver's with a frame cell next to one of its ends added.
function plan(p,    k, n, d, nx, ny) {
    n = steps[p]
    for (k = 1; k <= n; k++) { wx[k] = px[p, k]; wy[k] = py[p, k] }
    if (!((" " silver " ") ~ (" " p " "))) return n
    for (d = 0; d < 4; d++) {
        nx = wx[n] + dx[d]; ny = wy[n] + dy[d]
        if (cell[p, nx, ny] == "+") { n++; wx[n] = nx; wy[n] = ny; return n }
        nx = wx[1] + dx[d]; ny = wy[1] + dy[d]
        if (cell[p, nx, ny] == "+") {
            for (k = n; k >= 1; k--) { wx[k + 1] = wx[k]; wy[k + 1] = wy[k] }
            wx[1] = nx; wy[1] = ny
            return n + 1
        }
    }
    return n
}

# Draws the first n cells of the planned path, starting from a standing
# cursor with no path; leaves the cursor on cell n, not yet committed.
function draw(n,    k) {
    walkTo(wx[1], wy[1])
    step("B")
    for (k = 2; k <= n; k++) walkTo(wx[k], wy[k])
}

# Commits the path, and returns the frame in which the colour change begins.
function commit() { committed = frame; run("hold B", 1); return committed }
function flipFrames(c) { return c % 2 == 0 ? 15 : 16 } # the counter of frame f is f - 1
function sweepFrames(p) { return 4 * (width[p] - 1) }

# From the menu, with puzzle p selected: start it and wait until its board
# takes the buttons (the latch of the menu's B is released).
function start(p) { run("hold B", 1); run("release", 3); cx = 0; cy = 0 }
# After a solve of puzzle p committed in frame c: back in the menu, then on
# to the next puzzle (the carousel takes 20 frames, the very first move 14).
function onward(p, c) {
    until(c + flipFrames(c) + (height[p] - 2) * sweepFrames(p) + 3)
    run("hold RIGHT", 1); run("release", 24)
}

# The number of inner rows that turn uniform when only the first k cells of
# puzzle p's path are flipped: the rows all of whose path cells lie among them.
function clearedBy(p, k,    y, x, s, all) {
    all = 0
    for (y = 1; y <= height[p] - 2; y++) {
        s = 0
        for (x = 1; x <= width[p] - 2; x++)
            if (cell[p, x, y] ~ /^[0-9]+$/ && cell[p, x, y] + 0 > k) s = 1
        if (!s) all++
    }
    return all
}

FNR == 1 {
    if ($1 != "puzzle") die(FILENAME ": not the output of puzzletool solve")
    p = $2 + 0; y = 0
    next
}
NF > 0 {
    width[p] = NF; height[p] = y + 1
    for (x = 1; x <= NF; x++) {
        cell[p, x - 1, y] = $x
        if ($x ~ /^[0-9]+$/) {
            px[p, $x] = x - 1; py[p, $x] = y
            if ($x + 0 > steps[p]) steps[p] = $x + 0
        }
    }
    y++
}

END {
    if (failed) exit 1
    for (p = 1; p <= main; p++) if (!steps[p]) die("no solution for puzzle " p " in the input")
    if (fail < 1 || fail >= main) die("the failure is shown on a puzzle solved before puzzle " main)
    if ((" " silver " ") ~ (" " fail " ")) die("puzzle " fail " shows the failure with the solver's own path, so it cannot be in silver")
    dx[0] = 0; dy[0] = -1; dx[1] = -1; dy[1] = 0; dx[2] = 0; dy[2] = 1; dx[3] = 1; dy[3] = 0

    # Frame f shows the loading bar after stage f; frame 10 "PRESS START".
    frame = 2 # the first frame a script command plays
    until(6); shot("loading")
    until(10); shot("ready")
    run("hold START", 1); run("release", 2)

    for (p = 1; p < main; p++) {
        start(p)
        n = plan(p)
        if (p == fail) {
            # The longest wrong path that still leaves most rows standing.
            best = 0; rows = height[p] - 2
            for (k = 1; k < n; k++) {
                c = clearedBy(p, k)
                if (c * 2 <= rows && c > clearedBy(p, best)) best = k
            }
            draw(best)
            c = commit()
            until(c + flipFrames(c) + clearedBy(p, best) * sweepFrames(p) + 8); shot("failed")
            run("hold B", 1); run("release", 2)     # "RETRY"
            run("hold Y", 1); run("release", 2)     # and the path away
        }
        draw(n)
        onward(p, commit())
    }

    p = main; n = plan(p)
    until(frame + 20); shot("menu")
    start(p)
    walkTo(int(width[p] / 2), int(height[p] / 2))
    until(frame + 12); shot("cursor")

    half = int(n / 2)
    draw(half)
    run("hold START", 1); run("release", 6); shot("pause")
    run("hold B", 1); run("release", 2)         # "CONTINUE PUZZLE"
    for (k = half + 1; k <= n; k++) walkTo(wx[k], wy[k])
    run("release", 6); shot("path")

    c = commit()
    flip = flipFrames(c)
    # Entry e of the tiles' change shows in frames c + 2e - 1 and c + 2e,
    # one frame later when the change begins on an odd counter.
    until(c + 2 * 3 - 1 + c % 2); shot("flip")
    # The wave halfway across the middle row, the rows above it gone.
    w = width[p]; row = int((height[p] - 1) / 2)
    sweep = c + flip + 1 + (row - 1) * sweepFrames(p)
    until(sweep + 2 * (w - 2 - int((w - 1) / 2))); shot("sweep")
    until(c + flip + (height[p] - 2) * sweepFrames(p) + 2); shot("welldone")
}
