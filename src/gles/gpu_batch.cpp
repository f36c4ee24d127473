#include "gles/gpu_batch.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace gles {
namespace {
// The shaders come in variants, one for each combination of texturing,
// fog, alpha test and shading that the scene uses, each compiled when first
// needed: a software rasteriser runs a shader's every branch for every
// fragment, so the branches are settled before compiling.
// The vertex shader only projects: everything per vertex is done already.
// The fog distance is the eye-space depth |z|, as OpenGL 1.x allows and
// Mesa does.
const char* const kVertexShader = R"(
uniform mat4 projection;
layout(location = 0) in vec3 eye;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec3 coord;
#if FLAT
flat out vec4 vertexcolour;
#else
out vec4 vertexcolour;
#endif
out vec3 texcoord;
out float fogdistance;
void main() {
    gl_Position = projection * vec4(eye, 1.0);
    vertexcolour = colour;
    texcoord = coord;
    fogdistance = abs(eye.z);
}
)";

// Texturing in the modulate environment (the cube map before the 2D
// texture, as in OpenGL 1.x), then fog on the colour, then the alpha test.
const char* const kFragmentShader = R"(
precision highp float;
uniform sampler2D image;
uniform samplerCube cube;
uniform int alphafunction;
uniform float alphareference;
uniform vec3 fog;  // start, end, density
uniform vec4 fogcolour;
#if FLAT
flat in vec4 vertexcolour;
#else
in vec4 vertexcolour;
#endif
in vec3 texcoord;
in float fogdistance;
out vec4 fragment;
bool Passes(float a) {
    if (alphafunction == 0x0200) return false;
    if (alphafunction == 0x0201) return a < alphareference;
    if (alphafunction == 0x0202) return a == alphareference;
    if (alphafunction == 0x0203) return a <= alphareference;
    if (alphafunction == 0x0204) return a > alphareference;
    if (alphafunction == 0x0205) return a != alphareference;
    if (alphafunction == 0x0206) return a >= alphareference;
    return true;
}
void main() {
    vec4 c = vertexcolour;
#if TEXTURE == 2
    c *= texture(cube, texcoord);
#elif TEXTURE == 1
    c *= texture(image, texcoord.st);
#endif
#if FOG == 0x2601
    c.rgb = mix(fogcolour.rgb, c.rgb, clamp((fog.y - fogdistance) / (fog.y - fog.x), 0.0, 1.0));
#elif FOG == 0x0800
    c.rgb = mix(fogcolour.rgb, c.rgb, clamp(exp(-fog.z * fogdistance), 0.0, 1.0));
#elif FOG == 0x0801
    c.rgb = mix(fogcolour.rgb, c.rgb, clamp(exp(-(fog.z * fogdistance) * (fog.z * fogdistance)), 0.0, 1.0));
#endif
#if ALPHATEST
    if (!Passes(c.a)) discard;
#endif
    fragment = c;
}
)";

struct Program {
    GLuint name = 0;
    GLint projection = -1, alphafunction = -1, alphareference = -1, fog = -1, fogcolour = -1;
    DrawState applied;  // the uniforms it holds
    bool used = false;
};

// The variant's key: texture mode (0-2), fog mode (0 or its GL name), alpha
// test and flat shading.
struct Variant {
    int texturemode, fogmode;
    bool alphatest, flat;
    bool operator<(const Variant& o) const {
        return std::tie(texturemode, fogmode, alphatest, flat) < std::tie(o.texturemode, o.fogmode, o.alphatest, o.flat);
    }
};

std::map<Variant, Program> programs;
Program* current = nullptr;
GLuint vertexarray = 0, buffer = 0;
std::vector<BatchVertex> gathered;
DrawState pending;

GLuint Compile(GLenum kind, const std::string& source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = std::string("the shader renderer's shaders do not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool Build(const Variant& v, Program* program, std::string* error) {
    const std::string defines = "#version 300 es\n#define TEXTURE " + std::to_string(v.texturemode) + "\n#define FOG " +
                                std::to_string(v.fogmode) + "\n#define ALPHATEST " + (v.alphatest ? "1" : "0") +
                                "\n#define FLAT " + (v.flat ? "1" : "0") + "\n";
    const GLuint vertex = Compile(GL_VERTEX_SHADER, defines + kVertexShader, error);
    if (vertex == 0) return false;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, defines + kFragmentShader, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint name = glCreateProgram();
    glAttachShader(name, vertex);
    glAttachShader(name, fragment);
    glLinkProgram(name);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        glDeleteProgram(name);
        *error = "the shader renderer's shaders do not link";
        return false;
    }
    program->name = name;
    program->projection = glGetUniformLocation(name, "projection");
    program->alphafunction = glGetUniformLocation(name, "alphafunction");
    program->alphareference = glGetUniformLocation(name, "alphareference");
    program->fog = glGetUniformLocation(name, "fog");
    program->fogcolour = glGetUniformLocation(name, "fogcolour");
    glUseProgram(name);
    // 2D textures on unit 0, cube maps on unit 1: one unit may not feed two
    // kinds of sampler.
    glUniform1i(glGetUniformLocation(name, "image"), 0);
    glUniform1i(glGetUniformLocation(name, "cube"), 1);
    if (current != nullptr) glUseProgram(current->name);
    return true;
}

// The program for a state, built when first needed. A variant that does
// not build (it did, for every variant, at start-up checks) draws nothing.
Program* ProgramFor(const DrawState& s) {
    const Variant v{s.texturemode, s.fogmode, s.alphafunction != 0x0207, s.flat};
    Program& program = programs[v];
    if (program.name == 0) {
        std::string error;
        if (!Build(v, &program, &error)) return nullptr;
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
    if (all || s.alphafunction != a.alphafunction) glUniform1i(p->alphafunction, s.alphafunction);
    if (all || s.alphareference != a.alphareference) glUniform1f(p->alphareference, s.alphareference);
    if (all || s.fogstart != a.fogstart || s.fogend != a.fogend || s.fogdensity != a.fogdensity)
        glUniform3f(p->fog, s.fogstart, s.fogend, s.fogdensity);
    if (all || std::memcmp(s.fogcolour, a.fogcolour, sizeof s.fogcolour) != 0) glUniform4fv(p->fogcolour, 1, s.fogcolour);
    p->applied = s;
    p->used = true;
}
}  // namespace

bool DrawState::operator==(const DrawState& o) const {
    return std::memcmp(projection, o.projection, sizeof projection) == 0 && texturemode == o.texturemode &&
           flat == o.flat && alphafunction == o.alphafunction && alphareference == o.alphareference &&
           fogmode == o.fogmode && fogstart == o.fogstart && fogend == o.fogend && fogdensity == o.fogdensity &&
           std::memcmp(fogcolour, o.fogcolour, sizeof fogcolour) == 0;
}

bool StartBatch(std::string* error) {
    // Every variant the scene can ask for is built once here, so that a
    // shader that does not compile is an error at start-up, not a blank
    // picture later (about 20 ms each on a software rasteriser).
    for (const int texturemode : {0, 1, 2})
        for (const int fogmode : {0, 0x2601})
            for (const bool alphatest : {false, true})
                for (const bool flat : {false, true}) {
                    Program& program = programs[{texturemode, fogmode, alphatest, flat}];
                    if (program.name == 0 && !Build({texturemode, fogmode, alphatest, flat}, &program, error)) return false;
                }
    glGenVertexArrays(1, &vertexarray);
    glBindVertexArray(vertexarray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(BatchVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, eye)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, colour)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, coord)));
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    gathered.reserve(1 << 16);
    return true;
}

void StopBatch() {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
    if (vertexarray != 0) glDeleteVertexArrays(1, &vertexarray);
    for (auto& [variant, program] : programs)
        if (program.name != 0) glDeleteProgram(program.name);
    programs.clear();
    current = nullptr;
    buffer = vertexarray = 0;
    gathered.clear();
    pending = DrawState();
}

void UseDrawState(const DrawState& state) {
    if (state == pending) return;
    SendBatch();
    pending = state;
}

void AddTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    gathered.push_back(a);
    gathered.push_back(b);
    gathered.push_back(c);
}

bool BatchEmpty() { return gathered.empty(); }

void SendBatch() {
    if (gathered.empty()) return;
    Program* program = ProgramFor(pending);
    if (program == nullptr) {
        gathered.clear();
        return;
    }
    Apply(program, pending);
    // A fresh store each time (orphaning the last), so that the driver
    // need not wait for the previous draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gathered.size() * sizeof(BatchVertex)), gathered.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(gathered.size()));
    gathered.clear();
}

}  // namespace gles
