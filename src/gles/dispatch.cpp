// The dispatching functions: each asks which renderer draws and calls the
// system's OpenGL or the shader layer. The branch costs the fixed-function
// renderer a predictable jump a call, next to Mesa's own work for it.
#include <GL/gl.h>
#include <GL/glu.h>

#define VORLUNE_DISPATCH_DEFINITIONS
#include "gles/dispatch.h"
#include "gles/gl_layer.h"
#include "gles/matrix.h"

namespace vgl {
namespace {
#ifdef VORLUNE_SHADERS_ONLY
// The browser's build has no fixed-function OpenGL: the layer always draws,
// and the branches below that would call the system's OpenGL fold away at
// compile time, so that nothing refers to functions WebGL does not have.
constexpr bool shaders = true;
#else
// Starts false, so the fixed-function renderer draws until UseRenderer starts the layer; only
// UseRenderer sets it and only StopRenderer clears it.
bool shaders = false;  // the shader layer draws
#endif

// The layer has no rotate, perspective or look-at entry: those calls build their matrix here and
// hand it to the layer's MultMatrix.
void Multiply(const Matrix4& m) { gles::MultMatrix(m.m); }
}  // namespace

// Returns true once the chosen renderer draws; on false, error holds the reason, and in builds
// with both renderers shaders stays false.
bool UseRenderer(Renderer renderer, std::string* error) {
    // Tears down the current renderer first, so choosing again, even the same renderer, begins
    // from a stopped layer.
    StopRenderer();
#ifdef VORLUNE_SHADERS_ONLY
    // shaders cannot be turned off in this build, so Fixed is refused rather than drawn with the
    // layer.
    if (renderer == Renderer::Fixed) {
        *error = "this build draws only with shaders";
        return false;
    }
    return gles::Start(error);
#else
    // Fixed needs no set-up: StopRenderer has just left shaders false.
    if (renderer == Renderer::Fixed) return true;
    if (!gles::Start(error)) return false;
    // Set only after a successful start, so a failed start leaves every call going to the system's
    // OpenGL.
    shaders = true;
    return true;
#endif
}

Renderer CurrentRenderer() { return shaders ? Renderer::Gles : Renderer::Fixed; }

void StopRenderer() {
    // In builds with both renderers a second call finds shaders false and does nothing; in the
    // shaders-only build it calls gles::Stop again.
    if (shaders) gles::Stop();
#ifndef VORLUNE_SHADERS_ONLY
    shaders = false;
#endif
}

void FinishFrame() {
    // The fixed-function renderer draws as each call comes, so only the layer has gathered work to
    // send.
    if (shaders) gles::Flush();
}

// Each wrapper tests shaders on every call, so a change of renderer holds from the next call on;
// the v forms unpack their array into the layer's scalar entries.
void Begin(GLenum mode) { shaders ? gles::Begin(mode) : glBegin(mode); }
void End() { shaders ? gles::End() : glEnd(); }
void Vertex3f(GLfloat x, GLfloat y, GLfloat z) { shaders ? gles::Vertex(x, y, z) : glVertex3f(x, y, z); }
void Vertex3fv(const GLfloat* v) { shaders ? gles::Vertex(v[0], v[1], v[2]) : glVertex3fv(v); }
void Normal3f(GLfloat x, GLfloat y, GLfloat z) { shaders ? gles::Normal(x, y, z) : glNormal3f(x, y, z); }
void Normal3fv(const GLfloat* v) { shaders ? gles::Normal(v[0], v[1], v[2]) : glNormal3fv(v); }
void TexCoord2f(GLfloat s, GLfloat t) { shaders ? gles::TexCoord(s, t) : glTexCoord2f(s, t); }
void TexCoord2fv(const GLfloat* v) { shaders ? gles::TexCoord(v[0], v[1]) : glTexCoord2fv(v); }
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { shaders ? gles::Color(r, g, b, a) : glColor4f(r, g, b, a); }
void MatrixMode(GLenum mode) { shaders ? gles::MatrixMode(mode) : glMatrixMode(mode); }
void LoadIdentity() { shaders ? gles::LoadIdentity() : glLoadIdentity(); }
void LoadMatrixf(const GLfloat* m) { shaders ? gles::LoadMatrix(m) : glLoadMatrixf(m); }
void Translatef(GLfloat x, GLfloat y, GLfloat z) { shaders ? gles::Translate(x, y, z) : glTranslatef(x, y, z); }
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    // The rotation matrix is built by Rotation and passed through Multiply.
    shaders ? Multiply(Rotation(angle, x, y, z)) : glRotatef(angle, x, y, z);
}
void Scalef(GLfloat x, GLfloat y, GLfloat z) { shaders ? gles::Scale(x, y, z) : glScalef(x, y, z); }
void PushMatrix() { shaders ? gles::PushMatrix() : glPushMatrix(); }
void PopMatrix() { shaders ? gles::PopMatrix() : glPopMatrix(); }
void GetFloatv(GLenum name, GLfloat* values) {
    // When the layer does not answer a name (GetFloat returns false), the system's glGetFloatv is
    // asked instead; GetIntegerv below works the same way.
    if (!shaders || !gles::GetFloat(name, values)) glGetFloatv(name, values);
}
void GetIntegerv(GLenum name, GLint* values) {
    if (!shaders || !gles::GetInteger(name, values)) glGetIntegerv(name, values);
}
void Enable(GLenum capability) { shaders ? gles::Enable(capability, true) : glEnable(capability); }
void Disable(GLenum capability) { shaders ? gles::Enable(capability, false) : glDisable(capability); }
void Lightfv(GLenum light, GLenum name, const GLfloat* values) {
    shaders ? gles::Light(light, name, values) : glLightfv(light, name, values);
}
void Materialfv(GLenum face, GLenum name, const GLfloat* values) {
    shaders ? gles::Material(face, name, values) : glMaterialfv(face, name, values);
}
// The layer's Fog reads a pointer; the address of the by-value parameter stays valid for the whole
// call.
void Fogf(GLenum name, GLfloat value) { shaders ? gles::Fog(name, &value) : glFogf(name, value); }
void Fogi(GLenum name, GLint value) {
    // The integer is turned into a float so it can take the same pointer path as Fogf.
    const GLfloat asfloat = GLfloat(value);
    shaders ? gles::Fog(name, &asfloat) : glFogi(name, value);
}
void Fogfv(GLenum name, const GLfloat* values) { shaders ? gles::Fog(name, values) : glFogfv(name, values); }
void Hint(GLenum target, GLenum mode) { shaders ? gles::Hint(target, mode) : glHint(target, mode); }
void ShadeModel(GLenum mode) { shaders ? gles::ShadeModel(mode) : glShadeModel(mode); }
void AlphaFunc(GLenum function, GLclampf reference) {
    shaders ? gles::AlphaFunc(function, reference) : glAlphaFunc(function, reference);
}
void BlendFunc(GLenum source, GLenum destination) {
    shaders ? gles::BlendFunc(source, destination) : glBlendFunc(source, destination);
}
void DepthFunc(GLenum function) { shaders ? gles::DepthFunc(function) : glDepthFunc(function); }
void TexGeni(GLenum coordinate, GLenum name, GLint value) {
    shaders ? gles::TexGen(coordinate, name, value) : glTexGeni(coordinate, name, value);
}
void Clear(GLbitfield mask) { shaders ? gles::Clear(mask) : glClear(mask); }
void ClearDepth(GLclampd depth) { shaders ? gles::ClearDepth(depth) : glClearDepth(depth); }
void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    shaders ? gles::Viewport(x, y, width, height) : glViewport(x, y, width, height);
}
void Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    shaders ? gles::Scissor(x, y, width, height) : glScissor(x, y, width, height);
}
void BindTexture(GLenum target, GLuint name) { shaders ? gles::BindTexture(target, name) : glBindTexture(target, name); }
void TexParameteri(GLenum target, GLenum name, GLint value) {
    shaders ? gles::TexParameter(target, name, value) : glTexParameteri(target, name, value);
}
void TexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const GLvoid* pixels) {
    if (shaders) gles::TexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
    else glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}
void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
    shaders ? gles::ReadPixels(x, y, width, height, format, type, pixels)
            : glReadPixels(x, y, width, height, format, type, pixels);
}
void Finish() {
    if (shaders) gles::Flush();
    // Called under both renderers, after the layer's gathered drawing has been sent, so the wait
    // covers that drawing too.
    glFinish();
}
const GLubyte* GetString(GLenum name) {
    // Only the extension list is the layer's own; every other name, and every name under the
    // fixed-function renderer, comes from the system.
    if (shaders && name == GL_EXTENSIONS) return reinterpret_cast<const GLubyte*>(gles::Extensions());
    return glGetString(name);
}
void Perspective(GLdouble fovy, GLdouble aspect, GLdouble znear, GLdouble zfar) {
    // The leading :: reaches the global matrix builder, which this function's own name would
    // otherwise hide; LookAt below does the same.
    shaders ? Multiply(::Perspective(fovy, aspect, znear, zfar)) : gluPerspective(fovy, aspect, znear, zfar);
}
void LookAt(GLdouble eyex, GLdouble eyey, GLdouble eyez, GLdouble centrex, GLdouble centrey, GLdouble centrez,
            GLdouble upx, GLdouble upy, GLdouble upz) {
    if (shaders) Multiply(::LookAt(eyex, eyey, eyez, centrex, centrey, centrez, upx, upy, upz));
    else gluLookAt(eyex, eyey, eyez, centrex, centrey, centrez, upx, upy, upz);
}
#ifdef VORLUNE_SHADERS_ONLY
// The layer's sphere needs no quadric: a token stands for one, so that the
// scene's check for a failed allocation passes.
GLUquadric* NewQuadric() {
    // One static byte gives a non-null pointer that stays valid for the whole run; the functions
    // here never read through it.
    static char token;
    return reinterpret_cast<GLUquadric*>(&token);
}
// The layer's sphere takes no quadric, so these do nothing and DeleteQuadric never frees the
// token.
void QuadricTexture(GLUquadric*, GLboolean) {}
void DeleteQuadric(GLUquadric*) {}
#else
// With both renderers a real GLU quadric is made even while the layer draws; Sphere hands it only
// to gluSphere.
GLUquadric* NewQuadric() { return gluNewQuadric(); }
void QuadricTexture(GLUquadric* quadric, GLboolean texture) { gluQuadricTexture(quadric, texture); }
void DeleteQuadric(GLUquadric* quadric) { gluDeleteQuadric(quadric); }
#endif
// The quadric is ignored on the layer's path, which takes only radius, slices and stacks.
void Sphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks) {
    // The scene's balls are textured, smooth and seen from outside, the
    // quadric's one form the layer draws.
    shaders ? gles::Sphere(radius, slices, stacks) : gluSphere(quadric, radius, slices, stacks);
}
}  // namespace vgl
