#pragma once
// The kit's time source in milliseconds, read by timers, getTimer() and the frame loop.
// Tests switch to a manual clock and move it themselves, so nothing sleeps.
class KitClock {
public:
    // Milliseconds since the kit started (monotonic).
    static double now();
    // Waits until the given time; a manual clock jumps there at once.
    static void sleepUntil(double ms);

    static void useManual(double startMs = 0);
    static void advance(double ms);  // manual clock only
    static void useSystem();
    static bool isManual();
};
