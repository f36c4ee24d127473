// dispatch: sends each GL and GLU call the scene and the hosts make either
// to the system's OpenGL (the fixed-function renderer) or to the shader
// layer on OpenGL ES 3.0, as the renderer chosen at start-up says. Included
// by util/gl.h after GL's own headers, in builds that have both renderers:
// the names below then stand for the dispatching functions, so that the
// scene's source reads as plain OpenGL 1.x either way.
#pragma once
#include <string>

#include "gles/renderer.h"

namespace vgl {
// Which renderer draws. Gles must be chosen with an OpenGL ES 3.0 context
// current: it starts the layer on it (false, with the reason, if it cannot).
bool UseRenderer(Renderer renderer, std::string* error);
Renderer CurrentRenderer();
// Frees the layer's objects while its context is current.
void StopRenderer();
// Draws what the shader layer has gathered: before a frame is presented.
void FinishFrame();

void Begin(GLenum mode);
void End();
void Vertex3f(GLfloat x, GLfloat y, GLfloat z);
void Vertex3fv(const GLfloat* v);
void Normal3f(GLfloat x, GLfloat y, GLfloat z);
void Normal3fv(const GLfloat* v);
void TexCoord2f(GLfloat s, GLfloat t);
void TexCoord2fv(const GLfloat* v);
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void MatrixMode(GLenum mode);
void LoadIdentity();
void LoadMatrixf(const GLfloat* m);
void Translatef(GLfloat x, GLfloat y, GLfloat z);
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void Scalef(GLfloat x, GLfloat y, GLfloat z);
void PushMatrix();
void PopMatrix();
void GetFloatv(GLenum name, GLfloat* values);
void GetIntegerv(GLenum name, GLint* values);
void Enable(GLenum capability);
void Disable(GLenum capability);
void Lightfv(GLenum light, GLenum name, const GLfloat* values);
void Materialfv(GLenum face, GLenum name, const GLfloat* values);
void Fogf(GLenum name, GLfloat value);
void Fogi(GLenum name, GLint value);
void Fogfv(GLenum name, const GLfloat* values);
void Hint(GLenum target, GLenum mode);
void ShadeModel(GLenum mode);
void AlphaFunc(GLenum function, GLclampf reference);
void BlendFunc(GLenum source, GLenum destination);
void DepthFunc(GLenum function);
void TexGeni(GLenum coordinate, GLenum name, GLint value);
void Clear(GLbitfield mask);
void ClearDepth(GLclampd depth);
void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
void BindTexture(GLenum target, GLuint name);
void TexParameteri(GLenum target, GLenum name, GLint value);
void TexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const GLvoid* pixels);
void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels);
void Finish();
const GLubyte* GetString(GLenum name);
void Perspective(GLdouble fovy, GLdouble aspect, GLdouble znear, GLdouble zfar);
void LookAt(GLdouble eyex, GLdouble eyey, GLdouble eyez, GLdouble centrex, GLdouble centrey, GLdouble centrez,
            GLdouble upx, GLdouble upy, GLdouble upz);
GLUquadric* NewQuadric();
void QuadricTexture(GLUquadric* quadric, GLboolean texture);
void DeleteQuadric(GLUquadric* quadric);
void Sphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks);
}  // namespace vgl

// The dispatcher's own source calls the real functions by these names.
#ifndef VORLUNE_DISPATCH_DEFINITIONS
#define glBegin vgl::Begin
#define glEnd vgl::End
#define glVertex3f vgl::Vertex3f
#define glVertex3fv vgl::Vertex3fv
#define glNormal3f vgl::Normal3f
#define glNormal3fv vgl::Normal3fv
#define glTexCoord2f vgl::TexCoord2f
#define glTexCoord2fv vgl::TexCoord2fv
#define glColor4f vgl::Color4f
#define glMatrixMode vgl::MatrixMode
#define glLoadIdentity vgl::LoadIdentity
#define glLoadMatrixf vgl::LoadMatrixf
#define glTranslatef vgl::Translatef
#define glRotatef vgl::Rotatef
#define glScalef vgl::Scalef
#define glPushMatrix vgl::PushMatrix
#define glPopMatrix vgl::PopMatrix
#define glGetFloatv vgl::GetFloatv
#define glGetIntegerv vgl::GetIntegerv
#define glEnable vgl::Enable
#define glDisable vgl::Disable
#define glLightfv vgl::Lightfv
#define glMaterialfv vgl::Materialfv
#define glFogf vgl::Fogf
#define glFogi vgl::Fogi
#define glFogfv vgl::Fogfv
#define glHint vgl::Hint
#define glShadeModel vgl::ShadeModel
#define glAlphaFunc vgl::AlphaFunc
#define glBlendFunc vgl::BlendFunc
#define glDepthFunc vgl::DepthFunc
#define glTexGeni vgl::TexGeni
#define glClear vgl::Clear
#define glClearDepth vgl::ClearDepth
#define glViewport vgl::Viewport
#define glScissor vgl::Scissor
#define glBindTexture vgl::BindTexture
#define glTexParameteri vgl::TexParameteri
#define glTexImage2D vgl::TexImage2D
#define glReadPixels vgl::ReadPixels
#define glFinish vgl::Finish
#define glGetString vgl::GetString
#define gluPerspective vgl::Perspective
#define gluLookAt vgl::LookAt
#define gluNewQuadric vgl::NewQuadric
#define gluQuadricTexture vgl::QuadricTexture
#define gluDeleteQuadric vgl::DeleteQuadric
#define gluSphere vgl::Sphere
#endif
