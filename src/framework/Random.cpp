/*
 * Seeds each default-constructed generator from the system or, once a test fixes a seed, from that
 * seed and a counter, giving the same sequence of seeds after each seedAllGenerators.
 */
#include "framework/Random.h"

namespace framework {

namespace {
quint64 fixedSeed = 0;
quint64 seedCounter = 0;

quint64 nextSeed()
{
    if (fixedSeed != 0)
        return fixedSeed + 0x9E3779B97F4A7C15ull * ++seedCounter;
    std::random_device rd;
    return (quint64(rd()) << 32) ^ rd();
}
} // namespace

Random::Random() : engine(nextSeed()) {}
Random::Random(quint64 seed) : engine(seed) {}

qint64 Random::InRange(qint64 low, qint64 high)
{
    // Reversed bounds are swapped: InRange(5, 1) draws as InRange(1, 5).
    if (high < low)
        std::swap(low, high);
    return std::uniform_int_distribution<qint64>(low, high)(engine);
}

double Random::Number()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

void Random::seedAllGenerators(quint64 seed)
{
    fixedSeed = seed;
    seedCounter = 0;
}

} // namespace framework
