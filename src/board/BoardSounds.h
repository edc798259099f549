// The game's sounds and coin-flip movies, one accessor each, named after the resource. Each
// is loaded from the data folder on its first call and kept for the run; every caller gets the
// same object (a pan set on a bird call is seen by its next caller). nullptr when the file
// is missing: then nothing is played, and the file is not looked for again.
#pragma once

#include "framework/SoundStore.h"

class QMovie;

// The tile-laid sound ("Build1w.wav").
framework::Sound *Build1w();
// The founding sound ("Build2w.wav").
framework::Sound *Build2w();
// The bonus sound, played when the local player is paid a bonus ("Payoutw.wav").
framework::Sound *payoutw();
// The three bird calls over the gardens ("bird1.wav" to "bird3.wav").
framework::Sound *bird1();
framework::Sound *bird2();
framework::Sound *bird3();
// The explosion ("boom.wav").
framework::Sound *boom();

// The coin-flip movies ("mHeads.mov", "mTails.mov"): one shared QMovie each, caching all
// frames, so a window can show the frame at rest after the movie stopped.
QMovie *mHeads();
QMovie *mTails();
