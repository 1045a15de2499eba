#pragma once
// A signal that interrupts a call says nothing about the file, so the call is
// made again; but a call that is interrupted every time would hold the game
// inside it for ever, deaf to a quit. After this many tries it fails.
constexpr int interruptedTries = 64;
