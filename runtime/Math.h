#pragma once
// The runtime's pseudo-random source.
class Math {
public:
    // Uniform in [0, 1), 53 random bits; safe from any thread. Converted code writes it with
    // the float text of Dynamic (for example as a cache-busting "?v=" parameter).
    static double random();
};
