/*
 * Turns script names into button numbers by linear search and back by direct index, both over one
 * table.
 */
#include "button_names.h"

#include <strings.h>

#include "shell/buttons.h"

// In the order of the console's button numbers (ConsoleButton).
static const char* const names[buttonCount] = {
    "UP", "UPLEFT", "LEFT", "DOWNLEFT", "DOWN", "DOWNRIGHT", "RIGHT", "UPRIGHT",
    "START", "SELECT", "L", "R", "A", "B", "X", "Y", "VOLUP", "VOLDOWN", "CLICK",
};

int buttonByName(const char* name)
{
    for (int n = 0; n < buttonCount; ++n) {
        // Whole names are compared, so "upleft" passes over "UP" at 0 and gives 1.
        if (strcasecmp(name, names[n]) == 0)
            return n;
    }
    return -1;
}

const char* buttonName(int n)
{
    // Indexes unchecked, so n must not be buttonByName's -1.
    return names[n];
}
