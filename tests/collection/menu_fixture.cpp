/*
 * Gives each test a known menu, known buttons and replaceable images; freshMenu resets one static
 * collection in place, so references from earlier calls see the reset too.
 */
#include "menu_fixture.h"

#include <cstring>

#include "shell/buttons.h"
#include "test_screen.h"

PuzzleCollection& freshMenu()
{
    static PuzzleCollection collection;
    static char fileName[20] = "no-such-file.dat";
    installFixtureAssets();
    releaseAllButtons();
    initCollection(collection, fileName);
    for (PuzzleRecord& record : collection.records) {
        std::memset(&record, 0, sizeof record);
        record.width = 5;
        record.height = 4;
    }
    collection.solvedCount = 0;
    collection.selected = 0;
    return collection;
}

void hold(std::initializer_list<int> held)
{
    // Buttons not listed are pushed up, so nothing from an earlier hold remains.
    for (int n = 0; n < buttonCount; ++n) {
        bool down = false;
        for (int h : held)
            down = down || h == n;
        pushButton(n, down);
    }
    pollButtons();
}

ImageSwap::ImageSwap(SDL_Surface** h, SDL_Surface* replacement) : handle(h), original(*h)
{
    *handle = replacement;
}

ImageSwap::~ImageSwap()
{
    // The swap owns its replacement and frees it before the original returns.
    SDL_FreeSurface(*handle);
    *handle = original;
}
