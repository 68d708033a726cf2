#include "ui/layouts/supportClasses/ElementSizeTable.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameValue(double a, double b) { return sameBits(a, b) || (std::isnan(a) && std::isnan(b)); }
}  // namespace

double ElementSizeTable::at(int index) const {
    if (index < 0) return 0;
    return size_t(index) < _sizes.size() ? _sizes[size_t(index)] : NAN;
}

double ElementSizeTable::known(int index, double typical) const {
    double v = at(index);
    return std::isnan(v) ? typical : v;
}

// ---- Changes ----

void ElementSizeTable::set(int index, double size) {
    if (index < 0) return;
    int n = length();
    if (index < n) {
        double old = _sizes[size_t(index)];
        if (sameValue(old, size)) return;
        dropSumsAfter(index);
        _sizes[size_t(index)] = size;
        if (std::isnan(old)) markMeasured(index);
        else if (std::isnan(size)) markUnmeasured(index, index + 1);
        return;
    }
    dropSumsAfter(n);
    _sizes.resize(size_t(index), NAN);
    _sizes.push_back(size);
    if (index > n) markUnmeasured(n, index);
    if (std::isnan(size)) markUnmeasured(index, index + 1);
}

void ElementSizeTable::insert(int index, double size) {
    int n = length();
    if (index < 0) index = std::max(0, index + n);
    index = std::min(index, n);
    dropSumsAfter(index);
    _sizes.insert(_sizes.begin() + index, size);
    std::vector<std::pair<int, int>> runs;
    for (auto [a, b] : _unmeasured) {
        if (b <= index) runs.emplace_back(a, b);
        else if (a >= index) runs.emplace_back(a + 1, b + 1);
        else {  // the new entry lands inside the run
            runs.emplace_back(a, index);
            runs.emplace_back(index + 1, b + 1);
        }
    }
    if (std::isnan(size)) runs.emplace_back(index, index + 1);
    rebuildRuns(std::move(runs));
}

void ElementSizeTable::remove(int index) {
    int n = length();
    if (index < 0) index = std::max(0, index + n);
    if (index >= n) return;
    dropSumsAfter(index);
    _sizes.erase(_sizes.begin() + index);
    std::vector<std::pair<int, int>> runs;
    for (auto [a, b] : _unmeasured) {
        if (b <= index) runs.emplace_back(a, b);
        else if (a > index) runs.emplace_back(a - 1, b - 1);
        else if (b - 1 > a) runs.emplace_back(a, b - 1);
    }
    rebuildRuns(std::move(runs));
}

void ElementSizeTable::clear() {
    _sizes.clear();
    _unmeasured.clear();
    for (Prefix& p : _prefixes) p.validBlocks = 0;
}

void ElementSizeTable::assign(std::vector<double> sizes) {
    clear();
    _sizes = std::move(sizes);
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < length(); ++i)
        if (std::isnan(_sizes[size_t(i)])) runs.emplace_back(i, i + 1);
    rebuildRuns(std::move(runs));
}

// ---- Runs of unmeasured entries ----

std::map<int, int>::iterator ElementSizeTable::runAt(int index) {
    auto it = _unmeasured.upper_bound(index);
    if (it == _unmeasured.begin()) return _unmeasured.end();
    --it;
    return index < it->second ? it : _unmeasured.end();
}

void ElementSizeTable::markMeasured(int index) {
    auto it = runAt(index);
    if (it == _unmeasured.end()) return;
    auto [a, b] = *it;
    _unmeasured.erase(it);
    if (a < index) _unmeasured.emplace(a, index);
    if (index + 1 < b) _unmeasured.emplace(index + 1, b);
}

void ElementSizeTable::markUnmeasured(int start, int end) {
    // Join a run that ends at start and one that begins at end.
    auto before = _unmeasured.lower_bound(start);
    if (before != _unmeasured.begin()) {
        auto prev = std::prev(before);
        if (prev->second == start) {
            start = prev->first;
            _unmeasured.erase(prev);
        }
    }
    auto after = _unmeasured.find(end);
    if (after != _unmeasured.end()) {
        end = after->second;
        _unmeasured.erase(after);
    }
    _unmeasured[start] = end;
}

void ElementSizeTable::rebuildRuns(std::vector<std::pair<int, int>> runs) {
    std::sort(runs.begin(), runs.end());
    _unmeasured.clear();
    for (auto [a, b] : runs) {
        if (a >= b) continue;
        if (!_unmeasured.empty() && std::prev(_unmeasured.end())->second == a) std::prev(_unmeasured.end())->second = b;
        else _unmeasured.emplace_hint(_unmeasured.end(), a, b);
    }
}

// ---- Sums ----

int ElementSizeTable::runEnd(int index) const {
    auto it = _unmeasured.upper_bound(index);
    if (it == _unmeasured.begin()) return index;
    --it;
    return index < it->second ? it->second : index;
}

void ElementSizeTable::dropSumsAfter(int index) {
    // The sum before k holds while k <= index.
    int keep = index < 0 ? 1 : index / kBlock + 1;
    for (Prefix& p : _prefixes) p.validBlocks = std::min(p.validBlocks, keep);
}

ElementSizeTable::Prefix& ElementSizeTable::prefixFor(double origin, double gap, double typical) {
    // Origin 0 (the total) and the first padding share one cache when they are equal.
    Prefix& p = _prefixes[sameBits(origin, 0.0) ? 1 : 0];
    if (!p.primed || !sameBits(p.origin, origin) || !sameBits(p.gap, gap) || !sameBits(p.typical, typical)) {
        p.primed = true;
        p.origin = origin;
        p.gap = gap;
        p.typical = typical;
        p.validBlocks = 0;
    }
    if (p.blockSums.empty()) p.blockSums.push_back(origin);
    p.blockSums[0] = origin;
    p.validBlocks = std::max(p.validBlocks, 1);
    return p;
}

double ElementSizeTable::addEntries(double sum, int from, int to, double gap, double typical) const {
    const double step = typical + gap;
    int n = length();
    int i = from;
    while (i < to) {
        if (i >= n) return repeatAdd(sum, step, long(to) - i);  // past the table: unmeasured
        double v = _sizes[size_t(i)];
        if (!std::isnan(v)) {
            sum = sum + (v + gap);
            ++i;
            continue;
        }
        int end = std::min(runEnd(i), to);
        sum = repeatAdd(sum, step, long(end) - i);
        i = end;
    }
    return sum;
}

void ElementSizeTable::extend(Prefix& p, int block) {
    if (block < p.validBlocks) return;
    if (p.blockSums.size() < size_t(block) + 1) p.blockSums.resize(size_t(block) + 1);
    for (int b = p.validBlocks; b <= block; ++b)
        p.blockSums[size_t(b)] = addEntries(p.blockSums[size_t(b) - 1], (b - 1) * kBlock, b * kBlock, p.gap, p.typical);
    p.validBlocks = block + 1;
}

double ElementSizeTable::sumBefore(int index, double origin, double gap, double typical) {
    if (!cacheEnabled) return sumBeforeBySumming(index, origin, gap, typical);
    if (index <= 0) return origin;
    Prefix& p = prefixFor(origin, gap, typical);
    // Block sums reach the table's end; past it every entry is unmeasured.
    int block = std::min(index, length()) / kBlock;
    extend(p, block);
    return addEntries(p.blockSums[size_t(block)], block * kBlock, index, gap, typical);
}

double ElementSizeTable::sumBeforeBySumming(int index, double origin, double gap, double typical) const {
    double sum = origin;
    for (int k = 0; k < index; ++k) sum += known(k, typical) + gap;
    return sum;
}

// Within one binade (magnitudes [L, 2L), spacing u) every sum is a multiple of u, so once
// a step has been seen to move the sum by d' (step rounded to u, not a tie), each further
// step that stays clear of the binade's edges moves it by d' exactly: those are taken at
// once. Everything else (edges, ties, zero, subnormals, inf, NaN) goes one addition at a time.
double ElementSizeTable::repeatAdd(double start, double step, long count) {
    double y = start;
    while (count > 0) {
        double prev = y;
        y = prev + step;
        --count;
        if (count == 0) break;
        if (!std::isfinite(y)) {
            if (std::isnan(y) || std::isfinite(step) || step == y) return y;  // stays where it is
            continue;
        }
        if (!std::isnormal(prev) || !std::isnormal(y) || std::signbit(prev) != std::signbit(y)) continue;
        int e = std::ilogb(y);
        if (std::ilogb(prev) != e) continue;
        const double L = std::ldexp(1.0, e), u = std::ldexp(1.0, e - 52);
        const double lo = L + u, hi = 2 * L - u;
        double ap = std::fabs(prev), ay = std::fabs(y);
        if (ap < lo || ap > hi || ay < lo || ay > hi) continue;
        double moved = y - prev;  // exact: both are multiples of u within the binade
        if (std::fabs(step - moved) == u * 0.5) continue;  // a tie rounds by the sum's last bit
        if (moved == 0) return y;                          // every further step rounds back
        double sign = std::signbit(y) ? -1 : 1;
        double grow = sign * moved;  // change of the magnitude per step
        double room = grow > 0 ? hi - ay : ay - lo;
        double fit = std::floor(room / std::fabs(grow));
        long j = fit >= double(count) ? count : long(fit);
        while (j > 0) {
            double end = ay + double(j) * grow;
            if (end >= lo && end <= hi) break;
            --j;
        }
        if (j <= 0) continue;
        y = sign * (ay + double(j) * grow);
        count -= j;
    }
    return y;
}
