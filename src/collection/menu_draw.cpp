#include "collection/menu.h"

#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "gfx/text.h"

// The small blocks move by a quarter of the carousel's offset, rounded down
// (towards minus infinity) so that they step alike on both sides of rest.
static int32_t quarterRoundedDown(int32_t offset)
{
    return offset >= 0 ? offset / 4 : -((-offset + 3) / 4);
}

static SDL_Surface* medalOf(const PuzzleRecord& record)
{
    // The better medal once the score has come down to the record.
    return record.score > record.record ? menuMedal1Image : menuMedal2Image;
}

static void drawPreview(const PuzzleRecord& record, int panelX)
{
    const int32_t width = recordWidth(record);
    const int32_t height = recordHeight(record);
    const int left = panelX - 32 - 3 * width / 2;
    const int top = 165 - 3 * height / 2;
    for (int32_t x = width - 1; x >= 0; --x) {
        for (int32_t y = height - 1; y >= 0; --y) {
            SDL_Surface* dot = nullptr;
            switch (recordCell(record, x, y)) {
            case 0: dot = menuPrev1Image; break;
            case 1: dot = menuPrev2Image; break;
            case 2: dot = menuPrev3Image; break;
            default: break;
            }
            if (dot)
                drawCentered(dot, left + 3 * x, top + 3 * y);
        }
    }
}

static void drawPanel(const PuzzleRecord& record, int panelX, bool standingCentre)
{
    const int textX = panelX + 40;
    drawCentered(menuSelectorImage, panelX, 165);
    if (record.solved != 0)
        drawCentered(medalOf(record), textX, 132);
    drawPreview(record, panelX);
    drawText(font1, textX, 150, TextAlign::Centre, "SCORE");
    drawNumber(font1, textX, 160, TextAlign::Centre, record.score);
    drawText(font1, textX, 170, TextAlign::Centre, "RECORD");
    drawNumber(font1, textX, 180, TextAlign::Centre, record.record);
    if (standingCentre) {
        drawCentered(menuSelect2Image, textX, 203);
        drawText(font1, textX, 203, TextAlign::Centre, "START");
    } else {
        drawText(font2, textX, 203, TextAlign::Centre, "START");
    }
}

static void drawSlot(const PuzzleCollection& collection, int i)
{
    const int32_t p = collection.selected - i;
    if (p < 0 || p >= collection.puzzleCount)
        return;
    const PuzzleRecord& record = collection.records[p];
    const int slotX = 160 - 40 * i + quarterRoundedDown(collection.scrollOffset);
    const bool standingCentre = i == 0 && collection.scrollDir == 0;

    if (record.solved != 0)
        drawCentered(medalOf(record), slotX, 43);
    if (standingCentre) {
        drawCentered(menuBlock2Image, slotX, 70);
        drawNumber(font1, slotX, 70, TextAlign::Centre, p + 1);
    } else {
        drawCentered(menuBlock1Image, slotX, 70);
        drawNumber(font2, slotX, 70, TextAlign::Centre, p + 1);
    }
    if (i >= -2 && i <= 2)
        drawPanel(record, 160 - 160 * i + collection.scrollOffset, standingCentre);
}

void drawMenu(PuzzleCollection& collection)
{
    drawCentered(menuBar1Image, 160, 7);
    drawText(font1, 150, 7, TextAlign::Centre, "DELVARON TROV-VERSION (ALPHA)");
    // The bottom bar goes onto the still picture and shows from the next frame on.
    blitCentered(menuBar2Image, canvas, 160, 233);

    drawText(font1, collection.marqueeX, 234, TextAlign::Left, collection.marqueeText);
    if (collection.marqueeX > -394)
        collection.marqueeX -= 2;
    else
        collection.marqueeX = 10;

    // From the right (higher numbers) to the left, each slot whole before the next.
    for (int i = -5; i <= 5; ++i)
        drawSlot(collection, i);

    drawCentered(menuSelect1Image, 160, 70);

    // While the solves are only in memory, a banner between the blocks and the
    // panels that no one leaving the game can miss; it goes with the next save
    // that succeeds.
    if (collection.lastSaveFailed) {
        drawCentered(menuBar1Image, 160, 100);
        drawText(font2, 160, 100, TextAlign::Centre, "PROGRESS NOT SAVED!");
    }
}
