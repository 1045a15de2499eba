# Self cost (Ir) of every function in callgrind dump files, one "Ir<TAB>object<TAB>function"
# line each, summed over all the files given. callgrind_annotate is not used: a dump taken
# inside a frame holds calls still in progress ("calls=0"), whose inclusive cost it would
# count as the caller's own.

function named(text, table,    id, rest) {
    if (match(text, /^\([0-9]+\)/)) {
        id = substr(text, 2, RLENGTH - 2)
        rest = substr(text, RLENGTH + 2)
        if (rest != "") table[id] = rest
        return table[id]
    }
    return text
}

FNR == 1   { ob = ""; fn = ""; skip = 0 }
/^ob=/     { ob = named(substr($0, 4), objects); next }
/^fn=/     { fn = named(substr($0, 4), functions); next }
/^cob=/    { named(substr($0, 5), objects); next }
/^cfn=/    { named(substr($0, 5), functions); next }
/^calls=/  { skip = 1; next }   # the next cost line is the call's inclusive cost
/^[0-9+*-]/ {
    if (skip) { skip = 0; next }
    cost[ob "\t" fn] += $2
    next
}

END { for (k in cost) if (cost[k] > 0) printf "%d\t%s\n", cost[k], k }
