/*
 * Turns written purpose lines into a kind plus a bit mask of ideas, and compares them with the
 * measured figures of the offered puzzles. parsePurpose reads one line. checkPurposes calls it
 * while walking the puzzles once in play order, carrying forward the ideas taught so far and what
 * the current block of three has taught and varied. The order of puzzles therefore decides the
 * result. Problems are gathered as text with a puzzle number counted from 1, and the walk goes on
 * after a bad line.
 */
#include "set_purpose.h"

namespace {

// Strips spaces alone, so a tab stays. A string of nothing but spaces moves b up to e, the second
// loop stops at once and the result is empty.
std::string trimmed(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

// parsePurpose compares against these words, so they are the file syntax as well as message text.
// The "?" is reached just for a value outside the enum.
const char* kindName(PurposeKind k)
{
    switch (k) {
    case PurposeKind::teaches: return "teaches";
    case PurposeKind::varies: return "varies";
    case PurposeKind::exam: return "exam";
    case PurposeKind::finale: return "finale";
    }
    return "?";
}

// Takes the puzzle number counted from 1, not the index: 3, 6 and 9 are gates, which are the
// indexes 2, 5 and 8.
bool isGate(int n) { return n % 3 == 0; }

} // namespace

// On false, out may already hold a kind, a note and some ideas, so a caller must not use it then.
bool parsePurpose(const std::string& line, Purpose& out, std::string& why)
{
    // The first colon ends the kind, and later ones stay in the rest. The kind is not trimmed, so
    // a space before the colon makes it unknown.
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        why = "a purpose line begins with teaches:, varies:, exam: or finale:";
        return false;
    }
    const std::string kind = line.substr(0, colon);
    bool known = false;
    for (PurposeKind k : {PurposeKind::teaches, PurposeKind::varies, PurposeKind::exam, PurposeKind::finale})
        if (kind == kindName(k)) {
            out.kind = k;
            known = true;
        }
    if (!known) {
        why = "\"" + kind + "\" is no purpose; give teaches, varies, exam or finale";
        return false;
    }
    std::string rest = line.substr(colon + 1);
    // The note is cut off before the names are split, so a comma in it is not taken for another
    // idea. The dashes need a space on both sides.
    const size_t dashes = rest.find(" -- ");
    out.note = dashes == std::string::npos ? "" : trimmed(rest.substr(dashes + 4));
    if (dashes != std::string::npos)
        rest = rest.substr(0, dashes);
    rest = trimmed(rest);
    out.named = 0;
    // Matches the whole list only. named stays 0, which checkPurposes reads as a puzzle that names
    // no idea.
    if (rest == "the move")
        return true;
    size_t start = 0;
    // Splits at commas. In "gap in a row, larger colour" the comma is at 12, so the second name
    // starts at 13 and ends at the size, 27; start becomes 28 and the loop ends. Because of <=, a
    // trailing comma gives one more, empty name to look up.
    while (start <= rest.size()) {
        size_t comma = rest.find(',', start);
        if (comma == std::string::npos)
            comma = rest.size();
        std::string name = trimmed(rest.substr(start, comma - start));
        if (name.compare(0, 4, "the ") == 0)
            name = name.substr(4);
        const unsigned idea = ideaFromName(name);
        if (idea == 0) {
            why = "\"" + name + "\" is no idea; name them as the report does (" + ideaList(allIdeas) +
                  "), or \"the move\" for none";
            return false;
        }
        // A name given twice sets the same bits again and changes nothing.
        out.named |= idea;
        start = comma + 1;
    }
    return true;
}

// A puzzle whose line is missing, unreadable or of the wrong kind is left at once: it adds nothing
// to the taught or varied ideas and its gate checks are not run.
std::vector<SetProblem> checkPurposes(const std::vector<PuzzleFigures>& offered, const std::vector<std::string>& purposes)
{
    std::vector<SetProblem> problems;
    auto report = [&](size_t i, const std::string& m) { problems.push_back({static_cast<int>(i) + 1, m}); };
    unsigned taught = 0;       // ideas taught before this puzzle
    unsigned olderBlocks = 0;  // ideas taught before this puzzle's block of three
    unsigned blockTaught = 0;  // the idea this block teaches
    unsigned blockVaried = 0;  // ideas a variation of this block names
    for (size_t i = 0; i < offered.size(); ++i) {
        const PuzzleFigures& f = offered[i];
        const int n = static_cast<int>(i) + 1;
        // Runs before any continue below, so the block state is reset even when the first puzzle
        // of the block has a bad line.
        if (i % 3 == 0) {
            olderBlocks = taught;
            blockTaught = 0;
            blockVaried = 0;
        }
        // purposes may be shorter than offered; the places past its end count as having no line.
        const std::string line = i < purposes.size() ? purposes[i] : "";
        Purpose p;
        std::string why;
        if (line.empty()) {
            report(i, "has no purpose line; every offered place says what it teaches, varies or examines");
            continue;
        }
        if (!parsePurpose(line, p, why)) {
            report(i, "has the purpose \"" + line + "\": " + why);
            continue;
        }
        // With 30 puzzles and a finaleCount of 3, puzzle 28 gives 2 < 3 and is in the finale,
        // while 27 gives 3 and is not.
        const bool finale = static_cast<int>(offered.size()) - n < finaleCount;
        // The finale wins over the gate, so a last puzzle whose number divides by three must say
        // finale. Elsewhere wanted is the line's own kind, and the second half of the test below
        // turns away exam and finale.
        const PurposeKind wanted = finale ? PurposeKind::finale : isGate(n) ? PurposeKind::exam : p.kind;
        if (p.kind != wanted || (!finale && !isGate(n) && (p.kind == PurposeKind::exam || p.kind == PurposeKind::finale))) {
            report(i, std::string("says ") + kindName(p.kind) + ", but " +
                          (finale ? "the last three are the finale" : isGate(n) ? "a gate is an exam"
                                                                               : "only a gate examines and only the last three are the finale"));
            continue;
        }
        const std::string needs = "its shortest solutions need " + ideaList(f.ideas);
        if (p.kind == PurposeKind::teaches) {
            // single is the one idea not taught before, or 0 when the line names none or several.
            // Anything named besides it must be among its companions.
            const unsigned fresh = p.named & ~taught;
            const unsigned single = ideaTotal(fresh) == 1 ? fresh : 0u;
            if (p.named == 0 ? n != 1 : single == 0 || (p.named & ~(single | companionIdeas(single))) != 0) {
                report(i, "teaches " + ideaList(p.named) +
                              (p.named == 0 ? "; only the first puzzle teaches the move alone"
                                            : "; a teaching puzzle shows one idea not taught before, alone (with "
                                              "only the older ideas that come with it)"));
            } else if (f.ideas != p.named || f.anyIdeas != p.named || f.solutions != 1) {
                // Both masks must equal the named ideas: ideas holds what the shortest solutions
                // need, anyIdeas what some of them use. An extra idea in either would blur the
                // lesson.
                report(i, "teaches " + ideaList(p.named) + ", but " + needs + " and some use " +
                              ideaList(f.anyIdeas) + " (" + std::to_string(f.solutions) +
                              " shortest solutions); a teaching puzzle has one clear solution that uses its idea "
                              "and nothing else");
            } else if (innerArea(f) > firstShownArea) {
                report(i, "teaches " + ideaList(p.named) + " on " + std::to_string(innerArea(f)) +
                              " inner cells; an idea is taught on a small board (at most " +
                              std::to_string(firstShownArea) + ")");
            }
            // Recorded even after a problem was reported, so one faulty lesson does not make the
            // later puzzles fail for using its idea. With several new ideas single is 0 and none
            // is recorded.
            taught |= single;
            blockTaught |= single;
            continue;
        }
        // A variation, an exam or the finale: what the line names, and at most
        // ideas taught before besides.
        if ((p.named & ~taught) != 0)
            report(i, std::string(kindName(p.kind)) + " " + ideaList(p.named & ~taught) +
                          ", not taught before it; only a teaching puzzle brings an idea");
        else if ((f.ideas & ~taught) != 0)
            report(i, "needs " + ideaList(f.ideas & ~taught) + " before it is taught");
        else if ((p.named & ~f.ideas) != 0)
            report(i, "says " + std::string(kindName(p.kind)) + ": " + ideaList(p.named) + ", but " + needs);
        else if (p.kind != PurposeKind::varies && f.ideas != p.named)
            report(i, "says " + std::string(kindName(p.kind)) + ": " + ideaList(p.named) + ", but " + needs +
                          "; an exam names every idea it needs");
        // Counts the variation even if it was just reported, so the gate does not complain a
        // second time about the same block.
        if (p.kind == PurposeKind::varies)
            blockVaried |= p.named;
        // Also runs for a finale puzzle on a gate number. The older idea must not be a mere
        // companion of the taught one: with taught 100, older 011 and companion 010, a gate
        // needing 110 leaves nothing and is reported, while 101 leaves 001 and passes.
        if (isGate(n)) {
            if (blockTaught != 0 && (blockVaried & blockTaught) == 0)
                report(i, "closes a block that teaches " + ideaList(blockTaught) +
                              " without a variation of it; each idea is taught, varied, then examined");
            if (blockTaught != 0 && (f.ideas & blockTaught) == 0)
                report(i, "is the gate of a block that teaches " + ideaList(blockTaught) + ", but " + needs +
                              "; a gate examines its block");
            else if (olderBlocks != 0 && (f.ideas & olderBlocks & ~companionIdeas(blockTaught)) == 0)
                report(i, "is a gate, but " + needs + ", nothing from before its block; a gate combines its "
                              "block's idea with an older one");
            else if (blockTaught == 0 && n > 3 && ideaTotal(f.ideas) < 2)
                report(i, "is a gate, but " + needs + "; a gate combines two ideas or more");
        }
    }
    return problems;
}
