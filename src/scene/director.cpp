#include "scene/director.h"

#include <cstdint>

#include "scene/host.h"
#include "scene/tower_frame.h"
#include "scene/world.h"
#include "util/gl.h"
#include "util/rand.h"

bool holdscene = false;

namespace {
bool projectionloaded = false;  // no projection until the first scene starts
}  // namespace

namespace {
// Steps the world until it is no more than 10 ms behind the clock, rolling
// the 1-in-2000 chance that ends the scene after every step. A hit does not
// end the loop; the tick count is read afresh at every test.
template <class Step>
void StepLoop(Step step, int32_t nextstate) {
    int steps = 0;
    while (uint32_t(TickCount() - lasttick) > 10) {
        if (steps == kMaxCatchUpSteps) {
            // Drop the backlog but keep its phase: what is left is what the
            // remaining steps would have left, 1 to 10 ms.
            const uint32_t lag = TickCount() - lasttick;
            lasttick += 10 * ((lag - 1) / 10);
            break;
        }
        step();
        lasttick += 10;
        ++steps;
        if (Rand(0, 1000) == 0 && !holdscene) {
            state = nextstate;
            state_i = 0;
        }
    }
}

// A white quad blended over the last picture, 0.2 more opaque each frame.
// It clears nothing and leaves its colour current: after the fifth frame that
// is opaque white, which the unlit floor and electrons are drawn with.
void DrawFadeFrame() {
    ++state_i;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, float(state_i) / 5.0f);
    // At z = -2 the quad fills the view under the scenes' projection; before
    // the first scene no projection is loaded and it is clipped away.
    glBegin(GL_QUADS);
    glVertex3f(100.0f, 100.0f, -2.0f);
    glVertex3f(-100.0f, 100.0f, -2.0f);
    glVertex3f(-100.0f, -100.0f, -2.0f);
    glVertex3f(100.0f, -100.0f, -2.0f);
    glEnd();
    PresentFrame();
}

void LoadProjection() {
    projectionloaded = true;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(viewportwidth) / double(viewportheight), double(0.001f), 10000.0);
}

void SetLight(const GLfloat ambient[4], const GLfloat position[4]) {
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    // The model-view matrix is the identity here (the fade frame loaded it),
    // so the light sits in eye coordinates and moves with the viewer.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

// Fog is set up but not enabled: the floor turns it on, the towers off.
void SetUpTowerScene() {
    glFogi(GL_FOG_MODE, GL_LINEAR);
    const GLfloat fogcolour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glFogfv(GL_FOG_COLOR, fogcolour);
    glFogf(GL_FOG_DENSITY, 0.35f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 100.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat position[4] = {-1.5f, 1.0f, -400.0f, 1.0f};
    SetLight(ambient, position);
    LoadProjection();
}

void SetUpSmileyScene() {
    glDisable(GL_ALPHA_TEST);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat position[4] = {-10.0f, 10.0f, 30.0f, 1.0f};
    SetLight(ambient, position);
    LoadProjection();
}

void StepTowerWorld() {
    camera.Tick();
    for (Zideza& tower : gibsons) tower.Tick();
    for (Electron& electron : electrons) electron.Tick();
}

void StepSmileys() {
    for (Smiley& smiley : smileys) smiley.Tick();
}
}  // namespace

// The four blocks run in this order, each only if state holds its number when
// it is reached, so one call may present a scene's last frame and the first
// fade frame, or the last fade frame and the next scene's first frame.
void DrawScene() {
    if (state == 0) {
        DrawFadeFrame();
        if (state_i > 4) {
            SetUpTowerScene();
            state = 1;
        }
    }
    if (state == 1) {
        StepLoop(StepTowerWorld, 2);
        DrawTowerFrame();
    }
    if (state == 2) {
        DrawFadeFrame();
        if (state_i > 4) {
            SetUpSmileyScene();
            state = 3;
        }
    }
    if (state == 3) {
        StepLoop(StepSmileys, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Smiley& smiley : smileys) smiley.Draw();
        PresentFrame();
    }
}

void ResizeViewport(int width, int height) {
    viewportwidth = width;
    viewportheight = height;
    glViewport(0, 0, width, height);
    if (!projectionloaded) return;
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    LoadProjection();
    glMatrixMode(GLenum(mode));
}
