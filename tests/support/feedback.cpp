/*
 * Captures the vertices a draw callback sends by running it in GL feedback mode under an
 * orthographic -10..10 projection and an identity model-view, then turning the window coordinates
 * GL reports back into object coordinates. The caller's projection matrix is pushed and restored,
 * but the model-view is left as identity.
 */
#include "support/feedback.h"

#include "support/test_host.h"
#include "util/gl.h"

std::vector<CapturedVertex> CaptureVertices(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 18);  // room for the smiley ball, 35 x 35
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The buffer has to be set before entering feedback mode; GL_3D_COLOR_TEXTURE gives 11 floats
    // per vertex: 3 window coordinates, 4 colour values and 4 texture coordinates.
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of values written, and the parse below reads only
    // that many.
    const GLint count = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Each vertex: x, y, z, four colour values, four texture coordinates.
    std::vector<CapturedVertex> vertices;
    for (GLint i = 0; i < count;) {
        const auto token = GLint(buffer[size_t(i++)]);
        // Any other token, such as a point, line or pass-through, ends the parse.
        if (token != GL_POLYGON_TOKEN) break;  // only polygons are drawn here
        const auto n = GLint(buffer[size_t(i++)]);
        for (GLint v = 0; v < n; ++v, i += 11) {
            const GLfloat* f = &buffer[size_t(i)];
            // This assumes a viewport of kTestWidth by kTestHeight at the origin: window x 48 of
            // 64 gives 48/64*20-10 = 5, and depth 0.25 gives 10*(1-0.5) = 5; f[7] and f[8] are s
            // and t, after the 4 colour values.
            vertices.push_back({f[0] / kTestWidth * 20.0f - 10.0f, f[1] / kTestHeight * 20.0f - 10.0f,
                                10.0f * (1.0f - 2.0f * f[2]), f[7], f[8]});
        }
    }
    return vertices;
}
