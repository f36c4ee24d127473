// The fast tower frame: the reference frame's passes, in its order and with
// its clears, drawing the same tiles in the same order, less those that
// cannot show:
//  - a tile whose object lies wholly outside one plane of the view volume
//    puts no pixel on screen (depth testing is off, so it hides nothing
//    either); the test is on the object's box, in homogeneous clip space,
//    with a margin for the GL's single-precision arithmetic;
//  - the view matrix that gluLookAt leaves is the same for every tile of a
//    frame, so it is made once and loaded, which gives the very same matrix;
//  - in the two tower passes, a draw call (a body, or a run of panels on one
//    texture) may move ahead of earlier calls that touch none of its pixels,
//    so that calls on one texture follow one another: at every change of
//    texture llvmpipe copies its whole fragment state, and that copying was
//    the largest single cost of a small frame. Calls wholly off screen are
//    left out;
//  - depth testing is off throughout the tower scene, so neither depth nor
//    stencil is read or written; their clears are left out (the smiley
//    scene clears depth before it draws).
// Each draw routine sets all the state it relies on, so skipping a tile
// changes nothing for the next one; the last tile of a pass is always drawn
// so that the state a pass leaves behind is the reference's too.
#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/draw_order.h"
#include "scene/host.h"
#include "scene/tower_frame.h"
#include "scene/world.h"
#include "util/gl.h"

namespace {
struct Box {
    float lo[3], hi[3];
};
// Tile-local bounds: the floor square, the upright tower with its panels
// 0.0001 outside the body, and its reflection below the floor.
constexpr Box kFloorBox = {{-3.5f, -0.0001f, -3.5f}, {3.5f, -0.0001f, 3.5f}};
constexpr Box kTowerBox = {{-1.0001f, 0.0f, -1.0001f}, {1.0001f, 5.0f, 1.0001f}};
constexpr Box kReflectionBox = {{-1.0001f, -5.0f, -1.0001f}, {1.0001f, 0.0f, 1.0001f}};

// The product of projection and view, column-major as GL keeps it.
double clip[16];

void MakeClipMatrix(const GLfloat view[16]) {
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double(projection[k * 4 + r]) * double(view[c * 4 + k]);
            clip[c * 4 + r] = sum;
        }
}

// The box's eight corners.
void BoxCorners(const Box& box, float corners[8][3]) {
    for (int corner = 0; corner < 8; ++corner)
        for (int axis = 0; axis < 3; ++axis) corners[corner][axis] = (corner >> axis) & 1 ? box.hi[axis] : box.lo[axis];
}

// A tile-local point moved to tile (a, b), turned upside down for the
// reflections, in homogeneous clip coordinates.
void ToClip(const float point[3], int a, int b, bool mirrored, double q[4]) {
    const double p[3] = {double(point[0]) + 7.0 * a, mirrored ? -double(point[1]) : double(point[1]),
                         double(point[2]) + 7.0 * b};
    for (int r = 0; r < 4; ++r) q[r] = clip[r] * p[0] + clip[4 + r] * p[1] + clip[8 + r] * p[2] + clip[12 + r];
}

// True when the box, moved to tile (a, b), lies wholly beyond one of the six
// planes of the view volume, by more than rounding could account for.
bool OutsideView(const Box& box, int a, int b) {
    float corners[8][3];
    BoxCorners(box, corners);
    bool outside[6] = {true, true, true, true, true, true};
    for (const float* corner : corners) {
        double q[4];
        ToClip(corner, a, b, false, q);
        const double w = q[3];
        for (int axis = 0; axis < 3; ++axis) {
            const double margin = 1e-4 * (std::fabs(q[axis]) + std::fabs(w)) + 1e-6;
            if (!(q[axis] < -w - margin)) outside[2 * axis] = false;
            if (!(q[axis] > w + margin)) outside[2 * axis + 1] = false;
        }
    }
    for (bool o : outside)
        if (o) return true;
    return false;
}

// Visits the reference's window of tiles in the reference's order, handing
// over each tile (a, b) whose object may show, and the last tile always:
// visit(a, b, last).
template <class Visit>
void VisitTiles(const Box& box, Visit visit) {
    const TileWindow window = TileWindowAround(camera.targetX, camera.targetZ);
    for (int Z = window.firstz; Z <= window.lastz; Z += 7) {
        for (int X = window.firstx; X <= window.lastx; X += 7) {
            const int a = X / 7 - 10;
            const int b = Z / 7 - 10;
            const bool last = X == window.lastx && Z == window.lastz;
            if (last || !OutsideView(box, a, b)) visit(a, b, last);
        }
    }
}

// The reference's matrix for a tile: the view, moved to the tile and, for
// the reflections, turned upside down, by the same GL calls.
void LoadTileMatrix(const GLfloat view[16], int a, int b, bool mirrored) {
    glLoadMatrixf(view);
    glTranslatef(float(7 * a), 0.0f, float(7 * b));
    if (mirrored) glScalef(1.0f, -1.0f, 1.0f);
}

// A tile pass: draw(tower) for each tile handed over.
template <class DrawTile>
void TilePass(const GLfloat view[16], const Box& box, DrawTile draw) {
    VisitTiles(box, [&](int a, int b, bool) {
        LoadTileMatrix(view, a, b, false);
        draw(gibsons[TowerIndex(a, b)]);
    });
}

// The viewport, for placing draws on the ordering grid.
double screenx, screeny, screenwidth, screenheight;

// The grid cells a set of tile-local points may touch once drawn: the box
// around their window positions, a pixel wider all round for the GL's
// rounding. Points near or behind the eye make that box unbounded, so the
// whole grid is taken (as it is for an empty viewport). False when the box
// lies wholly off screen, where no pixel can be drawn.
bool ScreenCells(const float (*points)[3], int count, bool mirrored, int a, int b, OrderedDraw* draw) {
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    bool bounded = screenwidth > 0.0 && screenheight > 0.0;
    for (int k = 0; k < count; ++k) {
        double q[4];
        ToClip(points[k], a, b, mirrored, q);
        if (!bounded || !(q[3] > 0.5)) {
            bounded = false;
            break;
        }
        const double window[2] = {screenx + (q[0] / q[3] + 1.0) * 0.5 * screenwidth,
                                  screeny + (q[1] / q[3] + 1.0) * 0.5 * screenheight};
        if (!std::isfinite(window[0]) || !std::isfinite(window[1])) {
            bounded = false;
            break;
        }
        for (int axis = 0; axis < 2; ++axis) {
            lo[axis] = std::min(lo[axis], window[axis]);
            hi[axis] = std::max(hi[axis], window[axis]);
        }
    }
    int cells[2][2] = {{0, kOrderGridCells - 1}, {0, kOrderGridCells - 1}};
    if (bounded) {
        const double origin[2] = {screenx, screeny}, size[2] = {screenwidth, screenheight};
        for (int axis = 0; axis < 2; ++axis) {
            const double first =
                (lo[axis] - 1.0 - 1e-4 * std::fabs(lo[axis]) - origin[axis]) / size[axis] * kOrderGridCells;
            const double last =
                (hi[axis] + 1.0 + 1e-4 * std::fabs(hi[axis]) - origin[axis]) / size[axis] * kOrderGridCells;
            if (last < 0.0 || first >= kOrderGridCells) return false;
            cells[axis][0] = first <= 0.0 ? 0 : int(first);
            cells[axis][1] = last >= kOrderGridCells - 1 ? kOrderGridCells - 1 : int(last);
        }
    }
    draw->x0 = uint8_t(cells[0][0]);
    draw->x1 = uint8_t(cells[0][1]);
    draw->y0 = uint8_t(cells[1][0]);
    draw->y1 = uint8_t(cells[1][1]);
    return true;
}

// One draw call of a tower pass as the reference makes it: a tower's body,
// or a run of its panels on one texture within one panel routine (GL sends
// such a run as one draw: rebinding the bound texture changes nothing).
struct TowerDraw {
    int a, b;
    const Zideza* tower;
    int first, count;  // the run's panels in the pass's panel list; no panels: the body
};

// A tower pass: every tile's body then its panels, in the reference's draw
// calls, reordered to group them by texture. The calls are kept whole and
// apart: llvmpipe can round a vertex differently depending on the rest of
// its draw call (it clips, or not, a whole call at a time), so merging or
// splitting calls could move an edge pixel. Runs wholly off screen are left
// out. The pass's last tile is drawn after all the others exactly as the
// reference draws it, which is always a valid place for it (it comes last
// anyway) and leaves the reference's state behind.
void TowerPass(const GLfloat view[16], const Box& box, bool mirrored) {
    static std::vector<TowerDraw> draws;
    static std::vector<PanelQuad> panels;
    static std::vector<OrderedDraw> cells;
    static std::vector<int> order;
    draws.clear();
    panels.clear();
    cells.clear();
    constexpr uint32_t kBodyKey = 0;
    float bodycorners[8][3];
    BoxCorners(kTowerBox, bodycorners);  // the body, upright, with a margin
    int lasta = 0, lastb = 0;
    VisitTiles(box, [&](int a, int b, bool last) {
        if (last) {
            lasta = a;
            lastb = b;
            return;
        }
        const Zideza& tower = gibsons[TowerIndex(a, b)];
        OrderedDraw body{kBodyKey, 0, 0, 0, 0};
        ScreenCells(bodycorners, 8, mirrored, a, b, &body);
        draws.push_back({a, b, &tower, 0, 0});
        cells.push_back(body);
        PanelQuad quads[13];
        const int count = tower.Panels(quads);
        for (int first = 0; first < count;) {
            int end = first + 1;
            while (end < count && quads[end].texture == quads[first].texture && quads[end].band == quads[first].band)
                ++end;
            // The run's cells: the box around the cells of its panels
            // that can reach the screen.
            OrderedDraw run{quads[first].texture + 1, kOrderGridCells, kOrderGridCells, 0, 0};
            bool onscreen = false;
            for (int k = first; k < end; ++k) {
                float corners[4][3];
                Zideza::PanelCorners(quads[k], corners);
                OrderedDraw panel{};
                if (!ScreenCells(corners, 4, mirrored, a, b, &panel)) continue;
                onscreen = true;
                run.x0 = std::min(run.x0, panel.x0);
                run.y0 = std::min(run.y0, panel.y0);
                run.x1 = std::max(run.x1, panel.x1);
                run.y1 = std::max(run.y1, panel.y1);
            }
            if (onscreen) {
                draws.push_back({a, b, &tower, int(panels.size()), end - first});
                cells.push_back(run);
                panels.insert(panels.end(), quads + first, quads + end);
            }
            first = end;
        }
    });
    OrderByKey(cells, 128, &order);

    // The bodies set all the state the panels after them rely on (lit, not
    // blended, alpha-tested, unfogged, the pass's material); a run changes
    // only the bound texture, and texturing, which the bodies turn off.
    // Bodies drawn one after another share their state: it is set before
    // the first and put back for the panels after the last, rather than
    // changed back and forth around each, which Mesa and llvmpipe would
    // check over again at every body.
    const TowerDraw* previous = nullptr;
    bool textured = false, bodystate = false;
    for (int index : order) {
        const TowerDraw& d = draws[size_t(index)];
        if (d.count == 0) {
            LoadTileMatrix(view, d.a, d.b, mirrored);
            if (!bodystate) Zideza::SetBodyState(mirrored);
            bodystate = true;
            Zideza::SendBody();
            textured = false;
            previous = &d;
            continue;
        }
        if (bodystate) Zideza::EndBodyState();
        bodystate = false;
        const unsigned int texture = panels[size_t(d.first)].texture;
        const bool sametile = previous != nullptr && previous->a == d.a && previous->b == d.b;
        // A run right after a run on the same texture would join its draw
        // call: loading the matrix again keeps them apart.
        const bool joins = sametile && previous->count > 0 && panels[size_t(previous->first)].texture == texture;
        if (!sametile || joins) LoadTileMatrix(view, d.a, d.b, mirrored);
        if (!textured) glEnable(GL_TEXTURE_2D);
        textured = true;
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        for (int k = d.first; k < d.first + d.count; ++k) Zideza::SendPanel(panels[size_t(k)]);
        glEnd();
        previous = &d;
    }
    if (bodystate) Zideza::EndBodyState();

    LoadTileMatrix(view, lasta, lastb, false);
    gibsons[TowerIndex(lasta, lastb)].Draw(mirrored);
}

}  // namespace

void DrawTowerFrameFast() {
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    GLfloat view[16];
    glLoadIdentity();
    camera.LoadMatrix();
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    MakeClipMatrix(view);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    screenx = viewport[0];
    screeny = viewport[1];
    screenwidth = viewport[2];
    screenheight = viewport[3];

    TilePass(view, kFloorBox, [](const Zideza& tower) { tower.DrawFloor(false); });
    TowerPass(view, kReflectionBox, true);
    TilePass(view, kFloorBox, [](const Zideza& tower) { tower.DrawFloor(true); });
    for (const Electron& electron : electrons) {
        glLoadMatrixf(view);
        electron.TranslateMatrix();
        electron.Draw();
    }
    TowerPass(view, kTowerBox, false);
    PresentFrame();
}
