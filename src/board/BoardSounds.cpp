/*
 * Each accessor passes its resource's file name to framework::soundNamed or framework::movieNamed
 * and returns that pointer as it is, so loading, keeping and a missing file are all handled by
 * those store calls. The file name need not match the accessor's letter case: payoutw loads
 * "Payoutw.wav".
 */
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

framework::Sound *bird1()
{
    return framework::soundNamed(QStringLiteral("bird1.wav"));
}

framework::Sound *bird2()
{
    return framework::soundNamed(QStringLiteral("bird2.wav"));
}

framework::Sound *bird3()
{
    return framework::soundNamed(QStringLiteral("bird3.wav"));
}

framework::Sound *boom()
{
    return framework::soundNamed(QStringLiteral("boom.wav"));
}

QMovie *mHeads()
{
    return framework::movieNamed(QStringLiteral("mHeads.mov"));
}

QMovie *mTails()
{
    return framework::movieNamed(QStringLiteral("mTails.mov"));
}
