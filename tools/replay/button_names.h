#pragma once
// The script's names of the console's 19 buttons, by button number.

// The button number of a name (any letter case), or -1.
int buttonByName(const char* name);
// The script's name of button number n (0..18).
const char* buttonName(int n);
