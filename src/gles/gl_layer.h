// gl_layer: the part of OpenGL 1.x and GLU that the scene uses, drawn with
// shaders on an OpenGL ES 3.0 context. The fixed-function pipeline's
// per-vertex work (the model-view transform, lighting, reflection-map
// texture coordinates) is done here on the CPU as each vertex arrives, by
// the equations of the OpenGL 1.x definition; the vertices gather in one
// buffer, and consecutive primitives go to the GPU in one draw call until a
// state that the shaders or the GPU see changes (texture, blending, depth,
// alpha test, fog, shading, projection); the frame's draws and state
// changes are made together when it is presented or read (gpu_batch.h).
// The per-fragment work (texturing in the modulate environment, fog, alpha
// test) is in the fragment shader.
//
// Plain C types, so that this header goes with either GL's headers.
#pragma once
#include <string>

namespace gles {

// Compiles the shaders and makes the buffers on the current OpenGL ES 3.0
// context; false (with the reason) if it cannot.
bool Start(std::string* error);
// Frees them while the context is still current.
void Stop();
// After the context was lost and given back (a browser's WebGL context,
// after a GPU reset): its objects are gone, so the shaders, buffers, atlas
// and stand-in textures are made again on it, and the state the caller had
// set (matrices, lights, fog, enables, blending, viewport) is kept and sent
// afresh. The caller's own textures are gone too: it makes them again.
// False (with the reason) if they cannot be made.
bool Rebuild(std::string* error);

void Begin(unsigned mode);
void End();
void Vertex(float x, float y, float z);
void Normal(float x, float y, float z);
void TexCoord(float s, float t);
void Color(float r, float g, float b, float a);

void MatrixMode(unsigned mode);
void LoadIdentity();
void LoadMatrix(const float m[16]);
void MultMatrix(const float m[16]);  // current = current * m
// current = current * translation or scaling, with only the products that
// are not by 0 or 1 (the same sums, in the same order, as the full product).
void Translate(float x, float y, float z);
void Scale(float x, float y, float z);
void PushMatrix();
void PopMatrix();
// The model-view or projection matrix, the viewport or the matrix mode;
// false for anything else.
bool GetFloat(unsigned name, float* values);
bool GetInteger(unsigned name, int* values);

void Enable(unsigned capability, bool on);
void Light(unsigned light, unsigned name, const float* values);
void Material(unsigned face, unsigned name, const float* values);
void Fog(unsigned name, const float* values);
void Hint(unsigned target, unsigned mode);
void ShadeModel(unsigned mode);
void AlphaFunc(unsigned function, float reference);
void BlendFunc(unsigned source, unsigned destination);
void DepthFunc(unsigned function);
void TexGen(unsigned coordinate, unsigned name, int value);

void Clear(unsigned mask);
void ClearDepth(double depth);
void Viewport(int x, int y, int width, int height);
void Scissor(int x, int y, int width, int height);

void BindTexture(unsigned target, unsigned name);
void TexParameter(unsigned target, unsigned name, int value);  // GL_CLAMP becomes edge clamping
void TexImage2D(unsigned target, int level, int internalformat, int width, int height, int border, unsigned format,
                unsigned type, const void* pixels);

// GLU's textured sphere, drawn through the calls above.
void Sphere(double radius, int slices, int stacks);

// Sends what is gathered. Reading pixels, finishing and presenting a frame
// call it first.
void Flush();
// RGB reads, which OpenGL ES does not offer, are read as RGBA and packed.
void ReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels);
// Counts since the program started, for the benchmarks: the primitives
// (glBegin/glEnd pairs) the scene drew, and the draw calls that carried them.
unsigned long Primitives();
unsigned long DrawCalls();

// The context's extensions, with GL_EXT_texture_cube_map: cube maps are
// part of OpenGL ES 3.0 itself, so the cube-map check always passes.
const char* Extensions();

}  // namespace gles
