// quarterturn: texture coordinates (s, t) of a flat square's four corners,
// visited in the order (-,-), (-,+), (+,+), (+,-) of (x, z), for each of the
// four quarter turns 0 to 3. With u and w running 0 to 1 along x and z, turn
// 3 lays the image straight, (u, w); 0 gives (w, 1 - u); 1 gives
// (1 - u, 1 - w); 2 gives (1 - w, u). The floor tiles and the electrons share it.
#pragma once

inline constexpr float kQuarterTurnTexCoords[4][4][2] = {
    {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
    {{1, 1}, {1, 0}, {0, 0}, {0, 1}},
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
    {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
};
