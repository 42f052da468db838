#pragma once

#include <QRandomGenerator>

// The greeting's pseudo-random numbers. The startup sequence seeds the source once
// and then draws numbers in [0, 1); tests put a scripted source in its place.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    virtual double next() = 0; // in [0, 1)
};

// The program's source: a QRandomGenerator seeded from the system clock.
class ClockRandomSource final : public RandomSource
{
public:
    void seedFromClock() override;
    double next() override;

private:
    QRandomGenerator m_generator;
};
