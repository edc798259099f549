// The board's sounds, each loaded from Resources/ on first use and kept for the run;
// nullptr when its file is missing (then nothing is played, and it is not tried again).
#pragma once

#include "framework/SoundStore.h"

// The tile-laid sound.
framework::Sound *Build1w();
// The founding sound.
framework::Sound *Build2w();
// The bonus sound, played when the local player is paid a bonus.
framework::Sound *payoutw();
// The explosion sound.
framework::Sound *boom();
