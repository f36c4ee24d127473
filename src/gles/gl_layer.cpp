#include "gles/gl_layer.h"

#include <GLES3/gl3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "gles/gpu_batch.h"
#include "gles/matrix.h"
#include "gles/per_vertex.h"
#include "gles/sphere.h"
#include "gles/texture_atlas.h"

namespace gles {
namespace {
// OpenGL 1.x's names for what OpenGL ES does not have.
enum : unsigned {
    kQuads = 0x0007, kQuadStrip = 0x0008, kPolygon = 0x0009,
    kMatrixMode = 0x0BA0, kModelView = 0x1700, kProjection = 0x1701, kModelViewMatrix = 0x0BA6,
    kProjectionMatrix = 0x0BA7,
    kLighting = 0x0B50, kLight0 = 0x4000, kFog = 0x0B60, kAlphaTest = 0x0BC0, kTexture2D = 0x0DE1,
    kTextureCubeMap = 0x8513, kTextureGenS = 0x0C60, kTextureGenT = 0x0C61, kTextureGenR = 0x0C62,
    kNormalize = 0x0BA1, kMultisample = 0x809D,
    kAmbient = 0x1200, kDiffuse = 0x1201, kSpecular = 0x1202, kPosition = 0x1203, kEmission = 0x1600,
    kShininess = 0x1601, kAmbientAndDiffuse = 0x1602,
    kFogDensity = 0x0B62, kFogStart = 0x0B63, kFogEnd = 0x0B64, kFogMode = 0x0B65, kFogColour = 0x0B66,
    kFlat = 0x1D00, kClamp = 0x2900,
    kGreater = 0x0204, kAlways = 0x0207,
};

struct Layer {
    // Matrices: the stacks' tops are the current matrices.
    std::vector<Matrix4> modelview{Identity()}, projection{Identity()};
    unsigned matrixmode = kModelView;
    bool normalmatrixstale = true;
    float normalmatrix[9] = {};
    // The current normal in eye space, made again only when the normal or
    // the normal matrix changes: a quad's four vertices share one normal.
    bool eyenormalstale = true;
    float eyenormal[3] = {};
    // The current vertex attributes.
    float colour[4] = {1, 1, 1, 1};
    float normal[3] = {0, 0, 1};
    float texcoord[2] = {0, 0};
    // Enables the CPU stage reads, and what it computes with.
    bool lighting = false, light0 = false, texgen[3] = {false, false, false}, texture2d = false, cubemap = false;
    bool fog = false, alphatest = false, flat = false;
    LightingModel lit;
    LightingTerms terms = Terms(lit);  // made again after a change to the light or the material
    bool termsstale = false;
    unsigned fogmode = 0x0800;  // GL_EXP
    float fogstart = 0, fogend = 1, fogdensity = 1, fogcolour[4] = {0, 0, 0, 0};
    unsigned alphafunction = kAlways;
    float alphareference = 0;
    // OpenGL ES state, as last set, so that repeats send nothing.
    bool blend = false, depthtest = false, scissortest = false;
    unsigned blendsource = GL_ONE, blenddestination = GL_ZERO, depthfunction = GL_LESS;
    std::map<unsigned long long, int> texparameters;  // (texture, name) -> value
    unsigned bound2d = 0, boundcube = 0;
    unsigned unit0 = 0;  // the object on unit 0 once the deferred binds are made: none for an atlas texture
    int atlasslot = -1;  // the atlas slot of the texture the next primitive samples, or -1
    bool drawstatestale = true;  // a state the draw state is made from has changed since it was made
    // Texture objects standing for name 0 of each target, in which the
    // scene keeps its cube map: WebGL has no default texture objects.
    unsigned standin2d = 0, standincube = 0;
    int viewport[4] = {0, 0, 0, 0};
    // The primitive being gathered between Begin and End.
    unsigned mode = 0;
    std::vector<BatchVertex> primitive;
    std::string extensions;
    std::vector<unsigned char> readback;
    std::map<std::tuple<double, int, int>, std::vector<std::vector<SphereVertex>>> spheres;  // by radius, slices, stacks
};
Layer* layer = nullptr;
unsigned long primitives = 0;  // glBegin/glEnd pairs ended, for the benchmarks

Matrix4& Current() { return layer->matrixmode == kProjection ? layer->projection.back() : layer->modelview.back(); }
std::vector<Matrix4>& CurrentStack() {
    return layer->matrixmode == kProjection ? layer->projection : layer->modelview;
}
// The model-view matrix makes the normal matrix; the projection is part
// of the draw state.
void MatrixChanged() {
    if (layer->matrixmode == kProjection) layer->drawstatestale = true;
    else layer->normalmatrixstale = true;
}

// The state the shaders draw the next triangles with, made at the next
// glBegin after a change (most primitives follow another with the same).
void DrawStateChanged() { layer->drawstatestale = true; }
void MakeDrawState() {
    layer->drawstatestale = false;
    DrawState s;
    const float* p = layer->projection.back().m;
    for (int i = 0; i < 16; ++i) s.projection[i] = p[i];
    layer->atlasslot = !layer->cubemap && layer->texture2d ? AtlasSlot(layer->bound2d) : -1;
    s.texturemode = layer->cubemap ? 2 : layer->atlasslot >= 0 ? 3 : layer->texture2d ? 1 : 0;
    s.flat = layer->flat;
    s.alphafunction = layer->alphatest ? int(layer->alphafunction) : int(kAlways);
    // The scene's usual test, alpha greater than 0 while blending by the
    // source's alpha without a depth test, rejects only fragments that
    // would leave their pixel as it is (the destination times 1 plus the
    // source times 0, alpha included, and no depth written): the shader
    // leaves it out, which saves the rasteriser a test and a mask a pixel.
    if (s.alphafunction == kGreater && layer->alphareference == 0.0f && layer->blend && !layer->depthtest &&
        layer->blendsource == GL_SRC_ALPHA && layer->blenddestination == GL_ONE_MINUS_SRC_ALPHA)
        s.alphafunction = int(kAlways);
    s.alphareference = layer->alphareference;
    s.fogmode = layer->fog ? int(layer->fogmode) : 0;
    s.fogstart = layer->fogstart, s.fogend = layer->fogend, s.fogdensity = layer->fogdensity;
    for (int i = 0; i < 4; ++i) s.fogcolour[i] = layer->fogcolour[i];
    UseDrawState(s);
}

// A texture parameter as last set, or OpenGL's initial value.
int TexParameterOf(unsigned name, unsigned parameter) {
    const auto known = layer->texparameters.find((static_cast<unsigned long long>(name) << 32) | parameter);
    if (known != layer->texparameters.end()) return known->second;
    return parameter == GL_TEXTURE_MIN_FILTER ? GL_NEAREST_MIPMAP_LINEAR
           : parameter == GL_TEXTURE_MAG_FILTER ? GL_LINEAR
                                                : GL_REPEAT;
}

// The atlas samples the nearest texel with repeat, and nothing else.
bool JoinsAtlas(unsigned name) {
    return TexParameterOf(name, GL_TEXTURE_MIN_FILTER) == GL_NEAREST &&
           TexParameterOf(name, GL_TEXTURE_MAG_FILTER) == GL_NEAREST &&
           TexParameterOf(name, GL_TEXTURE_WRAP_S) == GL_REPEAT && TexParameterOf(name, GL_TEXTURE_WRAP_T) == GL_REPEAT;
}

// Sets an OpenGL ES capability, sending the batch first when it changes.
void SetCapability(bool* cached, bool on, GLenum capability) {
    if (*cached == on) return;
    *cached = on;
    GlCall call;
    call.kind = on ? GlCall::kEnable : GlCall::kDisable;
    call.a = capability;
    Defer(call);
}

// The triangles of a finished primitive, each ending on the vertex whose
// colour OpenGL 1.x gives a flat-shaded polygon: the last of a quad (4i+4),
// of a strip's triangle or quad, or of a fan's triangle; a polygon's first.
// A quad splits as (0, 1, 3) and (1, 2, 3).
void Assemble() {
    const unsigned n = unsigned(layer->primitive.size());
    if (n < 3 || !AddVertices(layer->primitive)) return;
    switch (layer->mode) {
        case GL_TRIANGLES:
            for (unsigned i = 0; i + 2 < n; i += 3) AddTriangle(i, i + 1, i + 2);
            break;
        case GL_TRIANGLE_STRIP:
            for (unsigned i = 0; i + 2 < n; ++i) {
                if (i % 2 == 0) AddTriangle(i, i + 1, i + 2);
                else AddTriangle(i + 1, i, i + 2);
            }
            break;
        case GL_TRIANGLE_FAN:
            for (unsigned i = 1; i + 1 < n; ++i) AddTriangle(0, i, i + 1);
            break;
        case kQuads:
            for (unsigned i = 0; i + 3 < n; i += 4) {
                AddTriangle(i, i + 1, i + 3);
                AddTriangle(i + 1, i + 2, i + 3);
            }
            break;
        case kQuadStrip:
            // Quad k is 2k, 2k+1, 2k+3, 2k+2; its colour vertex is 2k+3.
            for (unsigned i = 0; i + 3 < n; i += 2) {
                AddTriangle(i, i + 1, i + 3);
                AddTriangle(i + 2, i, i + 3);
            }
            break;
        case kPolygon:
            for (unsigned i = 1; i + 1 < n; ++i) AddTriangle(i, i + 1, 0);
            break;
        default:
            break;  // points and lines: the scene draws none
    }
}
}  // namespace

// The stand-in texture objects for name 0, bound as the layer keeps them:
// 2D textures on unit 0, cube maps on unit 1.
void MakeStandIns() {
    glGenTextures(1, &layer->standin2d);
    glGenTextures(1, &layer->standincube);
    glBindTexture(GL_TEXTURE_2D, layer->standin2d);
    layer->unit0 = layer->standin2d;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, layer->standincube);
    glActiveTexture(GL_TEXTURE0);
}

bool Start(std::string* error) {
    Stop();
    // Mesa's software rasteriser mallocs and frees each draw's vertices;
    // the batches here make those blocks large, and glibc would hand the
    // freed top of the heap back to the system after every draw, only to
    // fault the pages in again for the next (a sixth of the CPU time at
    // 320x240). Keeping up to 32 MiB of freed heap stops that.
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
    layer = new Layer;
    if (!StartBatch(error)) {
        Stop();
        return false;
    }
    MakeStandIns();
    glGetIntegerv(GL_VIEWPORT, layer->viewport);
    // OpenGL ES starts with these off and at these values too; the cache
    // starts from them.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthFunc(GL_LESS);
    const char* theirs = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    layer->extensions = std::string(theirs != nullptr ? theirs : "") + " GL_EXT_texture_cube_map";
    DrawStateChanged();
    return true;
}

bool Rebuild(std::string* error) {
    if (layer == nullptr) return Start(error);
    ForgetBatch();
    ForgetAtlas();
    if (!StartBatch(error)) return false;
    MakeStandIns();
    // Nothing is bound to texture names the caller had: it makes its
    // textures again, under new names, and binds them before it draws.
    layer->bound2d = layer->boundcube = 0;
    layer->texparameters.clear();
    // The new context starts from OpenGL ES's defaults; what the caller
    // had set is sent again as it stands.
    glViewport(layer->viewport[0], layer->viewport[1], layer->viewport[2], layer->viewport[3]);
    (layer->blend ? glEnable : glDisable)(GL_BLEND);
    (layer->depthtest ? glEnable : glDisable)(GL_DEPTH_TEST);
    (layer->scissortest ? glEnable : glDisable)(GL_SCISSOR_TEST);
    glBlendFunc(layer->blendsource, layer->blenddestination);
    glDepthFunc(layer->depthfunction);
    DrawStateChanged();
    return true;
}

void Stop() {
    if (layer == nullptr) return;
    StopBatch();
    StopAtlas();
    const unsigned standins[2] = {layer->standin2d, layer->standincube};
    glDeleteTextures(2, standins);
    delete layer;
    layer = nullptr;
}

void Begin(unsigned mode) {
    // The pictures held since the last draw find their places now that
    // their filters are known; the frame so far is sent first, so that
    // OpenGL ES's bindings are the layer's.
    if (TexturesHeld()) {
        SendFrame();
        SettleTextures(JoinsAtlas, layer->unit0);
        DrawStateChanged();
    }
    layer->mode = mode;
    layer->primitive.clear();
    if (layer->drawstatestale) MakeDrawState();
}

void End() {
    Assemble();
    layer->primitive.clear();
    ++primitives;
}

unsigned long Primitives() { return primitives; }
unsigned long DrawCalls() { return DrawCallsSent(); }

void Vertex(float x, float y, float z) {
    if (layer->normalmatrixstale) {
        NormalMatrix(layer->modelview.back(), layer->normalmatrix);
        layer->normalmatrixstale = false;
        layer->eyenormalstale = true;
    }
    if (layer->eyenormalstale) {
        TransformNormal(layer->normalmatrix, layer->normal, layer->eyenormal);
        layer->eyenormalstale = false;
    }
    const float* eyenormal = layer->eyenormal;
    const float object[3] = {x, y, z};
    BatchVertex v;
    float w = 1.0f;
    TransformPoint(layer->modelview.back(), object, v.eye, &w);
    if (layer->lighting && layer->termsstale) {
        layer->terms = Terms(layer->lit);
        layer->termsstale = false;
    }
    if (layer->lighting && layer->light0) {
        LightVertex(layer->terms, v.eye, eyenormal, v.colour);
    } else if (layer->lighting) {
        for (int i = 0; i < 4; ++i) v.colour[i] = layer->terms.unlit[i];
    } else {
        for (int i = 0; i < 4; ++i) v.colour[i] = layer->colour[i];
    }
    float reflection[3] = {0, 0, 0};
    if (layer->texgen[0] || layer->texgen[1] || layer->texgen[2]) ReflectionVector(v.eye, eyenormal, reflection);
    v.coord[0] = layer->texgen[0] ? reflection[0] : layer->texcoord[0];
    v.coord[1] = layer->texgen[1] ? reflection[1] : layer->texcoord[1];
    v.coord[2] = layer->atlasslot >= 0 ? float(layer->atlasslot) : layer->texgen[2] ? reflection[2] : 0.0f;
    layer->primitive.push_back(v);
}

void Normal(float x, float y, float z) {
    layer->normal[0] = x, layer->normal[1] = y, layer->normal[2] = z;
    layer->eyenormalstale = true;
}
void TexCoord(float s, float t) { layer->texcoord[0] = s, layer->texcoord[1] = t; }
void Color(float r, float g, float b, float a) {
    layer->colour[0] = r, layer->colour[1] = g, layer->colour[2] = b, layer->colour[3] = a;
}

void MatrixMode(unsigned mode) { layer->matrixmode = mode; }
void LoadIdentity() {
    Current() = Identity();
    MatrixChanged();
}
void LoadMatrix(const float m[16]) {
    for (int i = 0; i < 16; ++i) Current().m[i] = m[i];
    MatrixChanged();
}
void MultMatrix(const float m[16]) {
    Matrix4 right;
    for (int i = 0; i < 16; ++i) right.m[i] = m[i];
    Current() = Multiply(Current(), right);
    MatrixChanged();
}
void Translate(float x, float y, float z) {
    float* m = Current().m;
    for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    MatrixChanged();
}
void Scale(float x, float y, float z) {
    float* m = Current().m;
    for (int row = 0; row < 4; ++row) m[row] *= x, m[4 + row] *= y, m[8 + row] *= z;
    MatrixChanged();
}
// OpenGL 1.x's stacks hold at least 32 model-view and 2 projection
// matrices; deeper pushes and pops of the last are errors, ignored here.
void PushMatrix() {
    std::vector<Matrix4>& stack = CurrentStack();
    if (stack.size() < 32) stack.push_back(stack.back());
}
void PopMatrix() {
    std::vector<Matrix4>& stack = CurrentStack();
    if (stack.size() > 1) stack.pop_back();
    MatrixChanged();
}

bool GetFloat(unsigned name, float* values) {
    if (name != kModelViewMatrix && name != kProjectionMatrix) return false;
    const Matrix4& m = name == kModelViewMatrix ? layer->modelview.back() : layer->projection.back();
    for (int i = 0; i < 16; ++i) values[i] = m.m[i];
    return true;
}

bool GetInteger(unsigned name, int* values) {
    if (name == kMatrixMode) {
        values[0] = int(layer->matrixmode);
        return true;
    }
    if (name == GL_VIEWPORT) {
        for (int i = 0; i < 4; ++i) values[i] = layer->viewport[i];
        return true;
    }
    return false;
}

void Enable(unsigned capability, bool on) {
    switch (capability) {
        case kLighting: layer->lighting = on; break;
        case kLight0: layer->light0 = on; break;
        case kTextureGenS: layer->texgen[0] = on; break;
        case kTextureGenT: layer->texgen[1] = on; break;
        case kTextureGenR: layer->texgen[2] = on; break;
        case kTexture2D: layer->texture2d = on; break;
        case kTextureCubeMap: layer->cubemap = on; break;
        case kFog: layer->fog = on; break;
        case kAlphaTest: layer->alphatest = on; break;
        case GL_BLEND: SetCapability(&layer->blend, on, GL_BLEND); break;
        case GL_DEPTH_TEST: SetCapability(&layer->depthtest, on, GL_DEPTH_TEST); break;
        case GL_SCISSOR_TEST: SetCapability(&layer->scissortest, on, GL_SCISSOR_TEST); break;
        case kNormalize: case kMultisample: default:
            break;  // unit normals and rigid matrices here; multisampling is the surface's
    }
    DrawStateChanged();
}

void Light(unsigned light, unsigned name, const float* v) {
    if (light != kLight0) return;  // the scene lights with one
    LightingModel& lit = layer->lit;
    layer->termsstale = true;
    switch (name) {
        case kAmbient: for (int i = 0; i < 4; ++i) lit.lightambient[i] = v[i]; break;
        case kDiffuse: for (int i = 0; i < 4; ++i) lit.lightdiffuse[i] = v[i]; break;
        case kSpecular: for (int i = 0; i < 4; ++i) lit.lightspecular[i] = v[i]; break;
        case kPosition: {
            // Kept in eye coordinates: the model-view matrix at this call
            // carries it there, as in OpenGL 1.x. A point (w != 0) or a
            // direction (w = 0).
            const float* m = layer->modelview.back().m;
            float eye[4];
            for (int row = 0; row < 4; ++row)
                eye[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
            lit.directional = eye[3] == 0.0f;
            for (int i = 0; i < 3; ++i) lit.lightposition[i] = lit.directional ? eye[i] : eye[i] / eye[3];
            break;
        }
        default: break;
    }
}

void Material(unsigned, unsigned name, const float* v) {
    LightingModel& lit = layer->lit;
    layer->termsstale = true;
    if (name == kAmbient || name == kAmbientAndDiffuse)
        for (int i = 0; i < 4; ++i) lit.materialambient[i] = v[i];
    if (name == kDiffuse || name == kAmbientAndDiffuse)
        for (int i = 0; i < 4; ++i) lit.materialdiffuse[i] = v[i];
    if (name == kSpecular)
        for (int i = 0; i < 4; ++i) lit.materialspecular[i] = v[i];
    if (name == kEmission)
        for (int i = 0; i < 4; ++i) lit.materialemission[i] = v[i];
    if (name == kShininess) lit.shininess = v[0];
}

void Fog(unsigned name, const float* v) {
    switch (name) {
        case kFogMode: layer->fogmode = unsigned(v[0]); break;
        case kFogDensity: layer->fogdensity = v[0]; break;
        case kFogStart: layer->fogstart = v[0]; break;
        case kFogEnd: layer->fogend = v[0]; break;
        case kFogColour: for (int i = 0; i < 4; ++i) layer->fogcolour[i] = v[i]; break;
        default: break;
    }
    DrawStateChanged();
}

// Fog is computed per fragment from a per-vertex distance whatever the
// hint; the perspective-correction hint has no meaning for shaders.
void Hint(unsigned, unsigned) {}

void ShadeModel(unsigned mode) {
    layer->flat = mode == kFlat;
    DrawStateChanged();
}

void AlphaFunc(unsigned function, float reference) {
    layer->alphafunction = function;
    layer->alphareference = std::fmin(std::fmax(reference, 0.0f), 1.0f);
    DrawStateChanged();
}

void BlendFunc(unsigned source, unsigned destination) {
    if (source == layer->blendsource && destination == layer->blenddestination) return;
    layer->blendsource = source, layer->blenddestination = destination;
    DrawStateChanged();  // the alpha test may depend on it
    GlCall call;
    call.kind = GlCall::kBlendFunc;
    call.a = source, call.b = destination;
    Defer(call);
}

void DepthFunc(unsigned function) {
    if (function == layer->depthfunction) return;
    layer->depthfunction = function;
    GlCall call;
    call.kind = GlCall::kDepthFunc;
    call.a = function;
    Defer(call);
}

// Reflection-map generation is the one mode the scene asks for, and the
// one the layer generates: the mode itself is not kept.
void TexGen(unsigned, unsigned, int) {}

void Clear(unsigned mask) {
    GlCall call;
    call.kind = GlCall::kClear;
    call.a = mask;
    Defer(call);
}

void ClearDepth(double depth) {
    GlCall call;
    call.kind = GlCall::kClearDepth;
    call.value = float(depth);
    Defer(call);
}

GlCall Rectangle(GlCall::Kind kind, int x, int y, int width, int height) {
    GlCall call;
    call.kind = kind;
    call.x = x, call.y = y, call.width = width, call.height = height;
    return call;
}

void Viewport(int x, int y, int width, int height) {
    layer->viewport[0] = x, layer->viewport[1] = y, layer->viewport[2] = width, layer->viewport[3] = height;
    Defer(Rectangle(GlCall::kViewport, x, y, width, height));
}

void Scissor(int x, int y, int width, int height) { Defer(Rectangle(GlCall::kScissor, x, y, width, height)); }

// 2D textures live on unit 0 and cube maps on unit 1 (see gpu_batch); a
// call about a cube map is made with unit 1 active. Binding a texture that
// lies in the atlas (always bound, on unit 2) changes nothing on the GPU,
// so it does not end the batch.
void BindTexture(unsigned target, unsigned name) {
    const bool cube = target == GL_TEXTURE_CUBE_MAP;
    unsigned* bound = cube ? &layer->boundcube : &layer->bound2d;
    if (*bound == name) return;
    *bound = name;
    DrawStateChanged();  // the texture mode and the atlas slot follow the 2D texture
    if (!cube && AtlasSlot(name) >= 0) return;
    const unsigned object = name != 0 ? name : cube ? layer->standincube : layer->standin2d;
    if (!cube) {
        if (layer->unit0 == object) return;
        layer->unit0 = object;
    }
    GlCall call;
    call.kind = GlCall::kBindTexture;
    call.a = target;
    call.b = object;
    Defer(call);
}

namespace {
// Makes unit 0's binding the bound 2D texture's own object, as direct
// calls about it need.
void BindOwnObject() {
    SendFrame();
    const unsigned object = layer->bound2d != 0 ? layer->bound2d : layer->standin2d;
    if (layer->unit0 != object) glBindTexture(GL_TEXTURE_2D, object);
    layer->unit0 = object;
}
}  // namespace

// GL_CLAMP clamps to the border colour's half-way at the edge in OpenGL
// 1.x; OpenGL ES has no border colour, so it becomes edge clamping: the
// outermost half texel of each face repeats instead of fading towards the
// (black) border.
void TexParameter(unsigned target, unsigned name, int value) {
    if (value == int(kClamp)) value = GL_CLAMP_TO_EDGE;
    const bool cube = target == GL_TEXTURE_CUBE_MAP;
    const unsigned long long key = (static_cast<unsigned long long>(cube ? layer->boundcube : layer->bound2d) << 32) |
                                   (static_cast<unsigned long long>(cube) << 31) | name;
    const auto known = layer->texparameters.find(key);
    if (known != layer->texparameters.end() && known->second == value) return;
    layer->texparameters[key] = value;
    if (!cube && AtlasSlot(layer->bound2d) >= 0) {
        // An atlas texture's object is not sampled: its parameters are
        // only kept, until one takes it out of the atlas. Then the
        // picture moves to its own object, with all its parameters.
        if (JoinsAtlas(layer->bound2d)) return;
        BindOwnObject();
        LeaveAtlas(layer->bound2d, layer->unit0);
        DrawStateChanged();
        for (const unsigned parameter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, parameter, TexParameterOf(layer->bound2d, parameter));
        return;
    }
    GlCall call;
    call.kind = GlCall::kTexParameter;
    call.a = target, call.b = name, call.x = value;
    Defer(call);
}

void TexImage2D(unsigned target, int level, int internalformat, int width, int height, int border, unsigned format,
                unsigned type, const void* pixels) {
    const bool rgba = target == GL_TEXTURE_2D && level == 0 && internalformat == GL_RGBA && format == GL_RGBA &&
                      type == GL_UNSIGNED_BYTE && border == 0 && pixels != nullptr && width > 0 && height > 0;
    if (rgba && layer->bound2d != 0 && AtlasSlot(layer->bound2d) < 0) {
        HoldTexture(layer->bound2d, width, height, pixels);
        return;
    }
    SendFrame();
    if (target == GL_TEXTURE_2D && AtlasSlot(layer->bound2d) >= 0) {
        if (rgba && ReplaceInAtlas(layer->bound2d, width, height, pixels)) return;
        BindOwnObject();  // no longer in the atlas: on unit 0 from now on
        DrawStateChanged();
    }
    const bool cube = target != GL_TEXTURE_2D;
    if (cube) glActiveTexture(GL_TEXTURE1);
    glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
    glActiveTexture(GL_TEXTURE0);
}

void Sphere(double radius, int slices, int stacks) {
    // Each sphere's strips are made once: the scene draws one size of ball.
    auto& strips = layer->spheres[{radius, slices, stacks}];
    if (strips.empty()) strips = TexturedSphere(radius, slices, stacks);
    for (const std::vector<SphereVertex>& strip : strips) {
        Begin(kQuadStrip);
        for (const SphereVertex& v : strip) {
            Normal(v.normal[0], v.normal[1], v.normal[2]);
            TexCoord(v.texcoord[0], v.texcoord[1]);
            Vertex(v.position[0], v.position[1], v.position[2]);
        }
        End();
    }
}

void Flush() { SendFrame(); }

void ReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
    SendFrame();
    if (format != GL_RGB || type != GL_UNSIGNED_BYTE) {
        glReadPixels(x, y, width, height, format, type, pixels);
        return;
    }
    // Rows of RGB as the caller's pack alignment lays them out.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    layer->readback.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, layer->readback.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    const size_t rowbytes = (size_t(width) * 3 + size_t(alignment) - 1) / size_t(alignment) * size_t(alignment);
    auto* out = static_cast<unsigned char*>(pixels);
    for (int row = 0; row < height; ++row) {
        const unsigned char* from = &layer->readback[size_t(row) * size_t(width) * 4];
        unsigned char* to = out + size_t(row) * rowbytes;
        for (int column = 0; column < width; ++column) {
            to[column * 3 + 0] = from[column * 4 + 0];
            to[column * 3 + 1] = from[column * 4 + 1];
            to[column * 3 + 2] = from[column * 4 + 2];
        }
    }
}

const char* Extensions() { return layer->extensions.c_str(); }

}  // namespace gles
