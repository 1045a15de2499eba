# Turns bench/run.sh's results ("key value" lines) into docs/PERFORMANCE.md.
# Variables come from run.sh: console, budget (per frame), loadingBudget, heapBudget,
# results, R (the build folder), the machine (cpu, cores, os, kernel, cxx, sdl, sdl2),
# art, commit, branch. Instruction figures come twice: sdl_... on the SDL 1.2
# compatibility stack, c12_... on classic SDL 1.2.

function has(k) { return (k in r) }
function proofNine(    line, f) {   # seconds of board 1 among the proof_board lines
    close(results)
    while ((getline line < results) > 0) { split(line, f, " "); if (f[1] == "proof_board" && f[2] == 1) { close(results); return sprintf("%.3f", f[6]) } }
    close(results)
    return "?"
}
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
function row(a, b, c, d, e, f, g) { printf "| %s | %s | %s | %s |\n", a, b, f, g }
function row7(a, b, c, d, e, f, g) { printf "| %s | %s | %s | %s | %s | %s | %s |\n", a, b, c, d, e, f, g }
function note(text) { notes[++noteCount] = text; return noteCount }

# The instructions of a kind on one library (p = sdl or c12): "mean M, heaviest H"
# for a sequence, the one figure otherwise.
function irText(p, kind, seq) {
    if (!has(p "_ir_" kind)) return "not measured: " (has("skipped_" p "_" kind) ? r["skipped_" p "_" kind] : "no callgrind figure")
    if (!seq) return group(r[p "_irmax_" kind]) " (" share(r[p "_irmax_" kind]) ")"
    return group(r[p "_ir_" kind]) " mean, " group(r[p "_irmax_" kind]) " heaviest (" share(r[p "_irmax_" kind]) ")"
}

# One row per kind of frame: time, instructions on both libraries, the game's own part.
function frameRow(kind, title,    t, seq, over, n, g, verdict, k) {
    seq = kind == "flip" || kind == "sweep" || kind == "loading"
    t = has("ns_" kind) ? us(r["ns_" kind]) : "not timed"
    if (seq && has("nsmax_" kind)) t = t " mean, " us(r["nsmax_" kind]) " heaviest"
    over = 0; missing = 0
    for (k = 1; k <= 2; ++k) {
        if (!has(libs[k] "_irmax_" kind)) missing = 1
        else if (r[libs[k] "_irmax_" kind] + 0 > budget) over = 1
    }
    g = r["sdl_part_" kind "_game"] + 0
    verdict = missing ? "**NOT MEASURED**" : over ? "**OVER**" : "met"
    if (over) {
        n = note(overNote(kind, title))
        verdict = verdict " (note " n ")"
    }
    row7(title, t, irText("sdl", kind, seq), irText("c12", kind, seq), pct(g), "≤ 15 % (" group(budget) ")" (seq ? " every frame" : ""), verdict)
}

function overNote(kind, title,    text, k) {
    text = "**" title "**: the heaviest frame counts " group(r["sdl_irmax_" kind]) " instructions on the compatibility stack and " \
        group(r["c12_irmax_" kind]) " on classic SDL 1.2; on the compatibility stack " pct(r["sdl_part_" kind "_sdl2"]) " are in SDL2 (the blitters and their set-up), " \
        pct(r["sdl_part_" kind "_sdl12"]) " in the SDL 1.2 layer and " pct(r["sdl_part_" kind "_game"]) " in the game's code."
    return text
}

BEGIN {
    while ((getline line < results) > 0) {
        split(line, kv, " ")
        key = kv[1]; value = substr(line, length(key) + 2)
        r[key] = value
    }

    libs[1] = "sdl"; libs[2] = "c12"
    print "# Performance"
    print ""
    print "Written by `make bench` (`sh bench/run.sh " R "` on a release build); do not edit by hand."
    print "The console is a 200 MHz ARM with 33 ms frames, about " group(console) " cycles a frame; instruction counts below are"
    print "taken on this machine with callgrind and set against that, one instruction for one cycle. Every figure is taken on"
    print "both SDL 1.2 libraries: the compatibility stack the desktop build links (sdl12-compat over SDL2) and classic SDL 1.2,"
    print "the console's own library family."
    print ""
    printf "Machine: %s, %s cores; %s, Linux %s; %s; SDL %s (sdl12-compat) on SDL2 %s, and classic SDL 1.2 from Debian's libsdl1.2debian %s (unpacked into the build tree); dummy video and audio drivers, the screen at scale 1.\n", cpu, cores, os, kernel, cxx, sdl, sdl2, r["classic_version"]
    printf "Tree measured: commit %s on branch %s. Images: %s. Cores busy with other work just before the timed runs: %s (frames), %s (start-up), %s (pacing).\n", commit, branch, art, r["busy_frames"], r["busy_startup"], r["busy_pacing"]
    print ""
    print "| Figure | This machine (compatibility stack) | Instructions, compatibility stack | Instructions, classic SDL 1.2 | Game's own code | Budget | Verdict |"
    print "|---|---|---|---|---|---|---|"

    frameRow("menu", "Menu frame: 5 preview panels of 19×14, 11 blocks, medals, texts, help line")
    frameRow("editing", "Editing frame, the longest path: 266 nodes over every cell of a 19×14 board")
    frameRow("drawboard", "`drawBoard` of a 19×14 board")
    frameRow("flip", "Colour-change frame, the 266-node path: the whole board changes")
    frameRow("sweep", "Row-sweep frame, all 12 inner rows of a 19×14 board swept")
    frameRow("loading", "Loading screen frame (\"PRESS START\")")

    # Loading: every loader once, without the loading screen's frames.
    over = 0; missing = 0
    for (k = 1; k <= 2; ++k) {
        if (!has(libs[k] "_irmax_assets")) missing = 1
        else if (r[libs[k] "_irmax_assets"] + 0 > loadingBudget) over = 1
    }
    row7("Loading all " (has("startup_assets_loaded") ? r["startup_assets_loaded"] : "93") " assets (every `loadImage` and `loadSound`)", has("ns_assets") ? ms(r["ns_assets"]) : "not timed",
        has("sdl_irmax_assets") ? group(r["sdl_irmax_assets"]) : "not measured", has("c12_irmax_assets") ? group(r["c12_irmax_assets"]) : "not measured", "—",
        "≤ " group(loadingBudget) " (about 100 ms on the console)", missing ? "**NOT MEASURED**" : over ? "**OVER** (note " note("Loading counts " group(r["sdl_irmax_assets"]) " and " group(r["c12_irmax_assets"]) " instructions; its profile is below.") ")" : "met")

    if (has("ns_present"))
        row7("Presenting a frame (`SDL_Flip`)", us(r["ns_present"]), has("sdl_irmax_present") ? group(r["sdl_irmax_present"]) : "—",
            has("c12_irmax_present") ? group(r["c12_irmax_present"]) : "—", "—", "none: a hardware flip on the console", "—")
    print ""
    print "| Figure | This machine | Budget | Verdict |"
    print "|---|---|---|---|"
    if (has("startup_start_to_first_frame_ns")) {
        row("Start-up: process start to the first loading-screen frame", ms(r["startup_start_to_first_frame_ns"]) " (median of " r["startup_runs"] ")",
            "—", "—", "—", "—", "—")
        a = r["startup_assets_ns"] + 0
        row("Decoding and converting all " r["startup_assets_loaded"] " assets, in the game's own start-up (wall clock)", ms(a), "—", "—", "—", "< 100 ms",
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
            "—", "—", "—", "≤ 4 MB", h <= heapBudget ? "met" : "**NOT MET** (note " note("The heap peaked at " sprintf("%.2f MB", h / 1048576) "; `ms_print` of the massif file shows the allocation tree.") ")")
    } else {
        row("Memory", "—", "—", "—", "—", "heap < 4 MB", "not measured: " r["skipped_memory"])
    }

    # Pacing is judged against the control, the bare frame wait measured in the same run:
    # what the machine does to a 1 ms sleep is not the game's.
    if (has("pacing_mean_ns") && has("control_mean_ns")) {
        m = r["pacing_mean_ns"] + 0; p = r["pacing_p99_ns"] + 0
        cm = r["control_mean_ns"] + 0; cp = r["control_p99_ns"] + 0
        row("Pacing: mean frame period over " r["pacing_frames"] " menu frames, real clock; the control (the frame wait alone, " r["control_frames"] " times, at the same time)",
            ms2(m) " (shortest " ms2(r["pacing_min_ns"]) "; by the frame clock " r["pacing_ticks_min_ms"] " to " r["pacing_ticks_max_ms"] " ms); control " ms2(cm),
            "—", "—", "—", "at least 33.0 ms, at most 0.5 ms above the control", (m >= 33e6 && m <= cm + 0.5e6) ? "met" : "**NOT MET** (note " note("The mean frame period was " ms2(m) " against the control's " ms2(cm) ".") ")")
        row("Pacing: 99th percentile of the frame period; the control's", ms2(p) " (longest " ms2(r["pacing_max_ns"]) "); control " ms2(cp) " (longest " ms2(r["control_max_ns"]) "); the host took " r["pacing_steal_cores"] " cores meanwhile",
            "—", "—", "—", "at most 1 ms above the control", p <= cp + 1e6 ? "met" : "**NOT MET** (note " note("The 99th percentile was " ms2(p) " against the control's " ms2(cp) ", with " r["busy_pacing"] " cores busy with other work when the run began: the game's frames woke later than a bare sleep loop on the same machine at the same time.") ")")
    } else {
        row("Pacing", "—", "—", "—", "—", "against the control", "not measured: " r["skipped_pacing"] r["skipped_control"])
    }

    if (has("content_ns")) {
        c = r["content_ns"] + 0
        row("Content: `puzzletool build` of all 200 puzzles, one core", sprintf("%.2f s", c / 1e9), "—", "—", "—", "< 20 s",
            c < 20e9 ? "met" : "**NOT MET** (note " note("Building and proving the puzzle set took " sprintf("%.1f s", c / 1e9) ".") ")")
    } else {
        row("Content: `puzzletool build`, one core", "—", "—", "—", "—", "< 20 s", "not measured: " r["skipped_content"])
    }
    # The proofs' budgets (bench/proof_bench.sh); their section follows the tables.
    if (has("proof_build_ir"))
        row("Content: `puzzletool build` of all 200 puzzles, instructions (callgrind)", group(r["proof_build_ir"]), "—", "—", "—",
            "≤ " group(r["proof_build_budget"]) " (a fifth of the 4,568,074,660 before the faster solver)",
            has("missed_proof_build") ? "**NOT MET**" : "met")
    else
        row("Content: `puzzletool build`, instructions", "—", "—", "—", "—", "a fifth of before", "not measured: " r["skipped_proofs"] r["skipped_proof_build"])
    if (has("proof_nine_budget"))
        row("Proof of a 9×9 board of par 40 (bench/proof_boards.txt, board 1), one core", has("missed_proof_nine") ? r["missed_proof_nine"] " s" : proofNine() " s", "—", "—", "—",
            "≤ " r["proof_nine_budget"] " s", has("missed_proof_nine") ? "**NOT MET**" : "met")
    else
        row("Proof of a 9×9 board of par 40", "—", "—", "—", "—", "≤ 60 s", "not measured: " r["skipped_proofs"] r["skipped_proof_boards"])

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

    if (proofs != "") {
        print ""
        while ((getline line < proofs) > 0) print line
        close(proofs)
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
    print "Self cost by object file over all measured frames of each kind. On the compatibility stack SDL2 holds the blitters"
    print "and the SDL 1.2 layer turns each 1.2 call into an SDL2 call; on classic SDL 1.2 the library holds them itself. The"
    print "game's code is everything in the game library (drawing, menus, path walking, text layout)."
    print ""
    print "| Frame | Compatibility stack: SDL2 / SDL 1.2 layer / game / other | Classic SDL 1.2: SDL / game / other | Heaviest game function |"
    print "|---|---|---|---|"
    split("menu editing drawboard flip sweep loading assets present", kinds, " ")
    for (i = 1; i in kinds; ++i) {
        k = kinds[i]
        if (!has("sdl_part_" k "_sdl2")) continue
        printf "| %s | %s / %s / %s / %s | %s / %s / %s | %s |\n", k, pct(r["sdl_part_" k "_sdl2"]), pct(r["sdl_part_" k "_sdl12"]), pct(r["sdl_part_" k "_game"]),
            pct(r["sdl_part_" k "_other"]), pct(r["c12_part_" k "_sdl12"]), pct(r["c12_part_" k "_game"]), pct(r["c12_part_" k "_other"] + r["c12_part_" k "_sdl2"]),
            has("sdl_gametop_" k) ? "`" r["sdl_gametop_" k] "`" : "—"
    }
    print ""
    print "## The loading profile"
    print ""
    print "Loading all assets (the `assets` row), function by function (self cost, callgrind):"
    print ""
    print "| Compatibility stack | Instructions | Classic SDL 1.2 | Instructions |"
    print "|---|---|---|---|"
    for (i = 1; has("sdl_loadtop_" i) || has("c12_loadtop_" i); ++i) {
        split(r["sdl_loadtop_" i], la, " "); split(r["c12_loadtop_" i], lb, " ")
        printf "| `%s` (%s) | %s | `%s` (%s) | %s |\n", la[3], la[2], group(la[1]), lb[3], lb[2], group(lb[1])
    }
    print ""
    print "zlib's library carries no symbols: its two heavy addresses are its inner inflate loop (`inflate_fast`) and the building"
    print "of Huffman tables (`inflate_table`); inflating is the floor of a PNG file. The game's own part (`decodePng565`) is the"
    print "5-6-5 packing, a table look-up per pixel of a palette picture; the memset is SDL clearing each new surface before it is filled."
    if (has("sdl_leadmax_loading"))
        print "\nThe loading screen's first " r["sdl_leadframes_loading"] " frames each load a stage; the heaviest of them (with the decoding) counts " group(r["sdl_leadmax_loading"]) " instructions on the compatibility stack and " group(r["c12_leadmax_loading"]) " on classic SDL 1.2. Loading is budgeted whole (the row above), not per frame."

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
    print "- **Loading at the console's speed** (`src/gfx/png_decode.cpp`, `src/gfx/data_file.cpp`, `tools/common/png_write.cpp`)."
    print "  Measured with callgrind on this machine when the change was made, all assets: 503,000,000 instructions (a zero-filled"
    print "  buffer of 4 MiB per file) → 113,000,000 with each file read into a buffer of its own size (`fstat`) → 19,800,000 on the"
    print "  compatibility stack and 19,450,000 on classic SDL 1.2. The steps: artgen writes palette PNGs (89 of the 90 pictures"
    print "  have at most 256 colours; the pictures 239 → 159 KB), unfiltered, in one IDAT chunk, small ones with fixed Huffman"
    print "  codes; the game inflates a picture in one zlib call (no window, no second checksum: the chunks' CRCs are checked)"
    print "  and packs it straight to the screen's 5-6-5 through a palette table, where SDL_image inflated row by row and SDL's"
    print "  general conversion packed 24-bit pixels; whether a picture has key pixels (and may use run-length keys) is written by"
    print "  artgen in a chunk and checked against the palette, where the game used to search the pixels. Pictures of other kinds"
    print "  still go through SDL_image. The heap peak went 7.3 → about 3 MB."
    print "- **Run-length colour keys on classic SDL 1.2** (`src/gfx/sprite.cpp`). Classic SDL tests every pixel of a keyed blit;"
    print "  with `SDL_RLEACCEL` it copies the opaque runs whole. artgen marks every keyed picture drawn whole for it, and not the two"
    print "  font strips (a glyph is a part of its strip, and SDL walks the strip's runs from its top for each: the menu was 86 %"
    print "  dearer with them). Measured, heaviest frames on classic SDL 1.2: colour change of the whole board 1,039,107 →"
    print "  866,717, menu 957,000 → 642,857. On the compatibility stack the flag changed no count, so it is not asked for there."
    print ""
    print "## How each figure is taken"
    print ""
    print "- **Frames.** Each kind is set up in its heaviest form on the game's own code: the real `initSystem`, the real assets"
    print "  (`loadAssets` on the generated art in the game folder, or fixture images of the real sizes when there is none),"
    print "  19×14 records with medals, the longest path the rules allow (a 266-node serpentine over every cell, the frame ring"
    print "  included, so that its colour change turns the whole board), and for the sweeps every inner row uniform. A main-loop frame is the canvas copy"
    print "  plus one call of `menuStep` or `playStep`, without `endFrame`. The animations and the loading screen end their own"
    print "  frames: the whole sequence is run and cut into frames at every frame end (`shellSeam.atFrameEnd`); the executables"
    print "  are linked with `--wrap=SDL_Flip`, so the time of each flip is subtracted and the flip is left out of callgrind's count."
    print "  Time is the median of 5 Google Benchmark repetitions (for sequences: the mean frame of 12 runs, and the heaviest frame)."
    print "  Instructions are callgrind's, one dump per frame: the mean over the frames and the heaviest frame; the budget applies to"
    print "  every frame, so the heaviest decides. Every callgrind run is made twice: on the build's own library, and with"
    print "  `LD_LIBRARY_PATH` naming the classic SDL 1.2 unpacked from Debian's `libsdl1.2debian` into `" R "/classic-sdl`."
    print "- **Loading.** `frame_count assets`: every file of the asset catalogue through `loadImage` or `loadSound`, as"
    print "  `loadAssets` reads them but without the loading screen's frames, under callgrind on both libraries."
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
    print "  33 ms by the steady clock while the ticks always show at least 33. `process_probe sleep-control`, run just before"
    print "  it, is the control: the same 1 ms sleeps until 33 ticks have passed, with no game around them; the game's figures are"
    print "  judged against it, so that a busy machine does not read as the game's miss."
    print "- **Time limits.** Every probe runs under a time limit (`timeout` in `bench/run.sh`, and an alarm inside `process_probe`);"
    print "  one that outlives it is killed, named on the terminal, and `make bench` fails after writing this file."
    print "- **Browser.** `bench/web_bench.py` in headless Chromium, on the site and runner of `make web`. Frame work: the"
    print "  browser build of the replay runner's game (`delvaron-bench`, no frame waits) plays a script over a file whose 70"
    print "  offered records are 19×14 and solved: the standing menu, a 200-node serpentine drawn (its last 40 frames), its commit"
    print "  and the colour change and row sweeps that follow; each frame is timed from one frame end to the next (the screen's"
    print "  copy to its canvas included), and the heaviest frame of each kind is the median of 5 runs. First frame: five fresh"
    print "  loads of the page with the cache off, from navigation to the end of frame 1 (`performance.now()`). Pacing: 300 menu"
    print "  frames of the real page, from frame end to frame end. Transfer: every file of the site, gzip -9."
    print "- **Content.** `taskset -c 0 puzzletool build content/puzzles.txt OUT`, wall time."
    print "- **Proofs.** `bench/proof_bench.sh`: `puzzletool build` under callgrind (its total), `proof_cost content/puzzles.txt`"
    print "  under callgrind with one dump per proof, and `proof_cost bench/proof_boards.txt` on one core, timed; a proof of the"
    print "  wrong par, a missed budget or a time-out fails `make bench`."
    print ""
    print "## Reproducing a figure"
    print ""
    print "From the top of the tree, after `make bench` (or `cmake -S . -B " R " -DCMAKE_BUILD_TYPE=Release && cmake --build " R "`),"
    print "with `SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy` set (and `LD_LIBRARY_PATH=` the folder of `" R "/classic-sdl`'s `libSDL-1.2.so.0` for classic SDL):"
    print ""
    print "| Figure | Command |"
    print "|---|---|"
    print "| time of a frame kind (menu, editing, drawboard, flip, sweep, loading, assets) or of presenting (present) | `" R "/bench/frame_bench --benchmark_filter=KIND --benchmark_repetitions=5` |"
    print "| instructions of a frame kind, or of presenting (present) | `valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no " R "/bench/frame_count KIND`: one file per frame, `callgrind.out.PID.N`; `awk -f bench/callgrind_self.awk FILE \\| sort -rn \\| head` lists its functions |"
    print "| start-up, decoding, loading screen | `" R "/bench/process_probe startup` |"
    print "| pacing, and its control | `" R "/bench/process_probe pacing`, `" R "/bench/process_probe sleep-control` |"
    print "| peak resident size | `" R "/bench/process_probe memory` |"
    print "| heap | `valgrind --tool=massif " R "/bench/process_probe memory`, then `ms_print massif.out.PID` |"
    print "| content | `taskset -c 0 " R "/tools/puzzletool/puzzletool build content/puzzles.txt /tmp/puzzles.dat` |"
    print "| each proof's instructions | `valgrind --tool=callgrind --collect-atstart=no " R "/bench/proof_cost content/puzzles.txt`: one file per proof |"
    print "| the larger boards | `taskset -c 0 " R "/bench/proof_cost bench/proof_boards.txt` |"
    print "| the browser's figures | `make web && python3 bench/web_bench.py build build-web` |"
}
