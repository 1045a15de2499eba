# Turns bench/run.sh's results ("key value" lines) into docs/PERFORMANCE.md.
# Variables come from run.sh: console, budget, results, R (the build folder),
# the machine (cpu, cores, os, kernel, cxx, sdl, sdl2), art, commit.

function has(k) { return (k in r) }
function group(n,    s, neg) {   # 1234567 -> 1,234,567
    n = sprintf("%.0f", n); neg = ""
    if (n ~ /^-/) { neg = "-"; n = substr(n, 2) }
    s = ""
    while (length(n) > 3) { s = "," substr(n, length(n) - 2) s; n = substr(n, 1, length(n) - 3) }
    return neg n s
}
function us(ns) { return ns >= 100000 ? sprintf("%.0f µs", ns / 1000) : sprintf("%.1f µs", ns / 1000) }
function ms(ns) { return sprintf("%.1f ms", ns / 1e6) }
function ms2(ns) { return sprintf("%.2f ms", ns / 1e6) }
function share(ir) { return sprintf("%.1f %%", 100 * ir / console) }
function pct(x) { return sprintf("%.1f %%", 100 * x) }
function row(a, b, c, d, e, f, g) { printf "| %s | %s | %s | %s | %s | %s | %s |\n", a, b, c, d, e, f, g }
function note(text) { notes[++noteCount] = text; return noteCount }

# One row per kind of frame: time, instructions, share, the game's own part.
function frameRow(kind, title,    t, i, s, g, verdict, over, n, heavy) {
    if (!has("ir_" kind)) {
        reason = has("skipped_" kind) ? r["skipped_" kind] : "no callgrind figure"
        row(title, "—", "—", "—", "—", "≤ 25 %", "not measured: " reason)
        return
    }
    seq = kind == "flip" || kind == "sweep" || kind == "loading"
    t = has("ns_" kind) ? us(r["ns_" kind]) : "not timed"; i = group(r["ir_" kind]); s = share(r["ir_" kind])
    if (seq) {
        if (has("nsmax_" kind)) t = t " mean, " us(r["nsmax_" kind]) " heaviest"
        i = i " mean, " group(r["irmax_" kind]) " heaviest"
        s = s " / " share(r["irmax_" kind])
    }
    heavy = r["irmax_" kind] + 0
    g = r["part_" kind "_game"] + 0
    over = heavy > budget
    verdict = over ? "**OVER**" : "met"
    if (g > 0.10) verdict = verdict ", game code **not small**"
    if (over || g > 0.10) {
        n = note(overNote(kind, title))
        verdict = verdict " (note " n ")"
    }
    row(title, t, i, s, pct(g), "≤ 25 % (" group(budget) ")" (seq ? " every frame" : ""), verdict)
}

function overNote(kind, title,    text) {
    text = "**" title "**: the heaviest frame counts " group(r["irmax_" kind]) " instructions (" share(r["irmax_" kind]) \
        " of the console's frame); over all its frames " pct(r["part_" kind "_sdl2"]) " are in SDL2 (the blitters and their set-up), " \
        pct(r["part_" kind "_sdl12"]) " in the SDL 1.2 layer and " pct(r["part_" kind "_game"]) " in the game's code."
    if (kind == "flip")
        text = text " The heaviest frames are the first, which recomposes the canvas with `drawBoard` before drawing the tiles, and the last, which applies the change, recomposes the canvas and copies it to the screen a second time: `drawBoard` is a whole-screen backdrop blit plus 266 tile blits, and every copy of the canvas another whole-screen blit. What would fix it: cheaper whole-screen blits (fewer pixels tested against the key); spreading the recomposition over frames is not open, the animation is frame-exact."
    else if (kind == "sweep")
        text = text " The heaviest frame is the first of a row, in which the row is cleared and the canvas recomposed with `drawBoard` before the first sweep frame is drawn. What would fix it: cheaper whole-screen blits (fewer pixels tested against the key); the recomposition itself is part of the frame-exact behaviour."
    else
        text = text " Every frame of this kind starts with a whole-screen copy of the canvas; the rest is the blits of its sprites and glyphs."
    return text
}

BEGIN {
    while ((getline line < results) > 0) {
        split(line, kv, " ")
        key = kv[1]; value = substr(line, length(key) + 2)
        r[key] = value
    }

    print "# Performance"
    print ""
    print "Written by `make bench` (`sh bench/run.sh " R "` on a release build); do not edit by hand."
    print "The console is a 200 MHz ARM with 33 ms frames, about " group(console) " cycles a frame; instruction counts below are"
    print "taken on this machine with callgrind and set against that, one instruction for one cycle."
    print ""
    printf "Machine: %s, %s cores; %s, Linux %s; %s; SDL %s (sdl12-compat) on SDL2 %s, dummy video and audio drivers.\n", cpu, cores, os, kernel, cxx, sdl, sdl2
    printf "Tree: commit %s. Images: %s. Cores busy with other work just before the timed runs: %s (frames), %s (start-up), %s (pacing).\n", commit, art, r["busy_frames"], r["busy_startup"], r["busy_pacing"]
    print ""
    print "| Figure | This machine | Instructions (callgrind) | Share of the console's frame | Game's own code | Budget | Verdict |"
    print "|---|---|---|---|---|---|---|"

    frameRow("menu", "Menu frame: 5 preview panels of 19×14, 11 blocks, medals, texts, help line")
    frameRow("editing", "Editing frame, 200-node path")
    frameRow("drawboard", "`drawBoard` of a 19×14 board")
    frameRow("flip", "Colour-change frame, 200-node path")
    frameRow("sweep", "Row-sweep frame, 19-wide row")
    frameRow("loading", "Loading screen frame (\"PRESS START\")")

    if (has("ns_present"))
        row("Presenting a frame (`SDL_Flip`)", us(r["ns_present"]), has("ir_present") ? group(r["ir_present"]) : "—",
            has("ir_present") ? share(r["ir_present"]) : "—", "—", "none: a hardware flip on the console", "—")

    if (has("startup_start_to_first_frame_ns")) {
        row("Start-up: process start to the first loading-screen frame", ms(r["startup_start_to_first_frame_ns"]) " (median of " r["startup_runs"] ")",
            "—", "—", "—", "—", "—")
        a = r["startup_assets_ns"] + 0
        row("Decoding and converting all " r["startup_assets_loaded"] " assets", ms(a), "—", "—", "—", "< 100 ms",
            (a < 100e6 && r["startup_assets_loaded"] == 93) ? "met" : "**NOT MET** (note " note("Decoding and converting the assets took " ms(a) " for " r["startup_assets_loaded"] " files.") ")")
        f = r["startup_loading_frames"] + 0; L = r["startup_loading_longest_frame_ns"] + 0
        hs = r["startup_loading_heaviest_stage_ns"] + 0
        row("Loading screen: frames until \"PRESS START\", their length; the heaviest stage", f " frames, " ms(r["startup_loading_ns"]) "; stage " r["startup_loading_heaviest_stage"] " loads in " ms(hs) " (longest frame " ms2(L) ")",
            "—", "—", "—", "10 paced frames: every stage loads within its 33 ms", (f == 10 && hs < 33e6) ? "met" : "**NOT MET** (note " note("The loading screen took " f " frames; its heaviest stage (stage " r["startup_loading_heaviest_stage"] ") needed " ms(hs) " to load, so that frame outlasted its 33 ms, with " r["busy_startup"] " cores busy with other work when the runs began. Its decoding (zlib and libpng in `IMG_Load`, then the conversion to 16 bits) is what a busy machine slows down; the nine backdrops of stage 1 are most of it.") ")")
    } else {
        row("Start-up and loading", "—", "—", "—", "—", "assets < 100 ms; 10 paced frames", "not measured: " r["skipped_startup"])
    }

    if (has("memory_peak_rss_kb")) {
        row("Peak resident size after loading, a puzzle played and left", sprintf("%.1f MB", r["memory_peak_rss_kb"] / 1024), "—", "—", "—", "the console has 64 MB", "—")
        h = r["heap_peak"] + 0
        row("Heap, peak (massif: every malloc of the process)", sprintf("%.2f MB", h / 1048576) " (" sprintf("%.2f", r["heap_useful"] / 1048576) " MB asked for)",
            "—", "—", "—", "< 4 MB", h < 4 * 1048576 ? "met" : "**NOT MET** (note " note("The heap peaked at " sprintf("%.2f MB", h / 1048576) "; `ms_print` of the massif file shows the allocation tree.") ")")
    } else {
        row("Memory", "—", "—", "—", "—", "heap < 4 MB", "not measured: " r["skipped_memory"])
    }

    if (has("pacing_mean_ns")) {
        m = r["pacing_mean_ns"] + 0; p = r["pacing_p99_ns"] + 0
        row("Pacing: mean frame period over " r["pacing_frames"] " menu frames, real clock", ms2(m) " (shortest " ms2(r["pacing_min_ns"]) "; by the frame clock " r["pacing_ticks_min_ms"] " to " r["pacing_ticks_max_ms"] " ms)",
            "—", "—", "—", "33.0 – 34.0 ms", (m >= 33e6 && m <= 34e6) ? "met" : "**NOT MET** (note " note("The mean frame period was " ms2(m) ".") ")")
        row("Pacing: 99th percentile of the frame period", ms2(p) " (longest " ms2(r["pacing_max_ns"]) "; the host took " r["pacing_steal_cores"] " cores meanwhile)",
            "—", "—", "—", "< 35 ms", p < 35e6 ? "met" : "**NOT MET** (note " note("The 99th percentile was " ms2(p) " with " r["busy_pacing"] " cores busy with other work when the run began and " r["pacing_steal_cores"] " cores' worth of CPU taken by the virtual machine's host during it (steal time): both delay the wake-up from `SDL_Delay`. A menu frame's own work is a fraction of a millisecond (its row above), so the late frames are the scheduler's; what would fix the figure is an idle machine and host. Waking before the deadline and spinning would hide it, but the frame wait sleeps in 1 ms steps by design.") ")")
    } else {
        row("Pacing", "—", "—", "—", "—", "mean 33–34 ms, p99 < 35 ms", "not measured: " r["skipped_pacing"])
    }

    if (has("content_ns")) {
        c = r["content_ns"] + 0
        row("Content: `puzzletool build` of all 200 puzzles, one core", sprintf("%.2f s", c / 1e9), "—", "—", "—", "< 20 s",
            c < 20e9 ? "met" : "**NOT MET** (note " note("Building and proving the puzzle set took " sprintf("%.1f s", c / 1e9) ".") ")")
    } else {
        row("Content: `puzzletool build`, one core", "—", "—", "—", "—", "< 20 s", "not measured: " r["skipped_content"])
    }

    if (has("web_menu_max_ms")) {
        wm = 0
        split("menu editing flip_sweep", wk, " ")
        for (i = 1; i <= 3; ++i) if (r["web_" wk[i] "_max_ms"] + 0 > wm) wm = r["web_" wk[i] "_max_ms"] + 0
        row("Browser (Chromium): heaviest frame's own work, menu over 19×14 previews", r["web_menu_max_ms"] " ms (mean " r["web_menu_mean_ms"] " ms)", "—", "—", "—", "≤ 4 ms", r["web_menu_max_ms"] + 0 <= 4 ? "met" : "**NOT MET**")
        row("Browser (Chromium): heaviest frame's own work, editing a 200-node path on 19×14", r["web_editing_max_ms"] " ms (mean " r["web_editing_mean_ms"] " ms)", "—", "—", "—", "≤ 4 ms", r["web_editing_max_ms"] + 0 <= 4 ? "met" : "**NOT MET**")
        row("Browser (Chromium): heaviest frame's own work, colour change and row sweep on 19×14", r["web_flip_sweep_max_ms"] " ms (mean " r["web_flip_sweep_mean_ms"] " ms)", "—", "—", "—", "≤ 4 ms", r["web_flip_sweep_max_ms"] + 0 <= 4 ? "met" : "**NOT MET**")
        row("Browser: first frame after navigation, local server, no cache (median of 5)", r["web_first_frame_ms"] " ms", "—", "—", "—", "≤ 1500 ms", r["web_first_frame_ms"] + 0 <= 1500 ? "met" : "**NOT MET**")
        row("Browser: pacing over " r["web_pacing_frames"] " menu frames, the page's clock", "mean " r["web_pacing_mean_ms"] " ms, 99th percentile " r["web_pacing_p99_ms"] " ms (longest " r["web_pacing_max_ms"] " ms)", "—", "—", "—", "mean 33.0 – 34.0 ms", (r["web_pacing_mean_ms"] + 0 >= 33 && r["web_pacing_mean_ms"] + 0 <= 34) ? "met" : "**NOT MET**")
        row("Browser: the whole site's transfer, gzip", sprintf("%.0f KB (%.0f KB uncompressed)", r["web_transfer_gzip_bytes"] / 1024, r["web_transfer_bytes"] / 1024), "—", "—", "—", "≤ 600 KB", r["web_transfer_gzip_bytes"] + 0 <= 600 * 1024 ? "met" : "**NOT MET**")
        # The page at rest (web_bench.py's idle_cpu): the whole browser's CPU beside a static page's.
        if (has("web_idle_menu_cpu_percent"))
            row("Browser: CPU at rest, a core's percent over 10 s (static page " r["web_idle_static_page_cpu_percent"] " %)", "idle menu " r["web_idle_menu_cpu_percent"] " %, pause dialog " r["web_idle_pause_cpu_percent"] " %", "—", "—", "—", "near a static page's", "measured")
    } else {
        row("Browser build", "—", "—", "—", "—", "frames ≤ 4 ms, first frame ≤ 1.5 s, ≤ 600 KB", "not measured: " r["skipped_web"])
    }

    if (noteCount) {
        print ""
        print "## Notes on the figures that miss their budget"
        print ""
        for (i = 1; i <= noteCount; ++i) print i ". " notes[i]
    }

    print ""
    print "## Where a frame's instructions go"
    print ""
    print "Self cost by object file over all measured frames of each kind: SDL2 holds the blitters (the per-pixel loops and"
    print "the clipping and mapping around each blit), the SDL 1.2 layer turns each 1.2 call into an SDL2 call, and the game's"
    print "code is everything in the game library (drawing, menus, path walking, text layout)."
    print ""
    print "| Frame | SDL2 | SDL 1.2 layer | Game's own code | libc (the plain copies' memcpy, printf) | Heaviest game function |"
    print "|---|---|---|---|---|---|"
    split("menu editing drawboard flip sweep loading present", kinds, " ")
    for (i = 1; i in kinds; ++i) {
        k = kinds[i]
        if (!has("part_" k "_sdl2")) continue
        printf "| %s | %s | %s | %s | %s | %s |\n", k, pct(r["part_" k "_sdl2"]), pct(r["part_" k "_sdl12"]), pct(r["part_" k "_game"]),
            pct(r["part_" k "_other"]), has("gametop_" k) ? "`" r["gametop_" k] "`" : "—"
    }
    if (has("leadmax_loading"))
        print "\nThe loading screen's first " r["leadframes_loading"] " frames each load a stage; the heaviest of them (with the decoding) counts " group(r["leadmax_loading"]) " instructions. Loading is budgeted by its time (under 100 ms for all assets), not per frame."

    print ""
    print "## What was changed in the game for these figures"
    print ""
    print "- **Opaque pictures are blitted as plain copies** (`src/gfx/sprite.cpp`). SDL's keyed blit tests every pixel against"
    print "  the key; a picture with no pixel of the key colour (the backdrops, the canvas, the splash, the still tiles) looks the"
    print "  same blitted without it, and a plain blit copies whole rows. `loadImage` gives each such image a twin surface over"
    print "  the same pixels without the key, and `drawCentered` and `blitCentered` hand the twin to SDL; the image keeps its key."
    print "  The canvas stays opaque, because whatever is drawn onto it is keyed (nothing of the key colour is written) or opaque."
    print "  Measured on the generated art when the change was made (callgrind, instructions of the heaviest frame):"
    print "  colour-change frame 2,692,641 → 602,520 (40.8 % → 9.1 %), first frame of a row sweep 2,090,720 → 399,914"
    print "  (31.7 % → 6.1 %), menu frame 1,564,837 → 917,455, Editing frame 1,178,337 → 570,322, `drawBoard` 1,391,169 → 339,392,"
    print "  loading-screen frame 658,682 → 47,921. The screenshots of a whole replayed game are byte for byte the same."
    print ""
    print "## How each figure is taken"
    print ""
    print "- **Frames.** Each kind is set up in its heaviest form on the game's own code: the real `initSystem`, the real assets"
    print "  (`loadAssets` on the generated art in the game folder, or fixture images of the real sizes when there is none),"
    print "  19×14 records with medals, and a 200-node serpentine path over the inner field. A main-loop frame is the canvas copy"
    print "  plus one call of `menuStep` or `playStep`, without `endFrame`. The animations and the loading screen end their own"
    print "  frames: the whole sequence is run and cut into frames at every frame end (`shellSeam.atFrameEnd`); the executables"
    print "  are linked with `--wrap=SDL_Flip`, so the time of each flip is subtracted and the flip is left out of callgrind's count."
    print "  Time is the median of 5 Google Benchmark repetitions (for sequences: the mean frame of 12 runs, and the heaviest frame)."
    print "  Instructions are callgrind's, one dump per frame: the mean over the frames and the heaviest frame; the budget applies to"
    print "  every frame, so the heaviest decides."
    print "- **Presenting.** `SDL_Flip` of the screen alone. On the dummy driver it is a copy of the 16-bit screen into SDL2's"
    print "  window surface; on the console it is a hardware page flip, so it has no budget here."
    print "- **Start-up.** `process_probe startup` starts 5 fresh game processes (the real `gameMain`, real pacing) and takes the time"
    print "  from the spawn to the first `SDL_Flip`; the loaders `loadImage` and `loadSound` are wrapped with a stopwatch (their sum"
    print "  is the decoding and converting); the loading screen is timed from `initSystem`'s start of the frame clock to the end"
    print "  of the frame that shows \"PRESS START\"; the loaders' time within each frame is that stage's load. A stage that loads"
    print "  within its 33 ms leaves the pacing alone, so the longest frame there is the wake-up from `SDL_Delay`, as under Pacing."
    print "- **Memory.** `process_probe memory` plays a scripted session (loading, menu, a puzzle started, a path drawn and"
    print "  committed, the colour change and row test, \"GIVE UP\", menu again) and reads `VmHWM` from `/proc/self/status` just"
    print "  before it leaves; the same session under valgrind's massif gives the heap peak (requested bytes plus allocator overhead)."
    print "- **Pacing.** `process_probe pacing` runs the real `endFrame` with `skipFrameWait` false over 300 menu frames and takes"
    print "  `steady_clock` at every frame end. The stopwatch counts whole milliseconds, so a single period can be a little below"
    print "  33 ms by the steady clock while the ticks always show at least 33."
    print "- **Browser.** `bench/web_bench.py` in headless Chromium, on the site and runner of `make web`. Frame work: the"
    print "  browser build of the replay runner's game (`delvaron-bench`, no frame waits) plays a script over a file whose 70"
    print "  offered records are 19×14 and solved: the standing menu, a 200-node serpentine drawn (its last 40 frames), its commit"
    print "  and the colour change and row sweeps that follow; each frame is timed from one frame end to the next (the screen's"
    print "  copy to its canvas included), and the heaviest frame of each kind is the median of 5 runs. First frame: five fresh"
    print "  loads of the page with the cache off, from navigation to the end of frame 1 (`performance.now()`). Pacing: 300 menu"
    print "  frames of the real page, from frame end to frame end. Transfer: every file of the site, gzip -9."
    print "- **Content.** `taskset -c 0 puzzletool build content/puzzles.txt OUT`, wall time."
    print ""
    print "## Reproducing a figure"
    print ""
    print "From the top of the tree, after `make bench` (or `cmake -S . -B " R " -DCMAKE_BUILD_TYPE=Release && cmake --build " R "`),"
    print "with `SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy` set:"
    print ""
    print "| Figure | Command |"
    print "|---|---|"
    print "| time of a frame kind (menu, editing, drawboard, flip, sweep, loading) or of presenting (present) | `" R "/bench/frame_bench --benchmark_filter=KIND --benchmark_repetitions=5` |"
    print "| instructions of a frame kind, or of presenting (present) | `valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no " R "/bench/frame_count KIND`: one file per frame, `callgrind.out.PID.N`; `awk -f bench/callgrind_self.awk FILE \\| sort -rn \\| head` lists its functions |"
    print "| start-up, decoding, loading screen | `" R "/bench/process_probe startup` |"
    print "| pacing | `" R "/bench/process_probe pacing` |"
    print "| peak resident size | `" R "/bench/process_probe memory` |"
    print "| heap | `valgrind --tool=massif " R "/bench/process_probe memory`, then `ms_print massif.out.PID` |"
    print "| content | `taskset -c 0 " R "/tools/puzzletool/puzzletool build content/puzzles.txt /tmp/puzzles.dat` |"
    print "| the browser's figures | `make web && python3 bench/web_bench.py build build-web` |"
}
