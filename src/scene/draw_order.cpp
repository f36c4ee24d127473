#include "scene/draw_order.h"

#include <cstddef>

namespace {
// Cells already claimed by draws passed over in this search: one bit per
// cell, one word per row.
class CellMask {
public:
    CellMask() { Clear(); }
    void Clear() {
        for (uint64_t& row : rows_) row = 0;
    }
    bool Touches(const OrderedDraw& d) const {
        const uint64_t columns = Columns(d);
        for (int y = d.y0; y <= d.y1; ++y)
            if (rows_[y] & columns) return true;
        return false;
    }
    void Claim(const OrderedDraw& d) {
        const uint64_t columns = Columns(d);
        for (int y = d.y0; y <= d.y1; ++y) rows_[y] |= columns;
    }

private:
    static uint64_t Columns(const OrderedDraw& d) {
        const uint64_t upto = d.x1 >= 63 ? ~uint64_t(0) : (uint64_t(1) << (d.x1 + 1)) - 1;
        return upto & ~((uint64_t(1) << d.x0) - 1);
    }
    uint64_t rows_[kOrderGridCells];
};
}  // namespace

void OrderByKey(const std::vector<OrderedDraw>& draws, int lookahead, std::vector<int>* order) {
    const int n = int(draws.size());
    order->clear();
    order->reserve(draws.size());
    // The undrawn draws as a list in their original order, and how many of
    // each key are still undrawn, so that a search stops once it has met
    // them all.
    std::vector<int> next(draws.size());
    for (int i = 0; i < n; ++i) next[i] = i + 1;
    std::vector<uint32_t> keys;
    std::vector<int> keyindex(draws.size()), undrawn;
    for (int i = 0; i < n; ++i) {
        std::size_t k = 0;
        while (k < keys.size() && keys[k] != draws[i].key) ++k;
        if (k == keys.size()) {
            keys.push_back(draws[i].key);
            undrawn.push_back(0);
        }
        keyindex[i] = int(k);
        ++undrawn[k];
    }
    int head = 0;
    CellMask passed;
    while (head < n) {
        const int key = keyindex[head];
        passed.Clear();
        int* link = &head;
        int ahead = undrawn[key];  // undrawn draws of this key not yet met
        int seen = 0;
        for (int i = head; i < n && ahead > 0 && seen < lookahead; i = next[i], ++seen) {
            const bool samekey = keyindex[i] == key;
            ahead -= samekey;
            if (samekey && !passed.Touches(draws[i])) {
                order->push_back(i);
                --undrawn[key];
                *link = next[i];  // unlink: the link before i now skips it
            } else {
                passed.Claim(draws[i]);
                link = &next[i];
            }
        }
    }
}
