// gpu_batch: the OpenGL ES side of the layer: the shader programs, the
// vertex buffers, and the state a draw call depends on. Triangles gather in
// a batch while that state stays the same; a change ends the batch. The
// frame's batches and the state changes between them wait until the frame
// is sent (presented or read): then its vertices go up in one copy, its
// indices in another, and the calls follow in order. In a browser each
// WebGL call and copy crosses into another process, so fewer is faster.
#pragma once
#include <string>
#include <vector>

namespace gles {

// A vertex as the shaders take it, its per-vertex work done: its eye-space
// position, its colour (lit, or the current colour) and its texture
// coordinates (s, t, and r for the cube map, or an atlas texture's slot).
struct BatchVertex {
    float eye[3];
    float colour[4];
    float coord[3];
};

// What the shaders and the GPU's fixed stages need to draw a triangle.
struct DrawState {
    float projection[16] = {};
    int texturemode = 0;  // 0 none, 1 the bound 2D texture, 2 the bound cube map, 3 a 2D texture in the atlas
    bool flat = false;    // flat shading: the triangle's last vertex colours it
    int alphafunction = 0x0207;  // GL_ALWAYS when the alpha test is off
    float alphareference = 0.0f;
    int fogmode = 0;  // 0 off, else GL_LINEAR, GL_EXP or GL_EXP2
    float fogstart = 0.0f, fogend = 1.0f, fogdensity = 1.0f;
    float fogcolour[4] = {};
    bool operator==(const DrawState& other) const;
};

// A state change the layer makes between draws. It waits with the draws,
// in order, until the frame is sent.
struct GlCall {
    enum Kind { kEnable, kDisable, kBlendFunc, kDepthFunc, kClear, kClearDepth, kViewport, kScissor, kBindTexture, kTexParameter };
    Kind kind = kEnable;
    unsigned a = 0, b = 0;  // capability, mask, target, function or factors; a texture or parameter name
    int x = 0, y = 0, width = 0, height = 0;  // a rectangle, or x: a parameter's value
    float value = 0;  // the clear depth
};

bool StartBatch(std::string* error);
void StopBatch();
// The context was lost, and its objects with it: forgets their names
// without freeing them (a lost context's names belong to nothing now), and
// drops the frame being gathered.
void ForgetBatch();
// The state the next triangles are drawn with; sends the batch first if it
// differs from theirs.
void UseDrawState(const DrawState& state);
// Adds a primitive's vertices (false for more than a buffer holds, 32768);
// its triangles then name them by their place in it, 0 the first. A
// triangle's last vertex gives a flat triangle its colour.
bool AddVertices(const std::vector<BatchVertex>& vertices);
void AddTriangle(unsigned a, unsigned b, unsigned c);
// Ends the open batch: its triangles become one draw call of the frame.
void SendBatch();
// Ends the open batch and keeps a state change after it.
void Defer(const GlCall& call);
// Sends the frame so far: all its vertices and triangles in one upload
// each, then its draws and state changes in order. Whatever reads the
// picture or calls OpenGL ES directly sends the frame first.
void SendFrame();
// Draw calls sent since the program started, for the benchmarks.
unsigned long DrawCallsSent();

}  // namespace gles
