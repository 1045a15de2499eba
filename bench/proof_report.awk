# The section of docs/PERFORMANCE.md on the par proofs, from bench/proof_bench.sh's
# results: proof_set NUMBER PAR NODES INSTRUCTIONS (each puzzle of the set) and
# proof_board NUMBER INNER PAR NODES SECONDS (the larger boards).

function group(n,    s) {   # 1234567 -> 1,234,567
    n = sprintf("%.0f", n); s = ""
    while (length(n) > 3) { s = "," substr(n, length(n) - 2) s; n = substr(n, 1, length(n) - 3) }
    return n s
}
function bar(v,    n, s) {  # a mark per factor of 10^(1/5) above 10,000
    n = v > 1e4 ? int(5 * log(v / 1e4) / log(10) + 0.5) : 0
    s = ""; while (n-- > 0) s = s "█"
    return s == "" ? "·" : s
}
# Least squares of log(y) over x: the factor y grows by per step of x.
function growth(xs, ys, n,    i, mx, my, sxy, sxx) {
    if (n < 2) return 0
    mx = my = 0
    for (i = 1; i <= n; ++i) { mx += xs[i]; my += log(ys[i]) }
    mx /= n; my /= n; sxy = sxx = 0
    for (i = 1; i <= n; ++i) { sxy += (xs[i] - mx) * (log(ys[i]) - my); sxx += (xs[i] - mx) ^ 2 }
    return sxx > 0 ? exp(sxy / sxx) : 0
}

$1 == "proof_set" && $5 != "" {
    par = $3 + 0; ir = $5 + 0; nodes = $4 + 0
    count[par]++; total += ir; puzzles++
    list[par, count[par]] = ir
    if (ir > most[par]) most[par] = ir
    if (nodes > mostNodes[par]) mostNodes[par] = nodes
    if (par > topPar) topPar = par
}
$1 == "proof_board" { boards++; bn[boards] = $2; bi[boards] = $3; bp[boards] = $4; bnodes[boards] = $5; bs[boards] = $6 }
$1 == "proof_build_ir" { buildIr = $2 }

END {
    print "## What a par proof costs"
    print ""
    print "The exact solver proves every par of the set in `puzzletool build` (tools/puzzletool/solver.cpp says how). Each"
    print "proof of content/puzzles.txt alone, by its par (callgrind: `proof_cost`, one dump per proof; a mark is a factor"
    print "of 10^(1/5), about 1.6, of the most instructions above 10,000):"
    print ""
    print "| Par | Puzzles | Instructions, median | Instructions, most | Search nodes, most | Most, on a log scale |"
    print "|---|---|---|---|---|---|"
    n = 0
    for (p = 1; p <= topPar; ++p) {
        if (!(p in count)) continue
        # median by a small sort
        m = count[p]
        for (i = 1; i <= m; ++i) v[i] = list[p, i]
        for (i = 2; i <= m; ++i) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; --j) v[j + 1] = v[j]; v[j + 1] = x }
        med = m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
        printf "| %d | %d | %s | %s | %s | %s |\n", p, m, group(med), group(most[p]), group(mostNodes[p]), bar(most[p])
        if (p >= 10) { ++n; gx[n] = p; gy[n] = most[p] }
    }
    print ""
    printf "All %d proofs: %s instructions", puzzles, group(total)
    if (buildIr != "") printf " (the whole `puzzletool build`, with the set's rules measured: %s)", group(buildIr)
    print "."
    g = growth(gx, gy, n)
    if (g > 0)
        printf "The hardest proof of each par from 10 up grows by about %.2f× per step of par (least squares over %d pars).\n", g, n
    if (boards) {
        print ""
        print "Larger boards (bench/proof_boards.txt, random colourings found with `proof_cost --find`, the hardest of"
        print "each par among them), one core, wall time:"
        print ""
        print "| Board | Inner | Par | Search nodes | Time |"
        print "|---|---|---|---|---|"
        same = 0
        for (i = 1; i <= boards; ++i) {
            printf "| %d | %s | %d | %s | %.3f s |\n", bn[i], bi[i], bp[i], group(bnodes[i]), bs[i]
            if (bi[i] == bi[1]) { ++same; hx[same] = bp[i]; hy[same] = bnodes[i] > 0 ? bnodes[i] : 1 }
        }
        h = growth(hx, hy, same)
        if (h > 0)
            printf "\nOn the %s boards the nodes grow by about %.2f× per step of par (least squares).\n", bi[1], h
    }
    print ""
    print "Before this solver (the one of commit c5435f1, measured the same way when it was replaced): `puzzletool build`"
    print "took 4,568,074,660 instructions on the set of the day the budget was set and 4,434,391,395 on the next one; the"
    print "hardest proof of each par grew by about 1.26× per step by the same fit (the four 6x5 boards of par 28 to 31 took"
    print "240 to 405 million each); the larger boards above took 0.04, 0.36, 2.6, 26, 19, 43, 91, 436 and 295 s."
}
