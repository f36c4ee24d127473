#include "gles/gpu_batch.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gles/texture_atlas.h"

namespace gles {
namespace {
// The shaders come in variants, one for each combination of texturing,
// fog, alpha test and shading: a software rasteriser runs a shader's every
// branch for every fragment, so the branches are settled before compiling.
// The vertex shader projects, and makes linear fog's factor: everything else
// per vertex is done already.
// The fog distance is the eye-space depth |z|, as OpenGL 1.x allows and
// Mesa does.
const char* const kVertexShader = R"(
uniform mat4 projection;
uniform vec4 fog;  // start, end, density, 1 / (end - start)
layout(location = 0) in vec3 eye;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec3 coord;
#if FLAT
flat out vec4 vertexcolour;
#else
out vec4 vertexcolour;
#endif
#if TEXTURE == 2
out vec3 texcoord;
#elif TEXTURE == 1
out vec2 texcoord;
#elif TEXTURE == 3
uniform vec4 rects[SLOTS];  // x, y, width, height in the atlas, by slot, as fractions of its size
out vec2 texcoord;
flat out vec4 rect;
#endif
#if FOG == 0x2601
out float fogfactor;
#elif FOG
out float fogdistance;
#endif
void main() {
    gl_Position = projection * vec4(eye, 1.0);
    vertexcolour = colour;
#if TEXTURE == 2
    texcoord = coord;
#elif TEXTURE == 1
    texcoord = coord.st;
#elif TEXTURE == 3
    texcoord = coord.st;
    rect = rects[int(coord.z)];  // an atlas texture's slot rides in r
#endif
#if FOG == 0x2601
    // Linear fog's factor is linear in the distance, so it can be made
    // here and interpolated; it is clamped per fragment.
    fogfactor = (fog.y - abs(eye.z)) * fog.w;
#elif FOG
    fogdistance = abs(eye.z);
#endif
}
)";

// Texturing in the modulate environment (the cube map before the 2D
// texture, as in OpenGL 1.x; TEXTURE 3 is a 2D texture in the atlas, see
// texture_atlas.h), then fog on the colour, then the alpha test
// with its function (ALPHATEST: GL_NEVER .. GL_ALWAYS) settled too.
const char* const kFragmentShader = R"(
precision highp float;
uniform sampler2D image;
uniform samplerCube cube;
uniform sampler2D atlas;
uniform float alphareference;
uniform vec4 fog;  // start, end, density, 1 / (end - start)
uniform vec4 fogcolour;
#if FLAT
flat in vec4 vertexcolour;
#else
in vec4 vertexcolour;
#endif
#if TEXTURE == 2
in vec3 texcoord;
#elif TEXTURE == 1
in vec2 texcoord;
#elif TEXTURE == 3
in vec2 texcoord;
flat in vec4 rect;
#endif
#if FOG == 0x2601
in float fogfactor;
#elif FOG
in float fogdistance;
#endif
out vec4 fragment;
void main() {
    vec4 c = vertexcolour;
#if TEXTURE == 2
    c *= texture(cube, texcoord);
#elif TEXTURE == 1
    c *= texture(image, texcoord);
#elif TEXTURE == 3
    // The nearest texel with repeat, in the texture's rectangle of the atlas.
    c *= texture(atlas, rect.xy + fract(texcoord) * rect.zw);  // nearest, see texture_atlas.h
#endif
#if FOG == 0x2601
    c.rgb = mix(fogcolour.rgb, c.rgb, clamp(fogfactor, 0.0, 1.0));
#elif FOG == 0x0800
    c.rgb = mix(fogcolour.rgb, c.rgb, clamp(exp(-fog.z * fogdistance), 0.0, 1.0));
#elif FOG == 0x0801
    c.rgb = mix(fogcolour.rgb, c.rgb, clamp(exp(-(fog.z * fogdistance) * (fog.z * fogdistance)), 0.0, 1.0));
#endif
#if ALPHATEST == 0x0200
    discard;
#elif ALPHATEST == 0x0201
    if (!(c.a < alphareference)) discard;
#elif ALPHATEST == 0x0202
    if (!(c.a == alphareference)) discard;
#elif ALPHATEST == 0x0203
    if (!(c.a <= alphareference)) discard;
#elif ALPHATEST == 0x0204
    if (!(c.a > alphareference)) discard;
#elif ALPHATEST == 0x0205
    if (!(c.a != alphareference)) discard;
#elif ALPHATEST == 0x0206
    if (!(c.a >= alphareference)) discard;
#endif
    fragment = c;
}
)";

struct Program {
    GLuint name = 0;
    GLint projection = -1, alphareference = -1, fog = -1, fogcolour = -1, rects = -1;
    DrawState applied;  // the uniforms it holds
    size_t rectsapplied = 0;  // the atlas slots whose rectangles it holds
    bool used = false;
};

// The variant's key: texture mode (0-3), fog mode (0 or its GL name), the
// alpha test's function and flat shading.
struct Variant {
    int texturemode, fogmode, alphafunction;  // alphafunction: GL_ALWAYS when the test is off
    bool flat;
    bool operator<(const Variant& o) const {
        return std::tie(texturemode, fogmode, alphafunction, flat) <
               std::tie(o.texturemode, o.fogmode, o.alphafunction, o.flat);
    }
};

std::map<Variant, Program> programs;
Program* current = nullptr;
// The vertex buffers: a ring, each with the fence of its last use.
struct Ring {
    GLuint name = 0, indices = 0;  // the vertex and the index buffer
    GLsync fence = nullptr;
};
constexpr size_t kRings = 3;
Ring rings[kRings];
size_t ring = 0;
GLuint vertexarray = 0;
// Vertices a buffer holds (indices are 16 bits), three indices to each;
// those written to the current one.
constexpr size_t kCapacity = 1 << 15, kIndexCapacity = 3 * kCapacity;
size_t filled = 0, indexfilled = 0;

void BindRing(const Ring& r) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.indices);
    glBindBuffer(GL_ARRAY_BUFFER, r.name);
    const GLsizei stride = sizeof(BatchVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, eye)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, colour)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, coord)));
}
// The frame so far: its vertices and triangles, and in order the draws and
// the state changes between them, all made at once when it is sent.
std::vector<BatchVertex> gathered;
std::vector<unsigned> triangles;  // indices into gathered, three a triangle
size_t primitivebase = 0;         // where the last primitive's vertices begin in gathered
size_t batchvertex = 0, batchtriangle = 0;  // where the open batch begins in them
std::vector<GLushort> indexscratch;
DrawState pending;
struct Entry {
    bool draw = false;
    GlCall call;  // a state change
    Program* program = nullptr;  // a draw: its program and state, vertices and triangles
    DrawState state;
    size_t firstvertex = 0, vertexcount = 0, firstindex = 0, indexcount = 0;
};
std::vector<Entry> entries;
size_t entrycount = 0;  // entries in use: the vector keeps its elements from frame to frame

// A program's build is sent in two halves: the compiling and linking, and
// then the questions whether they worked. A driver may compile while the
// caller goes on (a browser compiles in its GPU process), and every question
// waits for the answer: sending all the builds before asking about any lets
// them run one after another without a wait between each.
struct PendingBuild {
    GLuint vertex = 0, fragment = 0, name = 0;
};

GLuint SendShader(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

PendingBuild SendBuild(const Variant& v) {
    const std::string defines = "#version 300 es\n#define TEXTURE " + std::to_string(v.texturemode) + "\n#define FOG " +
                                std::to_string(v.fogmode) + "\n#define ALPHATEST " + std::to_string(v.alphafunction) +
                                "\n#define FLAT " + (v.flat ? "1" : "0") + "\n#define SLOTS " +
                                std::to_string(kAtlasSlots) + "\n";
    PendingBuild build;
    build.vertex = SendShader(GL_VERTEX_SHADER, defines + kVertexShader);
    build.fragment = SendShader(GL_FRAGMENT_SHADER, defines + kFragmentShader);
    build.name = glCreateProgram();
    glAttachShader(build.name, build.vertex);
    glAttachShader(build.name, build.fragment);
    glLinkProgram(build.name);
    return build;
}

// The reason a shader did not compile, or "" if it did.
std::string CompileError(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != 0) return "";
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return std::string("the shader renderer's shaders do not compile: ") + log;
}

// Asks how the build went and, if it worked, makes `program` of it.
bool FinishBuild(const PendingBuild& build, Program* program, std::string* error) {
    GLint linked = 0;
    glGetProgramiv(build.name, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        *error = CompileError(build.vertex);
        if (error->empty()) *error = CompileError(build.fragment);
        if (error->empty()) *error = "the shader renderer's shaders do not link";
    }
    glDeleteShader(build.vertex);
    glDeleteShader(build.fragment);
    if (linked == 0) {
        glDeleteProgram(build.name);
        return false;
    }
    const GLuint name = build.name;
    program->name = name;
    program->projection = glGetUniformLocation(name, "projection");
    program->alphareference = glGetUniformLocation(name, "alphareference");
    program->fog = glGetUniformLocation(name, "fog");
    program->fogcolour = glGetUniformLocation(name, "fogcolour");
    program->rects = glGetUniformLocation(name, "rects");
    glUseProgram(name);
    // 2D textures on unit 0, cube maps on unit 1, the atlas on unit 2: one
    // unit may not feed two kinds of sampler.
    glUniform1i(glGetUniformLocation(name, "image"), 0);
    glUniform1i(glGetUniformLocation(name, "cube"), 1);
    glUniform1i(glGetUniformLocation(name, "atlas"), 2);
    if (current != nullptr) glUseProgram(current->name);
    return true;
}

// The program for a state. Those the scene uses are built at start-up;
// another (exponential fog, another alpha function) is built when first
// needed, and if it does not build, what it would draw is left out.
Program* ProgramFor(const DrawState& s) {
    const Variant v{s.texturemode, s.fogmode, s.alphafunction, s.flat};
    Program& program = programs[v];
    if (program.name == 0) {
        std::string error;
        if (!FinishBuild(SendBuild(v), &program, &error)) return nullptr;
    }
    return &program;
}

void Apply(Program* p, const DrawState& s) {
    if (current != p) {
        glUseProgram(p->name);
        current = p;
    }
    const DrawState& a = p->applied;
    const bool all = !p->used;
    if (all || std::memcmp(s.projection, a.projection, sizeof s.projection) != 0)
        glUniformMatrix4fv(p->projection, 1, GL_FALSE, s.projection);
    if (all || s.alphareference != a.alphareference) glUniform1f(p->alphareference, s.alphareference);
    if (all || s.fogstart != a.fogstart || s.fogend != a.fogend || s.fogdensity != a.fogdensity)
        glUniform4f(p->fog, s.fogstart, s.fogend, s.fogdensity, 1.0f / (s.fogend - s.fogstart));
    if (all || std::memcmp(s.fogcolour, a.fogcolour, sizeof s.fogcolour) != 0) glUniform4fv(p->fogcolour, 1, s.fogcolour);
    // The atlas's slots only grow, and a slot's rectangle never changes.
    const std::vector<float>& rects = AtlasPlaces();
    if (p->rects >= 0 && p->rectsapplied != rects.size()) {
        glUniform4fv(p->rects, GLsizei(rects.size() / 4), rects.data());
        p->rectsapplied = rects.size();
    }
    p->applied = s;
    p->used = true;
}

unsigned long drawcalls = 0;

// Makes a state change the frame kept, in its place among the draws.
void Make(const GlCall& c) {
    switch (c.kind) {
        case GlCall::kEnable: glEnable(c.a); break;
        case GlCall::kDisable: glDisable(c.a); break;
        case GlCall::kBlendFunc: glBlendFunc(c.a, c.b); break;
        case GlCall::kDepthFunc: glDepthFunc(c.a); break;
        case GlCall::kClear: glClear(c.a); break;
        case GlCall::kClearDepth: glClearDepthf(c.value); break;
        case GlCall::kViewport: glViewport(c.x, c.y, c.width, c.height); break;
        case GlCall::kScissor: glScissor(c.x, c.y, c.width, c.height); break;
        case GlCall::kBindTexture:
            // Unit 0 is the active one between calls: only the cube map, on
            // unit 1, needs the switch.
            if (c.a == GL_TEXTURE_CUBE_MAP) glActiveTexture(GL_TEXTURE1);
            glBindTexture(c.a, c.b);
            if (c.a == GL_TEXTURE_CUBE_MAP) glActiveTexture(GL_TEXTURE0);
            break;
        case GlCall::kTexParameter:
            if (c.a == GL_TEXTURE_CUBE_MAP) glActiveTexture(GL_TEXTURE1);
            glTexParameteri(c.a, c.b, c.x);
            if (c.a == GL_TEXTURE_CUBE_MAP) glActiveTexture(GL_TEXTURE0);
            break;
    }
}

Entry& NewEntry() {
    if (entrycount == entries.size()) entries.emplace_back();
    return entries[entrycount++];
}

// Writes `size` bytes at `offset` into the buffer bound to `target`, where
// no queued draw reads; false if the driver gives no memory for it.
bool Upload(GLenum target, size_t offset, size_t size, const void* data) {
#ifdef __EMSCRIPTEN__
    // WebGL maps no buffers: the bytes are copied in, and the browser
    // orders the copy after the draws queued before it.
    glBufferSubData(target, GLintptr(offset), GLsizeiptr(size), data);
    return true;
#else
    const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    void* mapped = glMapBufferRange(target, GLintptr(offset), GLsizeiptr(size), access);
    if (mapped == nullptr) return false;
    std::memcpy(mapped, data, size);
    glUnmapBuffer(target);
    return true;
#endif
}
}  // namespace

unsigned long DrawCallsSent() { return drawcalls; }

bool DrawState::operator==(const DrawState& o) const {
    return std::memcmp(projection, o.projection, sizeof projection) == 0 && texturemode == o.texturemode &&
           flat == o.flat && alphafunction == o.alphafunction && alphareference == o.alphareference &&
           fogmode == o.fogmode && fogstart == o.fogstart && fogend == o.fogend && fogdensity == o.fogdensity &&
           std::memcmp(fogcolour, o.fogcolour, sizeof fogcolour) == 0;
}

bool StartBatch(std::string* error) {
    // Every variant the scene asks for is built here, so that a shader that
    // does not compile is an error at start-up, not a blank picture later.
    std::vector<std::pair<Variant, PendingBuild>> builds;
    for (const int texturemode : {0, 1, 2, 3})
        for (const int fogmode : {0, 0x2601})
            for (const int alphafunction : {0x0204, 0x0207})  // GL_GREATER, as the scene tests, and off
                for (const bool flat : {false, true}) {
                    const Variant v{texturemode, fogmode, alphafunction, flat};
                    builds.emplace_back(v, SendBuild(v));
                }
    bool built = true;
    for (const auto& [variant, build] : builds) {
        if (!built) {  // after a failure the rest are only freed
            glDeleteShader(build.vertex);
            glDeleteShader(build.fragment);
            glDeleteProgram(build.name);
        } else if (!FinishBuild(build, &programs[variant], error)) {
            programs.erase(variant);
            built = false;
        }
    }
    if (!built) return false;
    glGenVertexArrays(1, &vertexarray);
    glBindVertexArray(vertexarray);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    for (Ring& r : rings) {
        glGenBuffers(1, &r.name);
        glGenBuffers(1, &r.indices);
        glBindBuffer(GL_ARRAY_BUFFER, r.name);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kCapacity * sizeof(BatchVertex)), nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kIndexCapacity * sizeof(GLushort)), nullptr, GL_STREAM_DRAW);
    }
    ring = 0;
    BindRing(rings[0]);
    filled = indexfilled = 0;
    gathered.reserve(kCapacity);
    triangles.reserve(kIndexCapacity);
    indexscratch.reserve(kIndexCapacity);
    return true;
}

void ForgetBatch() {
    for (Ring& r : rings) r = Ring();
    vertexarray = 0;
    for (auto& [variant, program] : programs) program.name = 0;
    StopBatch();
}

void StopBatch() {
    for (Ring& r : rings) {
        if (r.fence != nullptr) glDeleteSync(r.fence);
        if (r.name != 0) glDeleteBuffers(1, &r.name);
        if (r.indices != 0) glDeleteBuffers(1, &r.indices);
        r = Ring();
    }
    if (vertexarray != 0) glDeleteVertexArrays(1, &vertexarray);
    for (auto& [variant, program] : programs)
        if (program.name != 0) glDeleteProgram(program.name);
    programs.clear();
    current = nullptr;
    vertexarray = 0;
    gathered.clear();
    triangles.clear();
    batchvertex = batchtriangle = 0;
    entrycount = 0;
    pending = DrawState();
}

void UseDrawState(const DrawState& state) {
    if (state == pending) return;
    SendBatch();
    pending = state;
}

bool AddVertices(const std::vector<BatchVertex>& vertices) {
    if (vertices.size() > kCapacity) return false;
    if (gathered.size() + vertices.size() > kCapacity || triangles.size() + 3 * vertices.size() > kIndexCapacity)
        SendFrame();
    primitivebase = gathered.size();
    gathered.insert(gathered.end(), vertices.begin(), vertices.end());
    return true;
}

void AddTriangle(unsigned a, unsigned b, unsigned c) {
    const unsigned base = unsigned(primitivebase);
    triangles.push_back(base + a);
    triangles.push_back(base + b);
    triangles.push_back(base + c);
}


void SendBatch() {
    const size_t indexcount = triangles.size() - batchtriangle;
    Program* program = indexcount == 0 ? nullptr : ProgramFor(pending);
    if (program != nullptr) {
        Entry& e = NewEntry();
        e.draw = true;
        e.program = program;
        e.state = pending;
        e.firstvertex = batchvertex;
        e.vertexcount = gathered.size() - batchvertex;
        e.firstindex = batchtriangle;
        e.indexcount = indexcount;
    }
    // A batch that draws nothing (or whose program does not build) leaves
    // its vertices unused in the frame's buffer.
    batchvertex = gathered.size();
    batchtriangle = triangles.size();
}

void Defer(const GlCall& call) {
    SendBatch();
    Entry& e = NewEntry();
    e.draw = false;
    e.call = call;
}

void SendFrame() {
    SendBatch();
    const size_t count = gathered.size(), indexcount = triangles.size();
    bool uploaded = true;
    if (indexcount > 0) {
        // The frames follow one another in a ring of buffers made once,
        // written unsynchronised into the part no queued draw reads. A full
        // buffer is fenced and the next one taken, after its own fence says
        // its draws are done. (A fresh store for every frame would cost an
        // allocation and its page faults each time on a software
        // rasteriser.)
        if (filled + count > kCapacity || indexfilled + indexcount > kIndexCapacity) {
#ifndef __EMSCRIPTEN__  // copies into a WebGL buffer are ordered: no fences there
            rings[ring].fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
            ring = (ring + 1) % kRings;
            Ring& next = rings[ring];
            if (next.fence != nullptr) {
                glClientWaitSync(next.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 10000000000ull);  // 10 s: only a hung driver
                glDeleteSync(next.fence);
                next.fence = nullptr;
            }
            BindRing(next);
            filled = indexfilled = 0;
        }
        // Indices count from the buffer's start: the frame's place in it is
        // added here (OpenGL ES 3.0 has no base vertex).
        indexscratch.resize(indexcount);
        for (size_t i = 0; i < indexcount; ++i) indexscratch[i] = GLushort(filled + triangles[i]);
        uploaded = Upload(GL_ARRAY_BUFFER, filled * sizeof(BatchVertex), count * sizeof(BatchVertex), gathered.data()) &&
                   Upload(GL_ELEMENT_ARRAY_BUFFER, indexfilled * sizeof(GLushort), indexcount * sizeof(GLushort),
                          indexscratch.data());
    }
    for (size_t k = 0; k < entrycount; ++k) {
        const Entry& e = entries[k];
        if (!e.draw) {
            Make(e.call);
            continue;
        }
        if (!uploaded) continue;
        Apply(e.program, e.state);
        ++drawcalls;
        glDrawRangeElements(GL_TRIANGLES, GLuint(filled + e.firstvertex), GLuint(filled + e.firstvertex + e.vertexcount - 1),
                            GLsizei(e.indexcount), GL_UNSIGNED_SHORT,
                            reinterpret_cast<void*>((indexfilled + e.firstindex) * sizeof(GLushort)));
    }
    if (indexcount > 0) {
        filled += count;
        indexfilled += indexcount;
    }
    entrycount = 0;
    gathered.clear();
    triangles.clear();
    batchvertex = batchtriangle = 0;
}

}  // namespace gles
