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
#include "scene/screen_bounds.h"
#include "scene/tower_frame.h"
#include "scene/world.h"
#include "util/gl.h"

namespace {
// Tile-local bounds: the floor square, the upright tower with its panels
// 0.0001 outside the body, and its reflection below the floor.
constexpr Box kFloorBox = {{-3.5f, -0.0001f, -3.5f}, {3.5f, -0.0001f, 3.5f}};
constexpr Box kTowerBox = {{-1.0001f, 0.0f, -1.0001f}, {1.0001f, 5.0f, 1.0001f}};
constexpr Box kReflectionBox = {{-1.0001f, -5.0f, -1.0001f}, {1.0001f, 0.0f, 1.0001f}};

// What every pass of one frame shares: the camera's view, made once, and
// with it the clip transform and the viewport the bounds are judged by.
struct FrameView {
    GLfloat view[16];
    ClipTransform clip;
    Screen screen;
};

// Visits the reference's window of tiles in the reference's order, handing
// over each tile (a, b) whose object may show, and the last tile always:
// visit(a, b, last).
template <class Visit>
void VisitTiles(const FrameView& frame, const Box& box, Visit visit) {
    const TileWindow window = TileWindowAround(camera.targetX, camera.targetZ);
    for (int Z = window.firstz; Z <= window.lastz; Z += 7) {
        for (int X = window.firstx; X <= window.lastx; X += 7) {
            const int a = X / 7 - 10;
            const int b = Z / 7 - 10;
            const bool last = X == window.lastx && Z == window.lastz;
            if (last || !OutsideView(frame.clip, box, a, b)) visit(a, b, last);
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

// The tiles handed over for a box, in order: the two floor passes share
// them (the floor's box and the view are the same for both).
struct Tile {
    int a, b;
};
void TilesShowing(const FrameView& frame, const Box& box, std::vector<Tile>* tiles) {
    tiles->clear();
    VisitTiles(frame, box, [&](int a, int b, bool) { tiles->push_back({a, b}); });
}

// A tile pass: draw(tower) for each tile.
template <class DrawTile>
void TilePass(const FrameView& frame, const std::vector<Tile>& tiles, DrawTile draw) {
    for (const Tile& tile : tiles) {
        LoadTileMatrix(frame.view, tile.a, tile.b, false);
        draw(gibsons[TowerIndex(tile.a, tile.b)]);
    }
}

// One draw call of a tower pass as the reference makes it: a tower's body,
// or a run of its panels on one texture within one panel routine (GL sends
// such a run as one draw: rebinding the bound texture changes nothing).
struct TowerDraw {
    int a, b;
    const Zideza* tower;
    int first, count;  // the run's panels in the pass's panel list; no panels: the body
};

// A tower pass's draw calls, with the screen cells of each for ordering and
// the panels the runs send; the pass's last tile is kept apart.
struct TowerPassDraws {
    std::vector<TowerDraw> draws;
    std::vector<OrderedDraw> cells;  // one per draw
    std::vector<PanelQuad> panels;
    int lasta = 0, lastb = 0;
};

// Collect and bound: every tile's body then its panels, in the reference's
// draw calls. The calls are kept whole and apart: llvmpipe can round a
// vertex differently depending on the rest of its draw call (it clips, or
// not, a whole call at a time), so merging or splitting calls could move an
// edge pixel. Runs wholly off screen are left out.
void CollectTowerDraws(const FrameView& frame, const Box& box, bool mirrored, TowerPassDraws* pass) {
    constexpr uint32_t kBodyKey = 0;
    float bodycorners[8][3];
    BoxCorners(kTowerBox, bodycorners);  // the body, upright, with a margin
    VisitTiles(frame, box, [&](int a, int b, bool last) {
        if (last) {
            pass->lasta = a;
            pass->lastb = b;
            return;
        }
        const Zideza& tower = gibsons[TowerIndex(a, b)];
        OrderedDraw body{kBodyKey, 0, 0, 0, 0};
        ScreenCells(frame.clip, frame.screen, bodycorners, 8, mirrored, a, b, &body);
        pass->draws.push_back({a, b, &tower, 0, 0});
        pass->cells.push_back(body);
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
                if (!ScreenCells(frame.clip, frame.screen, corners, 4, mirrored, a, b, &panel)) continue;
                onscreen = true;
                run.x0 = std::min(run.x0, panel.x0);
                run.y0 = std::min(run.y0, panel.y0);
                run.x1 = std::max(run.x1, panel.x1);
                run.y1 = std::max(run.y1, panel.y1);
            }
            if (onscreen) {
                pass->draws.push_back({a, b, &tower, int(pass->panels.size()), end - first});
                pass->cells.push_back(run);
                pass->panels.insert(pass->panels.end(), quads + first, quads + end);
            }
            first = end;
        }
    });
}

// Draw, in the given order. The bodies set all the state the panels after
// them rely on (lit, not blended, alpha-tested, unfogged, the pass's
// material); a run changes only the bound texture, and texturing, which the
// bodies turn off. Bodies drawn one after another share their state: it is
// set before the first and put back for the panels after the last, rather
// than changed back and forth around each, which Mesa and llvmpipe would
// check over again at every body. The pass's last tile is drawn after all
// the others exactly as the reference draws it, which is always a valid
// place for it (it comes last anyway) and leaves the reference's state.
void DrawTowerDraws(const FrameView& frame, const TowerPassDraws& pass, const std::vector<int>& order, bool mirrored) {
    const TowerDraw* previous = nullptr;
    bool textured = false, bodystate = false;
    for (int index : order) {
        const TowerDraw& d = pass.draws[size_t(index)];
        if (d.count == 0) {
            LoadTileMatrix(frame.view, d.a, d.b, mirrored);
            if (!bodystate) Zideza::SetBodyState(mirrored);
            bodystate = true;
            Zideza::SendBody();
            textured = false;
            previous = &d;
            continue;
        }
        if (bodystate) Zideza::EndBodyState();
        bodystate = false;
        const unsigned int texture = pass.panels[size_t(d.first)].texture;
        const bool sametile = previous != nullptr && previous->a == d.a && previous->b == d.b;
        // A run right after a run on the same texture would join its draw
        // call: loading the matrix again keeps them apart.
        const bool joins = sametile && previous->count > 0 && pass.panels[size_t(previous->first)].texture == texture;
        if (!sametile || joins) LoadTileMatrix(frame.view, d.a, d.b, mirrored);
        if (!textured) glEnable(GL_TEXTURE_2D);
        textured = true;
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        for (int k = d.first; k < d.first + d.count; ++k) Zideza::SendPanel(pass.panels[size_t(k)]);
        glEnd();
        previous = &d;
    }
    if (bodystate) Zideza::EndBodyState();

    LoadTileMatrix(frame.view, pass.lasta, pass.lastb, false);
    gibsons[TowerIndex(pass.lasta, pass.lastb)].Draw(mirrored);
}

// A tower pass: collect and bound, order (grouping the calls by texture
// where they share no pixel), draw.
// The lists are kept from pass to pass, emptied, so that a frame does not
// grow them again from nothing (a few hundred draws and a few thousand
// panels a pass).
void TowerPass(const FrameView& frame, const Box& box, bool mirrored) {
    static TowerPassDraws pass;
    static std::vector<int> order;
    pass.draws.clear();
    pass.cells.clear();
    pass.panels.clear();
    CollectTowerDraws(frame, box, mirrored, &pass);
    OrderByKey(pass.cells, 128, &order);
    DrawTowerDraws(frame, pass, order, mirrored);
}

}  // namespace

void DrawTowerFrameFast() {
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    FrameView frame{};
    glLoadIdentity();
    camera.LoadMatrix();
    glGetFloatv(GL_MODELVIEW_MATRIX, frame.view);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    frame.clip = MakeClipTransform(projection, frame.view);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    frame.screen = {double(viewport[0]), double(viewport[1]), double(viewport[2]), double(viewport[3])};

    static std::vector<Tile> floortiles;
    TilesShowing(frame, kFloorBox, &floortiles);
    TilePass(frame, floortiles, [](const Zideza& tower) { tower.DrawFloor(false); });
    TowerPass(frame, kReflectionBox, true);
    TilePass(frame, floortiles, [](const Zideza& tower) { tower.DrawFloor(true); });
    for (const Electron& electron : electrons) {
        glLoadMatrixf(frame.view);
        electron.TranslateMatrix();
        electron.Draw();
    }
    TowerPass(frame, kTowerBox, false);
    PresentFrame();
}
