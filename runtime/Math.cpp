/*
 * One engine, seeded at first use, serves all threads; the lock serialises draws.
 */
#include "runtime/Math.h"

#include <mutex>
#include <random>

double Math::random() {
    static std::mutex lock;
    static std::mt19937_64 engine{std::random_device{}()};
    std::lock_guard<std::mutex> g(lock);
    // The top 53 bits fit a double exactly, so the result cannot round up to 1.
    return double(engine() >> 11) * 0x1.0p-53;
}
