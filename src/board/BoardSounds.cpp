#include "board/BoardSounds.h"

framework::Sound *Build1w()
{
    return framework::soundNamed(QStringLiteral("Build1w.wav"));
}

framework::Sound *payoutw()
{
    return framework::soundNamed(QStringLiteral("Payoutw.wav"));
}

framework::Sound *Build2w()
{
    return framework::soundNamed(QStringLiteral("Build2w.wav"));
}

framework::Sound *boom()
{
    return framework::soundNamed(QStringLiteral("boom.wav"));
}
