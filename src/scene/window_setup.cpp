#include "scene/window_setup.h"

#include <cstring>

#include "assets/texture.h"
#include "scene/world.h"
#include "util/gl.h"

bool CubeMapSupported(const char* extensions) {
    return extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_cube_map") != nullptr;
}

bool SetUpRenderContextWithTextures(int width, int height) {
    SetUpRenderContext(width, height);
    return TexturesLoaded();
}

void SetUpRenderContext(int width, int height) {
    viewportwidth = width;
    viewportheight = height;
    glViewport(0, 0, width, height);
    LoadTextures();
    glShadeModel(GL_FLAT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_MULTISAMPLE);
    // A new buffer holds whatever the driver left in that memory, and the
    // first fade frames draw nothing over it (no projection yet): start black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
