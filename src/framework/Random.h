// The game's random generator. Every generator made with the default constructor takes
// a fresh seed; tests fix the sequence of seeds with seedAllGenerators().
#pragma once

#include <QtGlobal>
#include <random>

namespace framework {

class Random {
public:
    Random();
    explicit Random(quint64 seed);

    // A whole number from low to high, both included.
    qint64 InRange(qint64 low, qint64 high);
    // A fraction from 0 up to, not including, 1.
    double Number();

    // From now on, generators made with the default constructor are seeded from this
    // value in turn, so a test sees the same draws on every run. Pass 0 to go back to
    // seeding from the system.
    static void seedAllGenerators(quint64 seed);

private:
    std::mt19937_64 engine;
};

} // namespace framework
