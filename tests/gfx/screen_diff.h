/*
 * Turns surfaces into flat lists of pixel values and reduces two such lists to the smallest box
 * around their differences. A test takes a snapshot before and after a drawing call, or builds the
 * expected list itself, and compares the result of changedBox with the Box it wants.
 */
#pragma once
// Whole-surface comparisons: what a drawing call changed, and where.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "test_screen.h"

using Pixels = std::vector<uint32_t>;

inline Pixels snapshot(SDL_Surface* surface)
{
    Pixels pixels;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            pixels.push_back(pixelAt(surface, x, y));
    return pixels;
}

// The smallest box holding every pixel that differs; empty when none does.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; right < left: empty
    bool empty() const { return right < left; }
    bool operator==(const Box& o) const
    {
        return (empty() && o.empty()) ||
               (left == o.left && top == o.top && right == o.right && bottom == o.bottom);
    }
};

inline std::ostream& operator<<(std::ostream& out, const Box& box)
{
    if (box.empty())
        return out << "nothing";
    return out << "columns " << box.left << ".." << box.right << ", rows " << box.top << ".." << box.bottom;
}

// Both lists must have the same length and come from surfaces of this width. With width 320,
// differences at indices 325 and 967 are pixels 5, 1 and 7, 3, giving {5, 1, 7, 3}.
inline Box changedBox(const Pixels& before, const Pixels& after, int width)
{
    Box box;
    bool any = false;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        // The first difference seeds the box; taking minimums from the initial 0 would pin left
        // and top there.
        if (!any) {
            box = {x, y, x, y};
            any = true;
        }
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
    }
    return box;
}
