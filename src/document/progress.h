#pragma once

#include <cmath>

namespace orvantix {

/// Where long operations report how far they are. A caller sets the step (a single-precision
/// amount per advance on the range 0 to 100), opens, advances any number of times and closes.
/// The position after n advances is nearest(n x step), halves away from zero, unbounded.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    /// Opens the bar at position 0 with the given step.
    virtual void open(float step) = 0;
    /// Advances by one step.
    virtual void advance() = 0;
    virtual void close() = 0;
};

/// The position after `advances` steps of `step`: the product in double, rounded half away
/// from zero.
inline int progressPosition(int advances, float step) {
    return static_cast<int>(std::lround(static_cast<double>(advances) * static_cast<double>(step)));
}

/// Counts advances and keeps the position; the base for real bars and for tests.
class ProgressCounter : public ProgressSink {
public:
    void open(float step) override {
        m_step = step;
        m_advances = 0;
        m_position = 0;
        m_open = true;
    }
    void advance() override { m_position = progressPosition(++m_advances, m_step); }
    void close() override { m_open = false; }

    int position() const { return m_position; }
    int advances() const { return m_advances; }
    float step() const { return m_step; }
    bool isOpen() const { return m_open; }

private:
    float m_step = 0.0f;
    int m_advances = 0;
    int m_position = 0;
    bool m_open = false;
};

/// A sink that shows nothing (the command-line tool, batch runs without a window).
class NullProgress : public ProgressSink {
public:
    void open(float) override {}
    void advance() override {}
    void close() override {}
};

}  // namespace orvantix
