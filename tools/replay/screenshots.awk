# Turns `puzzletool solve FILE 1` output into a replay script that shows the
# game's main screens: the loading screen, the menu, puzzle 1 with its path,
# a row sweep, "WELL DONE!" and, on puzzle 2, the failure dialog.
# The solver prints the board one row per line, the path cells numbered 1..n.

function run(command, frames) { print command " " frames; frame += frames }
function shot(name) { print "shot screenshot-" name ".png" }
function step(direction) { run("hold " direction, 1); run("release", 1) }
function walkTo(x, y) {
    for (; cx < x; cx++) step("RIGHT")
    for (; cx > x; cx--) step("LEFT")
    for (; cy < y; cy++) step("DOWN")
    for (; cy > y; cy--) step("UP")
}

NR == 1 { next }
NF > 0 {
    height++
    width = NF
    for (i = 1; i <= NF; i++)
        if ($i ~ /^[0-9]+$/) { px[$i] = i - 1; py[$i] = height - 1; if ($i + 0 > n) n = $i + 0 }
}

END {
    if (n == 0) { print "screenshots: no path in the solver's output" > "/dev/stderr"; exit 1 }
    frame = 2 # the first frame a script command plays
    run("release", 4); shot("loading")
    run("release", 5); run("hold START", 1); run("release", 20)

    # Puzzle 1: the path drawn up to its last cell, then committed.
    run("hold B", 1); run("release", 2)
    cx = 0; cy = 0
    walkTo(px[1], py[1])
    step("B")
    for (k = 2; k <= n; k++) walkTo(px[k], py[k])
    run("release", 6); shot("path")
    commit = frame; run("hold B", 1)

    # The colour change lasts 15 frames when its first frame counter is even
    # (the counter of frame f is f - 1), 16 otherwise; each inner row's sweep
    # 4 x (width - 1) frames; then the frame the main loop ends, then the message.
    flip = commit % 2 == 0 ? 15 : 16
    midSweep = commit + flip + 2 * (width - 1)
    wellDone = commit + flip + (height - 2) * 4 * (width - 1) + 2
    run("release", midSweep - commit); shot("sweep")
    run("release", wellDone - midSweep); shot("welldone")
    run("release", 40); shot("menu")

    # Puzzle 2 with a path of one frame cell: nothing turns, the attempt fails.
    run("hold RIGHT", 1); run("release", 40)
    run("hold B", 1); run("release", 2)
    step("B")
    run("hold B", 1); run("release", 200); shot("failed")
}
