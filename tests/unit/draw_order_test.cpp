// Reordering draws by key: same-key draws come together, but a draw never
// passes an earlier one it may share a pixel with.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "scene/draw_order.h"

namespace {
// Coordinates are narrowed to uint8_t; every case here stays within 0 to 63.
OrderedDraw At(uint32_t key, int x0, int y0, int x1, int y1) {
    return {key, uint8_t(x0), uint8_t(y0), uint8_t(x1), uint8_t(y1)};
}

std::vector<int> Order(const std::vector<OrderedDraw>& draws, int lookahead = 128) {
    std::vector<int> order;
    OrderByKey(draws, lookahead, &order);
    return order;
}

// The bounds are inclusive, so a rectangle that reaches another's corner cell overlaps it, e.g.
// (0,0)-(9,9) and (9,9)-(9,9).
bool Overlap(const OrderedDraw& p, const OrderedDraw& q) {
    return p.x0 <= q.x1 && q.x0 <= p.x1 && p.y0 <= q.y1 && q.y0 <= p.y1;
}

// Counts the neighbours in the order whose keys differ: keys 1,2,1 give 2 changes, and 1,1,2 give
// 1.
int KeyChanges(const std::vector<OrderedDraw>& draws, const std::vector<int>& order) {
    int changes = 0;
    for (size_t k = 1; k < order.size(); ++k) changes += draws[size_t(order[k])].key != draws[size_t(order[k - 1])].key;
    return changes;
}
}  // namespace

TEST(DrawOrder, SmallCasesWorkedByHand) {
    struct Case {
        const char* what;
        std::vector<OrderedDraw> draws;
        std::vector<int> expected;
    };
    // Each expected list gives draw indices in output order. In the fifth case the A at (9,9)
    // touches only the earlier A's square, so it moves up to second place, and the second B passes
    // the C it misses.
    const std::vector<Case> cases = {
        {"apart: the second A joins the first", {At(1, 0, 0, 0, 0), At(2, 5, 5, 5, 5), At(1, 9, 9, 9, 9)}, {0, 2, 1}},
        {"all on one cell: nothing moves", {At(1, 3, 3, 3, 3), At(2, 3, 3, 3, 3), At(1, 3, 3, 3, 3)}, {0, 1, 2}},
        {"the second A is under B", {At(1, 0, 0, 0, 0), At(2, 4, 4, 6, 6), At(1, 6, 6, 8, 8)}, {0, 1, 2}},
        {"alternating apart",
         {At(1, 0, 0, 0, 0), At(2, 1, 1, 1, 1), At(1, 2, 2, 2, 2), At(2, 3, 3, 3, 3)},
         {0, 2, 1, 3}},
        {"B moves ahead of a C it misses, not of an A it meets",
         {At(1, 0, 0, 9, 9), At(2, 20, 20, 20, 20), At(3, 40, 40, 40, 40), At(2, 30, 30, 30, 30), At(1, 9, 9, 9, 9)},
         {0, 4, 1, 3, 2}},
        {"a whole row, then the far corner: only the row is taken",
         {At(1, 63, 0, 63, 0), At(2, 0, 0, 63, 0), At(1, 63, 63, 63, 63)},
         {0, 2, 1}},
        {"the last column is apart from the one before",
         {At(1, 62, 0, 62, 0), At(2, 63, 0, 63, 0), At(1, 62, 0, 62, 0)},
         {0, 2, 1}},
        {"a wide draw blocks the row", {At(1, 0, 10, 0, 10), At(2, 0, 10, 63, 10), At(1, 63, 10, 63, 10)}, {0, 1, 2}},
        {"empty", {}, {}},
    };
    // The case's text labels any mismatch.
    for (const Case& c : cases) EXPECT_EQ(Order(c.draws), c.expected) << c.what;
}

TEST(DrawOrder, ALookaheadOfOneKeepsTheOriginalOrder) {
    const std::vector<OrderedDraw> draws = {At(1, 0, 0, 0, 0), At(2, 5, 5, 5, 5), At(1, 9, 9, 9, 9)};
    // This is the scene the first hand case reorders to {0, 2, 1}.
    EXPECT_EQ(Order(draws, 1), (std::vector<int>{0, 1, 2}));
}

// Random scenes shaped like the tower passes (a few keys, small and large
// rectangles): the order is a permutation, the first draw stays first,
// overlapping draws keep their order, and keys change no more often.
TEST(DrawOrder, RandomScenesKeepEveryOverlappingPairInOrder) {
    // A fixed seed makes every scene, and so every failure, reproducible.
    std::mt19937 random(12345);
    for (int scene = 0; scene < 200; ++scene) {
        // A scene has 1 to 300 draws, never zero, so order[0] below exists.
        const int n = 1 + int(random() % 300);
        std::vector<OrderedDraw> draws;
        for (int i = 0; i < n; ++i) {
            // About one extent in eight is wide, up to 63, and the rest are up to 5; both are
            // clipped to 63 at the edge.
            const int w = random() % 8 == 0 ? int(random() % 64) : int(random() % 6);
            const int h = random() % 8 == 0 ? int(random() % 64) : int(random() % 6);
            const int x0 = int(random() % 64), y0 = int(random() % 64);
            draws.push_back(At(uint32_t(random() % 5), x0, y0, std::min(63, x0 + w), std::min(63, y0 + h)));
        }
        const std::vector<int> order = Order(draws);
        ASSERT_EQ(order.size(), draws.size());
        // Maps each draw to its slot in the order, with -1 for not yet seen. Equal sizes plus no
        // repeats make the order a permutation.
        std::vector<int> position(draws.size(), -1);
        for (size_t k = 0; k < order.size(); ++k) {
            ASSERT_EQ(position[size_t(order[k])], -1) << "drawn twice";
            position[size_t(order[k])] = int(k);
        }
        EXPECT_EQ(order[0], 0);
        // Checks every pair, up to about 45,000 per scene, so every overlapping pair must keep its
        // input order.
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (Overlap(draws[size_t(i)], draws[size_t(j)])) {
                    ASSERT_LT(position[size_t(i)], position[size_t(j)])
                        << "scene " << scene << ": " << j << " passed " << i;
                }
            }
        }
        std::vector<int> original(draws.size());
        for (int i = 0; i < n; ++i) original[size_t(i)] = i;
        // Reordering must never add key changes over drawing in the given order.
        EXPECT_LE(KeyChanges(draws, order), KeyChanges(draws, original));
    }
}
