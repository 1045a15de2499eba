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

function times(ir, floor) { return floor > 0 ? sprintf("%.2f×", ir / floor) : "no floor" }
function mib(bytes) { return sprintf("%.2f MiB", bytes / 1048576) }
function mibk(kb) { return sprintf("%.1f MiB", kb / 1024) }

# An x86-64 cell of a frame kind on one library (p = sdl or c12): the heaviest
# frame and its ratio to one screen copy; a sequence's mean before it.
function x86Cell(p, kind, seq,    ir) {
    if (!has(p "_irmax_" kind)) return "not measured: " (has("skipped_" p "_" kind) ? r["skipped_" p "_" kind] : "no callgrind figure")
    ir = r[p "_irmax_" kind]
    return (seq ? group(r[p "_ir_" kind]) " mean; " : "") group(ir) " (" times(ir, r["floor_copy"]) ")"
}
function armCell(kind, seq,    ir) {
    if (!has("arm_irmax_" kind)) return "not measured: " (has("arm_skipped_" kind) ? r["arm_skipped_" kind] : r["skipped_arm"])
    ir = r["arm_irmax_" kind]
    return (seq ? group(r["arm_ir_" kind]) " mean; " : "") group(ir) " (" share(ir) " of a frame)"
}

# One row per kind of frame: the x86-64 counts on both libraries against one
# screen copy, the ARMv4T count against the console's frame, the time here.
function frameRow(kind, title,    t, seq, over, missing, k, verdict) {
    seq = kind == "flip" || kind == "sweep" || kind == "loading" || kind == "scroll"
    t = has("ns_" kind) ? us(r["ns_" kind]) : "not timed"
    if (seq && has("nsmax_" kind)) t = t " mean, " us(r["nsmax_" kind]) " heaviest"
    over = 0; missing = !has("floor_copy") || !has("arm_irmax_" kind)
    for (k = 1; k <= 2; ++k) {
        if (!has(libs[k] "_irmax_" kind)) missing = 1
        else if (has("floor_copy") && r[libs[k] "_irmax_" kind] + 0 > frameRatio * r["floor_copy"]) over = 1
    }
    if (has("arm_irmax_" kind) && r["arm_irmax_" kind] + 0 > armFrameBudget) over = 1
    verdict = over ? "**OVER** (note " note(overNote(kind, title)) ")" : missing ? "**NOT MEASURED**" : "met"
    row7(title, x86Cell("sdl", kind, seq), x86Cell("c12", kind, seq), armCell(kind, seq), t,
        "≤ " frameRatio "× one copy on both; ≤ " group(armFrameBudget) " ARMv4T", verdict)
}

function overNote(kind, title,    text) {
    text = "**" title "**: the heaviest frame counts " group(r["sdl_irmax_" kind]) " instructions on the compatibility stack and " \
        group(r["c12_irmax_" kind]) " on classic SDL 1.2 (x86-64; one copy " group(r["floor_copy"]) "), " group(r["arm_irmax_" kind]) " on the console's CPU; on the compatibility stack " pct(r["sdl_part_" kind "_sdl2"]) " are in SDL2, " \
        pct(r["sdl_part_" kind "_sdl12"]) " in the SDL 1.2 layer and " pct(r["sdl_part_" kind "_game"]) " in the game's code."
    return text
}

# A row of the process figures: the compatibility stack's and classic SDL 1.2's.
function libRow(title, a, b, budget, verdict) { printf "| %s | %s | %s | %s | %s |\n", title, a, b, budget, verdict }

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
    print "The console is a 200 MHz ARM920T (ARMv4T, no SIMD) with 33 ms frames, about " group(console) " cycles a frame. Each row"
    print "names where it was measured. Instruction counts come twice: on this machine (x86-64, callgrind, the Release build"
    print "at -O3, which the compiler vectorises) on both SDL 1.2 libraries, the compatibility stack the desktop build links"
    print "(sdl12-compat over SDL2) and classic SDL 1.2, the console's own library family; and on the console's instruction set:"
    print "the console build itself (" r["arm_cxx"] ", " r["arm_build"] ", classic SDL 1.2 and musl, static) under"
    print "`qemu-arm -cpu ti925t` (" r["arm_qemu"] "), counted by the instruction counter of Debian's qemu source. The floors"
    print "are measured in the same run by bare programs (`bench/floors.cpp`): nothing of the game or SDL around the work."
    print ""
    printf "Machine: %s, %s cores; %s, Linux %s; %s; SDL %s (sdl12-compat) on SDL2 %s, and classic SDL 1.2 from Debian's libsdl1.2debian %s (unpacked into the build tree); dummy video and audio drivers, the screen at scale 1.\n", cpu, cores, os, kernel, cxx, sdl, sdl2, r["classic_version"]
    printf "Tree measured: commit %s on branch %s. Images: %s. Cores busy with other work just before the timed runs: %s (frames), %s and %s (start-up), %s and %s (pacing).\n", commit, branch, art, r["busy_frames"], r["busy_startup"], r["busy_c12startup"], r["busy_pacing"], r["busy_c12pacing"]
    print ""
    print "## The floors"
    print ""
    print "| Floor | x86-64 instructions (callgrind) | ARMv4T instructions (qemu) |"
    print "|---|---|---|"
    split("copy fill inflate pack", fl, " ")
    ft["copy"] = "One copy of the 320×240 screen of 16-bit pixels (`memcpy`)"
    ft["fill"] = "One fill of that screen with one colour"
    ft["inflate"] = "Inflating every picture's IDAT data alone (one zlib call each, as the game does)"
    ft["pack"] = "Inflating, then packing to 5-6-5 through a palette, a pixel at a time"
    for (i = 1; i <= 4; ++i)
        printf "| %s | %s | %s |\n", ft[fl[i]], has("floor_" fl[i]) ? group(r["floor_" fl[i]]) : "not measured", has("arm_irmax_floor_" fl[i]) ? group(r["arm_irmax_floor_" fl[i]]) : "not measured"
    print ""
    print "## Frames and loading"
    print ""
    print "Every frame kind in its heaviest form; the heaviest frame decides (a sequence's mean is given before it)."
    print ""
    print "| Figure | x86-64, compatibility stack (× one copy) | x86-64, classic SDL 1.2 (× one copy) | ARMv4T, console build (share of a 33 ms frame) | Time here, compatibility stack | Budget | Verdict |"
    print "|---|---|---|---|---|---|---|"

    frameRow("menu", "Menu frame, the carousel standing: 11 blocks, the panels in view with their 19×14 previews, medals, texts, help line")
    frameRow("scroll", "Menu frames of the carousel moving one puzzle on: everything moves")
    frameRow("editing", "Editing frame, the longest path: 266 nodes over every cell of a 19×14 board")
    frameRow("drawboard", "`drawBoard` of a 19×14 board")
    frameRow("flip", "Colour-change frames, the 266-node path: the whole board changes")
    frameRow("sweep", "Row-sweep frames, all 12 inner rows of a 19×14 board swept")
    frameRow("loading", "Loading screen frames (\"PRESS START\")")

    # Loading: every loader once, without the loading screen's frames.
    over = 0; missing = !has("floor_inflate") || !has("arm_irmax_assets")
    for (k = 1; k <= 2; ++k) {
        if (!has(libs[k] "_irmax_assets")) missing = 1
        else if (has("floor_inflate") && r[libs[k] "_irmax_assets"] + 0 > loadingRatio * r["floor_inflate"]) over = 1
    }
    if (has("arm_irmax_assets") && r["arm_irmax_assets"] + 0 > armLoadingBudget) over = 1
    loadA = has("sdl_irmax_assets") ? group(r["sdl_irmax_assets"]) " (" times(r["sdl_irmax_assets"], r["floor_inflate"]) " inflating)" : "not measured"
    loadB = has("c12_irmax_assets") ? group(r["c12_irmax_assets"]) " (" times(r["c12_irmax_assets"], r["floor_inflate"]) " inflating)" : "not measured"
    loadC = has("arm_irmax_assets") ? group(r["arm_irmax_assets"]) " (" times(r["arm_irmax_assets"], r["arm_irmax_floor_inflate"]) " inflating there)" : "not measured"
    row7("Loading all " (has("startup_assets_loaded") ? r["startup_assets_loaded"] : "93") " assets (every `loadImage` and `loadSound`)", loadA, loadB, loadC,
        has("ns_assets") ? ms(r["ns_assets"]) : "not timed", "≤ " loadingRatio "× inflating on both; ≤ " group(armLoadingBudget) " ARMv4T (about 0.1 s)",
        over ? "**OVER** (note " note("Loading counts " group(r["sdl_irmax_assets"]) " and " group(r["c12_irmax_assets"]) " instructions on x86-64 against " group(r["floor_inflate"]) " for inflating alone, and " group(r["arm_irmax_assets"]) " on the console's CPU; its profile is below.") ")" : missing ? "**NOT MEASURED**" : "met")

    if (has("ns_present"))
        row7("Presenting a frame on the desktop (`SDL_Flip`)", has("sdl_irmax_present") ? group(r["sdl_irmax_present"]) : "—",
            has("c12_irmax_present") ? group(r["c12_irmax_present"]) : "—", has("arm_irmax_present") ? group(r["arm_irmax_present"]) " (dummy driver)" : "—", us(r["ns_present"]),
            "none: a hardware page flip on the console", "measured")
    print ""
    print "## The game's process"
    print ""
    print "| Figure | Compatibility stack | Classic SDL 1.2 | Budget | Verdict |"
    print "|---|---|---|---|---|"
    for (k = 1; k <= 2; ++k) {
        P = k == 1 ? "" : "c12"
        ok = has(P "startup_start_to_first_frame_ns")
        su[k] = ok ? ms(r[P "startup_start_to_first_frame_ns"]) " (median of " r[P "startup_runs"] ")" : "not measured: " r["skipped_" P "startup"]
        a = r[P "startup_assets_ns"] + 0
        de[k] = ok ? ms(a) : "—"
        deOk[k] = ok && a < 100e6 && r[P "startup_assets_loaded"] == 93
        f = r[P "startup_loading_frames"] + 0; L = r[P "startup_loading_longest_frame_ns"] + 0; hs = r[P "startup_loading_heaviest_stage_ns"] + 0
        ls[k] = ok ? f " frames, " ms(r[P "startup_loading_ns"]) "; stage " r[P "startup_loading_heaviest_stage"] " loads in " ms(hs) " (longest frame " ms2(L) ")" : "—"
        lsOk[k] = ok && f == 10 && hs < 33e6
        okm = has(P "memory_peak_rss_kb")
        rs[k] = okm ? mibk(r[P "memory_peak_rss_kb"]) : "not measured: " r["skipped_" P "memory"]
        h = r[P "heap_peak"] + 0
        hp[k] = okm ? mib(h) " (" mib(r[P "heap_useful"]) " asked for)" : "—"
        hpOk[k] = okm && h > 0 && h <= heapBudget
        okp = has(P "pacing_mean_ns") && has(P "control_mean_ns")
        m = r[P "pacing_mean_ns"] + 0; p = r[P "pacing_p99_ns"] + 0; cm = r[P "control_mean_ns"] + 0; cp = r[P "control_p99_ns"] + 0
        pm[k] = okp ? ms2(m) " (shortest " ms2(r[P "pacing_min_ns"]) "; by the frame clock " r[P "pacing_ticks_min_ms"] " to " r[P "pacing_ticks_max_ms"] " ms); control " ms2(cm) : "not measured: " r["skipped_" P "pacing"] r["skipped_" P "control"]
        pmOk[k] = okp && m >= 33e6 && m <= cm + 0.5e6
        pp[k] = okp ? ms2(p) " (longest " ms2(r[P "pacing_max_ns"]) "); control " ms2(cp) " (longest " ms2(r[P "control_max_ns"]) "); the host took " r[P "pacing_steal_cores"] " cores" : "—"
        ppOk[k] = okp && p <= cp + 1e6
        oks = has(P "save_median_ns")
        sv[k] = oks ? ms2(r[P "save_median_ns"]) " median, " ms2(r[P "save_max_ns"]) " longest of " r[P "save_saves"] : "not measured: " r["skipped_" P "save"]
    }
    libRow("Start-up: process start to the first loading-screen frame", su[1], su[2], "—", "—")
    libRow("Decoding and converting all 93 assets, in the game's own start-up (wall clock)", de[1], de[2], "< 100 ms", (deOk[1] && deOk[2]) ? "met" : "**NOT MET**")
    libRow("Loading screen: frames until \"PRESS START\", their length; the heaviest stage", ls[1], ls[2], "10 paced frames: every stage loads within its 33 ms", (lsOk[1] && lsOk[2]) ? "met" : "**NOT MET**")
    libRow("Peak resident size after loading, a puzzle played and left", rs[1], rs[2], "the console has 64 MiB", "measured")
    libRow("Heap, peak (massif: every malloc of the process)", hp[1], hp[2], "≤ " mib(heapBudget), (hpOk[1] && hpOk[2]) ? "met" : "**NOT MET**")
    libRow("Pacing: mean frame period over 300 menu frames, real clock; the control (the frame wait alone, at the same time)", pm[1], pm[2], "at least 33.0 ms, at most 0.5 ms above the control", (pmOk[1] && pmOk[2]) ? "met" : "**NOT MET**")
    libRow("Pacing: 99th percentile of the frame period; the control's", pp[1], pp[2], "at most 1 ms above the control", (ppOk[1] && ppOk[2]) ? "met" : "**NOT MET**")
    libRow("The save frame: the whole progress file written, then `sync()`, which the game waits for (this machine's disk)", sv[1], sv[2], "none: as written, the game blocks on it", "measured")
    print ""
    print "| Figure | Measured on | This machine | Budget | Verdict |"
    print "|---|---|---|---|---|"
    if (has("content_ns")) {
        c = r["content_ns"] + 0
        libRow("Content: `puzzletool build` of all 200 puzzles, one core", "the host build", sprintf("%.2f s", c / 1e9), "< 20 s",
            c < 20e9 ? "met" : "**NOT MET**")
    } else {
        libRow("Content: `puzzletool build`, one core", "the host build", "not measured: " r["skipped_content"], "< 20 s", "**NOT MEASURED**")
    }
    # The proofs' budgets (bench/proof_bench.sh); their section follows the tables.
    if (has("proof_build_ir"))
        libRow("Content: `puzzletool build` of all 200 puzzles, instructions (callgrind)", "the host build", group(r["proof_build_ir"]),
            "≤ " group(r["proof_build_budget"]) " (a fifth of the 4,568,074,660 before the faster solver)",
            has("missed_proof_build") ? "**NOT MET**" : "met")
    else
        libRow("Content: `puzzletool build`, instructions", "the host build", "not measured: " r["skipped_proofs"] r["skipped_proof_build"], "a fifth of before", "**NOT MEASURED**")
    if (has("proof_nine_budget"))
        libRow("Proof of a 9×9 board of par 40 (bench/proof_boards.txt, board 1), one core", "the host build", has("missed_proof_nine") ? r["missed_proof_nine"] " s" : proofNine() " s",
            "≤ " r["proof_nine_budget"] " s", has("missed_proof_nine") ? "**NOT MET**" : "met")
    else
        libRow("Proof of a 9×9 board of par 40", "the host build", "not measured: " r["skipped_proofs"] r["skipped_proof_boards"], "≤ 60 s", "**NOT MEASURED**")

    web = "the browser build (emscripten's SDL) in headless Chromium"
    if (has("web_menu_max_ms")) {
        wm = 0
        split("menu editing flip_sweep", wk, " ")
        for (i = 1; i <= 3; ++i) if (r["web_" wk[i] "_max_ms"] + 0 > wm) wm = r["web_" wk[i] "_max_ms"] + 0
        libRow("Browser (Chromium): heaviest frame's own work, menu over 19×14 previews", web, r["web_menu_max_ms"] " ms (mean " r["web_menu_mean_ms"] " ms)", "≤ 4 ms", r["web_menu_max_ms"] + 0 <= 4 ? "met" : "**NOT MET**")
        libRow("Browser (Chromium): heaviest frame's own work, editing a 200-node path on 19×14", web, r["web_editing_max_ms"] " ms (mean " r["web_editing_mean_ms"] " ms)", "≤ 4 ms", r["web_editing_max_ms"] + 0 <= 4 ? "met" : "**NOT MET**")
        libRow("Browser (Chromium): heaviest frame's own work, colour change and row sweep on 19×14", web, r["web_flip_sweep_max_ms"] " ms (mean " r["web_flip_sweep_mean_ms"] " ms)", "≤ 4 ms", r["web_flip_sweep_max_ms"] + 0 <= 4 ? "met" : "**NOT MET**")
        libRow("Browser: first frame after navigation, local server, no cache (median of 5)", web, r["web_first_frame_ms"] " ms", "≤ 1500 ms", r["web_first_frame_ms"] + 0 <= 1500 ? "met" : "**NOT MET**")
        libRow("Browser: pacing over " r["web_pacing_frames"] " menu frames, the page's clock", web, "mean " r["web_pacing_mean_ms"] " ms, 99th percentile " r["web_pacing_p99_ms"] " ms (longest " r["web_pacing_max_ms"] " ms)", "mean 33.0 – 34.0 ms", (r["web_pacing_mean_ms"] + 0 >= 33 && r["web_pacing_mean_ms"] + 0 <= 34) ? "met" : "**NOT MET**")
        libRow("Browser: the whole site's transfer, gzip", web, sprintf("%.0f KiB (%.0f KiB uncompressed)", r["web_transfer_gzip_bytes"] / 1024, r["web_transfer_bytes"] / 1024), "≤ 600 KiB", r["web_transfer_gzip_bytes"] + 0 <= 600 * 1024 ? "met" : "**NOT MET**")
        # The page at rest (web_bench.py's idle_cpu): the whole browser's CPU beside a static page's.
        if (has("web_idle_menu_cpu_percent"))
            libRow("Browser: CPU at rest, a core's percent over 10 s (static page " r["web_idle_static_page_cpu_percent"] " %)", web, "idle menu " r["web_idle_menu_cpu_percent"] " %, pause dialog " r["web_idle_pause_cpu_percent"] " %", "near a static page's", "measured")
    } else {
        libRow("Browser build", "the browser build", "not measured: " r["skipped_web"], "frames ≤ 4 ms, first frame ≤ 1.5 s, ≤ 600 KiB", "**NOT MEASURED**")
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
    split("menu scroll editing drawboard flip sweep loading assets present", kinds, " ")
    for (i = 1; i in kinds; ++i) {
        k = kinds[i]
        if (!has("sdl_part_" k "_game")) continue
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
    print "of Huffman tables (`inflate_table`); inflating is the floor of a PNG file. Every chunk's CRC is checked as before, by"
    print "the game's own CRC-32 (eight bytes a step, in `decodePng565`; zlib's `crc32_z` took a quarter more). The game's own part is the 5-6-5 packing (`packRowByPairs`: two pixels a look-up in a table of colour pairs,"
    print "about 2 instructions a pixel; `packRowByPixels` for small pictures of many colours; `packRgbRow` for the one RGB picture,"
    print "the splash), the palette check, and `findByteRuns` (`findPixelRuns` for a picture of another kind), the opaque runs every keyed picture is drawn by afterwards."
    if (has("sdl_leadmax_loading"))
        print "\nThe loading screen's first " r["sdl_leadframes_loading"] " frames each load a stage; the heaviest of them (with the decoding) counts " group(r["sdl_leadmax_loading"]) " instructions on the compatibility stack, " group(r["c12_leadmax_loading"]) " on classic SDL 1.2 and " group(r["arm_leadmax_loading"]) " on the console's CPU. Loading is budgeted whole (the row above), not per frame."
    print ""
    print "## Instructions and cycles on the ARM920T"
    print ""
    print "The ARMv4T counts are instructions, not cycles; how far apart the two are is reasoned here, not measured (qemu models no"
    print "timing). The ARM920T issues one instruction a cycle at best, with no SIMD: what x86-64 does sixteen bytes at a time is"
    print "a word at a time there, and the counts above already hold that. Beyond one a cycle: a load's result is ready a cycle"
    print "late, so a load used by the next instruction stalls one cycle (the look-up loops of the packing do that once a pair);"
    print "a taken branch refills the pipeline (3 cycles), which short loops pay once an iteration; LDM/STM move a word a cycle"
    print "after the first, which is how memcpy copies; MUL takes 2 to 5 cycles by the size of its operand (the game's frames"
    print "multiply almost nothing). The caches are 16 KiB for code and 16 KiB for data, 64-way, 32-byte lines: the frame's code fits,"
    print "but the canvas and the screen are 150 KiB each, so every copy of the screen streams both through the data cache and"
    print "pays a line fill from SDRAM every 32 bytes (some tens of cycles each, on a bus slower than the core), and writes drain"
    print "through a write buffer. So a frame's cycles are its instructions times a factor of about 1.3 to 2, most of the excess in"
    print "the screen copies: the " group(armFrameBudget) " instructions of a frame's budget are then 1.3 to 2 million cycles,"
    print "7 to 10 ms of the 33 ms frame at 200 MHz, and loading's count a little over 0.1 s to about 0.2 s. On x86-64 callgrind counts"
    print "`rep movsb` (glibc's copy of large blocks, the copy floor) once a byte, where the game's row-by-row copies are vector"
    print "moves: the x86-64 ratios to one copy flatter the frames, and the ARMv4T counts (musl's copy: 8 words a load and store"
    print "multiple) are the honest ones for the console."
    print ""
    print "## What was changed in the game for these figures"
    print ""
    print "- **Drawing by opaque runs** (`src/gfx/pixel_runs.cpp`, `src/gfx/sprite.cpp`). Every picture the game decodes is in memory in"
    print "  the screen's 16-bit format and never changes afterwards (the canvas only has keyed or opaque pictures drawn onto it, so"
    print "  it stays opaque); `loadImage` lists once, row by row, the runs of its pixels that are not the key, and every blit"
    print "  copies the runs inside the clipped part (SDL_UpperBlit's clipping, the target's clip rectangle included). That leaves"
    print "  exactly the pixels SDL's keyed blit leaves, without its per-pixel test and without SDL's per-blit set-up (on the"
    print "  compatibility stack paid twice: the 1.2 layer, then SDL2); a glyph of a font strip starts from an index of the runs by"
    print "  blocks of 16 columns. On ARMv4T, which has no unaligned access, runs are copied two pixels a word where source and"
    print "  target fall alike on words. The drawing order is the written game's; the frames of a whole replayed game (11,056"
    print "  of them, one screenshot each) are byte for byte the same before and after. Heaviest frames before → after (x86-64,"
    print "  compatibility stack / classic SDL 1.2): menu 917,759 / 642,862 → about 407,000 on both; editing 744,036 / 333,127 →"
    print "  271,000; colour change 608,075 / 866,723 → 388,000; row sweep 400,898 / 649,464 → 258,000. Pictures SDL keeps in"
    print "  video memory (SDL_image's, on a console whose SDL offers it) still go to SDL, with the plain twins and run-length keys below."
    print "- **Loading without zero-fill, packing two pixels a store** (`src/gfx/png_decode.cpp`). `decodePng565` is now its named"
    print "  steps: header, chunks (every CRC checked), inflate, unfilter, palette check, packing, key check. The pixels go into a"
    print "  buffer of the game's own (kept by the image table), which a surface is made over, where SDL zeroed each surface it"
    print "  made before the packing wrote it whole. The packing writes two pixels a 32-bit store; a large picture of few colours"
    print "  (a backdrop: 76,800 pixels, 21 colours) looks both up at once in a table of every pair of its colours, indexed by the"
    print "  two bytes. The palette check takes the greatest byte sixteen at a time where there is a vector unit and a machine"
    print "  word at a time elsewhere. A keyed palette picture's runs are found in its bytes, a machine word of them a step; chunk"
    print "  CRCs are the game's own (slicing by 8), the catalogue's sizes are found by a binary search. All assets, x86-64:"
    print "  19,808,659 → " (has("sdl_irmax_assets") ? group(r["sdl_irmax_assets"]) : "?") " instructions on the compatibility stack."
    print "- **Opaque pictures are blitted as plain copies** (an earlier round; since the runs, only for pictures SDL blits; `src/gfx/sprite.cpp`). SDL's keyed blit tests every pixel against"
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
    print "- **Run-length colour keys on classic SDL 1.2** (an earlier round; since the runs, only for pictures SDL blits; `src/gfx/sprite.cpp`). Classic SDL tests every pixel of a keyed blit;"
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
    print "  included, so that its colour change turns the whole board), for the sweeps every inner row uniform, and for the menu"
    print "  the carousel standing on puzzle 6 (every block in use) and moving from it to puzzle 7. A main-loop frame is the canvas copy"
    print "  plus one call of `menuStep` or `playStep`, without `endFrame`. The animations and the loading screen end their own"
    print "  frames: the whole sequence is run and cut into frames at every frame end (`shellSeam.atFrameEnd`); the executables"
    print "  are linked with `--wrap=SDL_Flip`, so the time of each flip is subtracted and the flip is left out of callgrind's count."
    print "  Time is the median of 5 Google Benchmark repetitions (for sequences: the mean frame of 12 runs, and the heaviest frame)."
    print "  Instructions are callgrind's, one dump per frame: the mean over the frames and the heaviest frame; the budget applies to"
    print "  every frame, so the heaviest decides. Every callgrind run is made twice: on the build's own library, and with"
    print "  `LD_LIBRARY_PATH` naming the classic SDL 1.2 unpacked from Debian's `libsdl1.2debian` into `" R "/classic-sdl`."
    print "- **Loading.** `frame_count assets`: every file of the asset catalogue through `loadImage` or `loadSound`, as"
    print "  `loadAssets` reads them but without the loading screen's frames, under callgrind on both libraries."
    print "- **The console's CPU.** `make bench` builds the console tree (`make console`) with `frame_count` and `floors`, whose"
    print "  callgrind requests there become marks (`bench/qemu`: one `orr r10, r10, r10`, which changes nothing, and the request's"
    print "  letter written to a file). `bench/qemu_plugin.sh` builds qemu's instruction counter (`tests/plugin/insn.c` of Debian's"
    print "  qemu source package, the version the installed qemu-user was built from) once into ~/.cache; `bench/arm_count.sh` runs"
    print "  each kind under `qemu-arm -cpu ti925t` with the counter watching for the mark, and sums the counts between marks as"
    print "  callgrind would: while collection is on, from one dump to the next. Only the main thread counts."
    print "- **Floors.** `floors copy|fill|inflate|pack DATA`: the bare work, counted like a frame, on both instruction sets."
    print "- **The save frame.** `process_probe save` writes the progress file ten times into the probe's own game folder, each"
    print "  `saveCollection` (the whole file, then `sync()`) timed alone; the time is this machine's disk, not the console's SD card."
    print "- **Presenting.** `SDL_Flip` of the screen alone, on the desktop. On the dummy driver of the compatibility stack it is a"
    print "  copy of the 16-bit screen into SDL2's window surface; on the console it is a hardware page flip, so it has no budget here."
    print "- **Start-up, pacing, memory, the save frame** are taken twice too: with the build's own library, and with"
    print "  `LD_LIBRARY_PATH` naming classic SDL 1.2."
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
    print "| a floor | `valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no " R "/bench/floors KIND " R "/game/data` |"
    print "| the save frame | `" R "/bench/process_probe save FOLDER` (a copy of a game folder) |"
    print "| ARMv4T instructions of a kind or a floor | `make console`, then from `build-console/build/game`: `sh bench/arm_count.sh $(sh bench/qemu_plugin.sh ~/.cache/delvaron-qemu-plugin) /tmp/arm KIND ../bench/frame_count KIND` |"
}
