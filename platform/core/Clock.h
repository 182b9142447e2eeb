#pragma once

#include <chrono>

namespace platform {

// Where the frame loop reads the time from: the steady clock, or a clock that only the
// driver advances, which makes a run deterministic and lets an hour pass in a test.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
    virtual bool IsSimulated() const = 0;
};

class RealClock : public Clock {
public:
    RealClock() : start(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool IsSimulated() const override { return false; }

private:
    std::chrono::steady_clock::time_point start;
};

class SimulatedClock : public Clock {
public:
    double Now() const override { return now; }
    bool IsSimulated() const override { return true; }
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0;
};

}  // namespace platform
