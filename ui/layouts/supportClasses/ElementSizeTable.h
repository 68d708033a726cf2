#pragma once
// The size table of a virtual stack: one length per element index as last laid out, NaN (or
// an index past the end) for an element not measured yet, which then counts with the
// typical length. Start positions are sums over the table; they are cached as prefix sums
// taken in exactly the order of summing from the first element, so a cached answer is
// bit for bit the re-summed one. Only every kBlock-th sum is kept (a million rows cost a few
// kilobytes beside the table); an answer adds at most kBlock - 1 entries to the nearest one.
// A write, an insertion or a removal drops the cached sums after its index (a write of the
// value already there drops nothing); a different origin, gap or typical length drops them
// all. Runs of unmeasured elements are stepped over in a few operations per power of two
// instead of one addition per element.
#include <map>
#include <vector>

class ElementSizeTable {
public:
    int length() const { return int(_sizes.size()); }
    // NaN past the end; 0 for a negative index (the runtime's reading of a number list).
    double at(int index) const;
    const std::vector<double>& sizes() const { return _sizes; }

    // ---- Changes ----
    // Writing past the end extends the table; the entries skipped hold NaN.
    void set(int index, double size);
    // As a list splice: a negative index counts from the end, one past the end appends.
    void insert(int index, double size);
    void remove(int index);
    void clear();
    void assign(std::vector<double> sizes);

    // ---- Sums ----
    // origin + Σ over k < index of (size of k + gap), left to right; origin for index ≤ 0.
    double sumBefore(int index, double origin, double gap, double typical);
    // The same re-summed on every call; kept as the reference the cache must equal.
    double sumBeforeBySumming(int index, double origin, double gap, double typical) const;
    // Off: sumBefore re-sums (for comparison runs).
    bool cacheEnabled = true;

    // Adding step to start, count times, rounding each sum as a sequence of additions does.
    static double repeatAdd(double start, double step, long count);

private:
    static constexpr int kBlock = 256;
    struct Prefix {
        bool primed = false;
        double origin = 0, gap = 0, typical = 0;
        // blockSums[b] is the sum before b * kBlock, for b < validBlocks.
        std::vector<double> blockSums;
        int validBlocks = 0;
    };
    // Two origins are in use (the first padding for positions, 0 for the total).
    Prefix _prefixes[2];
    std::vector<double> _sizes;
    // Runs of NaN entries, start -> end (exclusive), never adjacent.
    std::map<int, int> _unmeasured;

    double known(int index, double typical) const;
    Prefix& prefixFor(double origin, double gap, double typical);
    // Makes the block sums up to block `block` valid.
    void extend(Prefix& p, int block);
    // sum + the entries from `from` to `to`, added one after the other (runs at once).
    double addEntries(double sum, int from, int to, double gap, double typical) const;
    // The cached sums after index no longer hold: entries from index on change (called
    // before the change is made).
    void dropSumsAfter(int index);
    // The run holding index, or end().
    std::map<int, int>::iterator runAt(int index);
    // End of the run holding index; index itself when none does.
    int runEnd(int index) const;
    void markMeasured(int index);
    void markUnmeasured(int start, int end);
    void rebuildRuns(std::vector<std::pair<int, int>> runs);
};
