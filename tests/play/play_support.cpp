/*
 * Reads back what the game drew by giving fixture images and font glyphs colours of their own and
 * looking sampled screen pixels up in colour maps. setUpPlayFixtures has to come first, since it
 * fills the glyph maps and installs the images whose names are looked up later. Frames are
 * observed through the single shellSeam.atFrameEnd hook, which recordFrames and playFrame both set
 * and then clear, so a playFrame call inside a recordFrames run would end the recording early.
 */
#include "play_support.h"

#include <cstring>
#include <map>

#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play/path_edit.h"
#include "play/play_screen.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "shell/system.h"
#include "test_screen.h"

constexpr int glyphCount = 58; // '!' ... 'Z'

// Every glyph cell solid in a colour of its own; the blue level tells the two
// fonts apart and stays clear of the fixture images' colours.
static std::map<uint32_t, char>& glyphColours(SDL_Surface* font)
{
    // Keyed by surface address, so a font that readableFont did not build gets an empty map and
    // its text reads as "".
    static std::map<SDL_Surface*, std::map<uint32_t, char>> byFont;
    return byFont[font];
}

static SDL_Surface* readableFont(uint8_t blue)
{
    SDL_Surface* font = solidImage(8 * glyphCount, 8, 0, 0, 0);
    for (int i = 0; i < glyphCount; ++i) {
        // Red has 31 steps and green takes over the rest: 'A' is i = 32, giving red 16 and green
        // 8. Steps of 8 and 4 stay distinct even with 5 bits of red and 6 of green.
        const uint8_t r = static_cast<uint8_t>(8 * (1 + i % 31));
        const uint8_t g = static_cast<uint8_t>(4 * (1 + i / 31));
        SDL_Rect cell = {static_cast<Sint16>(8 * i), 0, 8, 8};
        SDL_FillRect(font, &cell, SDL_MapRGB(font->format, r, g, blue));
        glyphColours(font)[mapColour(r, g, blue)] = static_cast<char>('!' + i);
    }
    return font;
}

void setUpPlayFixtures()
{
    static bool done = false;
    if (!done) {
        installFixtureAssets();
        // The installed fonts are freed before their pointers are overwritten, or they would leak.
        SDL_FreeSurface(font1);
        SDL_FreeSurface(font2);
        font1 = readableFont(248);
        font2 = readableFont(240);
        done = true;
    }
    // From here on the work is repeated on every call, so no hook or held button carries over from
    // an earlier test.
    backdropIndex = 1;
    shellSeam.atFrameEnd = nullptr;
    releaseAllButtons();
}

PuzzleRecord makeRecord(const std::vector<const char*>& rows)
{
    PuzzleRecord record;
    // Cells outside the drawing stay 0, which tests with enlarged dimensions rely on.
    std::memset(&record, 0, sizeof record);
    record.height = static_cast<int32_t>(rows.size());
    int y = 0;
    for (const char* row : rows) {
        // The last row's length stays as the width, so rows should be equally long.
        record.width = static_cast<int32_t>(std::strlen(row));
        for (int x = 0; row[x]; ++x) {
            const char c = row[x];
            recordCell(record, x, y) = c == 'B' ? black : c == 'W' ? white : c == '.' ? cleared : frame;
        }
        ++y;
    }
    return record;
}

static Direction towards(std::pair<int, int> from, std::pair<int, int> to)
{
    if (to.second < from.second) return Direction::Up;
    if (to.first < from.first) return Direction::Left;
    if (to.second > from.second) return Direction::Down;
    return Direction::Right;
}

void layPath(Board* board, const CellList& cells)
{
    board->pathActive = true;
    for (size_t i = 0; i < cells.size(); ++i) {
        board->cursorX = cells[i].first;
        board->cursorY = cells[i].second;
        // appendPathNode is given no position, so the cursor is moved first. The last cell has no
        // successor and gets Up as a filler.
        appendPathNode(board, i + 1 < cells.size() ? towards(cells[i], cells[i + 1]) : Direction::Up);
    }
}

static std::map<uint32_t, std::string> imageNames()
{
    std::map<uint32_t, std::string> names;
    auto name = [&](SDL_Surface* const* handles, int n, const char* prefix) {
        for (int i = 0; i < n; ++i)
            names.emplace(fixtureColour(&handles[i]), prefix + std::to_string(i));
    };
    name(whiteTileImages, 15, "W");
    name(blackTileImages, 15, "B");
    name(greyTileImages, 9, "G");
    name(markerImages, 10, "M");
    name(selector1Frames, 8, "S");
    name(selector2Frames, 4, "P"); // entries 4 and 5 show images 2 and 1
    names.emplace(fixtureColour(&questionImage), "Q");
    return names;
}

std::string imageAt(SDL_Surface* surface, int x, int y)
{
    static const std::map<uint32_t, std::string> names = imageNames();
    const auto found = names.find(pixelAt(surface, x, y));
    return found == names.end() ? "?" : found->second;
}

std::string cellImage(const Board* board, int x, int y)
{
    return imageAt(screen, cellCentreX(board, x), cellCentreY(board, y));
}

std::string readText(SDL_Surface* font, int y)
{
    const std::map<uint32_t, char>& glyphs = glyphColours(font);
    std::string text;
    // Negative until a glyph has been seen, so the margin left of the text adds no spaces.
    int lastEnd = -1;
    for (int x = 0; x < 320;) {
        const auto found = glyphs.find(pixelAt(screen, x, y));
        if (found == glyphs.end()) {
            ++x;
            continue;
        }
        int run = 0;
        // Equal neighbouring glyphs merge into one run, so its length gives their number: "11" is
        // 16 pixels, and (16 + 4) / 8 = 2. A gap of 8 pixels before the next run becomes one
        // space.
        while (x + run < 320 && pixelAt(screen, x + run, y) == found->first)
            ++run;
        if (lastEnd >= 0)
            text.append(static_cast<size_t>((x - lastEnd) / 8), ' ');
        text.append(static_cast<size_t>((run + 4) / 8), found->second);
        x += run;
        lastEnd = x;
    }
    return text;
}

std::string readTextAt(SDL_Surface* font, int x, int y)
{
    const std::string text = readText(font, y);
    if (text.empty())
        return text;
    const std::map<uint32_t, char>& glyphs = glyphColours(font);
    const int g = font->h;
    // Three glyphs of 8 pixels centred on (160, 120) span x 148 to 171 and y 116 to 123.
    const int left = x - (g / 2) * static_cast<int>(text.size());
    const int top = y - g / 2;
    const int right = left + g * static_cast<int>(text.size()) - 1;
    // Two opposite corners are enough, as a shift in any direction uncovers at least one of them.
    const bool placed = glyphs.count(pixelAt(screen, left, top)) && glyphs.count(pixelAt(screen, right, top + g - 1));
    return placed ? text : "misplaced " + text;
}

// A 16 x 16 image on a cell covers its corners too.
static std::string wholeCellImage(const Board* board, int x, int y)
{
    const std::string centre = cellImage(board, x, y);
    const int left = board->originX + 16 * x;
    const int top = board->originY + 16 * y;
    const bool whole = imageAt(screen, left, top) == centre && imageAt(screen, left + 15, top + 15) == centre;
    return whole ? centre : "misplaced " + centre;
}

// The hook takes no arguments, so recordFrames passes its own through these. They point at its
// caller's objects and its local vector, and must not be used once it has returned.
static const Board* recordedBoard;
static const CellList* recordedCells;
static std::vector<Frame>* recorded;

static void recordFrame()
{
    Frame frame;
    for (const auto& cell : *recordedCells)
        frame.cells.push_back(wholeCellImage(recordedBoard, cell.first, cell.second));
    frame.counter = readText(font1, 230);
    recorded->push_back(frame);
}

std::vector<Frame> recordFrames(const Board* board, const CellList& cells, const std::function<void()>& run)
{
    std::vector<Frame> frames;
    recordedBoard = board;
    recordedCells = &cells;
    recorded = &frames;
    shellSeam.atFrameEnd = recordFrame;
    run();
    shellSeam.atFrameEnd = nullptr;
    return frames;
}

static int framesEnded;
static void countFrame() { ++framesEnded; }

PlayOutcome playFrame(Board* board, const std::vector<int>& held)
{
    releaseAllButtons();
    for (int n : held)
        pushButton(n, true);
    // Polled after the pushes, so that playStep works from the new button state.
    pollButtons();
    framesEnded = 0;
    shellSeam.atFrameEnd = countFrame;
    drawCentered(canvas, 160, 120);
    const PlayOutcome result = playStep(board);
    // Adds one to the frames playStep ended itself, hence a count of 1 when no animation ran.
    endFrame();
    shellSeam.atFrameEnd = nullptr;
    return result;
}

int lastFrameCount() { return framesEnded; }
