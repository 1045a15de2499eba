#pragma once
// Feeds the sound device once a frame where SDL has no thread of its own to do
// it (an SDL built without threads, for a kernel that cannot run them). The
// build picks the file: sound_pump_thread.cpp, where SDL's audio thread plays
// the mixer, does nothing; sound_pump_frame.cpp hands the frame to SDL.
void pumpSound();
