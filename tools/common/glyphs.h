#pragma once
// Glyph shapes drawn by hand: the game's 8x8 font (codes 33 to 90) and a tiny 3x5 font
// for labels (lower-case letters, digits, '_', '.', '-').

// Seven rows of '#' (ink) and '.' for code 33..90, or nullptr. Rows are 6 or 7 wide.
const char* const* bigGlyph(int code);

// Five rows of three characters for c, or nullptr when the tiny font has no such glyph.
// Upper-case letters map to the lower-case shapes (the tiny font has one case).
const char* const* tinyGlyph(char c);

// Six rows of five characters for the label letters (S, T, E, P), or nullptr.
const char* const* labelGlyph(char c);

// Calls dot(x, y) for every inked pixel of text, in order, with glyph(c) giving each
// letter's rows (rows x cols) and letters advance pixels apart; letters without a
// glyph are skipped but keep their place.
template <class Glyph, class Dot>
void eachGlyphDot(const char* text, Glyph glyph, int rows, int cols, int advance, Dot dot)
{
    for (int i = 0; text[i]; ++i) {
        const char* const* shape = glyph(text[i]);
        if (shape == nullptr)
            continue;
        for (int gy = 0; gy < rows; ++gy)
            for (int gx = 0; gx < cols; ++gx)
                if (shape[gy][gx] == '#')
                    dot(i * advance + gx, gy);
    }
}
