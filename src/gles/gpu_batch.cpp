#include "gles/gpu_batch.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstring>

namespace gles {
namespace {
// The vertex shader only projects: everything per vertex is done already.
// The fog distance is the eye-space depth |z|, as OpenGL 1.x allows and
// Mesa does.
const char* const kVertexShader = R"(#version 300 es
uniform mat4 projection;
layout(location = 0) in vec3 eye;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec3 coord;
out vec4 smoothcolour;
flat out vec4 flatcolour;
out vec3 texcoord;
out float fogdistance;
void main() {
    gl_Position = projection * vec4(eye, 1.0);
    smoothcolour = colour;
    flatcolour = colour;
    texcoord = coord;
    fogdistance = abs(eye.z);
}
)";

// Texturing in the modulate environment (the cube map before the 2D
// texture, as in OpenGL 1.x), then fog on the colour, then the alpha test.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform bool flatshading;
uniform int texturemode;
uniform sampler2D image;
uniform samplerCube cube;
uniform int alphafunction;
uniform float alphareference;
uniform int fogmode;
uniform vec3 fog;  // start, end, density
uniform vec4 fogcolour;
in vec4 smoothcolour;
flat in vec4 flatcolour;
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
    vec4 c = flatshading ? flatcolour : smoothcolour;
    if (texturemode == 2) c *= texture(cube, texcoord);
    else if (texturemode == 1) c *= texture(image, texcoord.st);
    if (fogmode != 0) {
        float f;
        if (fogmode == 0x2601) f = (fog.y - fogdistance) / (fog.y - fog.x);
        else if (fogmode == 0x0800) f = exp(-fog.z * fogdistance);
        else f = exp(-(fog.z * fogdistance) * (fog.z * fogdistance));
        c.rgb = mix(fogcolour.rgb, c.rgb, clamp(f, 0.0, 1.0));
    }
    if (!Passes(c.a)) discard;
    fragment = c;
}
)";

struct Uniforms {
    GLint projection, flatshading, texturemode, image, cube, alphafunction, alphareference, fogmode, fog, fogcolour;
};

GLuint program = 0, vertexarray = 0, buffer = 0;
Uniforms uniforms{};
std::vector<BatchVertex> gathered;
DrawState pending, applied;
bool appliedonce = false;

GLuint Compile(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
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

void Apply(const DrawState& s) {
    if (!appliedonce || std::memcmp(s.projection, applied.projection, sizeof s.projection) != 0)
        glUniformMatrix4fv(uniforms.projection, 1, GL_FALSE, s.projection);
    if (!appliedonce || s.flat != applied.flat) glUniform1i(uniforms.flatshading, s.flat ? 1 : 0);
    if (!appliedonce || s.texturemode != applied.texturemode) glUniform1i(uniforms.texturemode, s.texturemode);
    if (!appliedonce || s.alphafunction != applied.alphafunction) glUniform1i(uniforms.alphafunction, s.alphafunction);
    if (!appliedonce || s.alphareference != applied.alphareference) glUniform1f(uniforms.alphareference, s.alphareference);
    if (!appliedonce || s.fogmode != applied.fogmode) glUniform1i(uniforms.fogmode, s.fogmode);
    if (!appliedonce || s.fogstart != applied.fogstart || s.fogend != applied.fogend || s.fogdensity != applied.fogdensity)
        glUniform3f(uniforms.fog, s.fogstart, s.fogend, s.fogdensity);
    if (!appliedonce || std::memcmp(s.fogcolour, applied.fogcolour, sizeof s.fogcolour) != 0)
        glUniform4fv(uniforms.fogcolour, 1, s.fogcolour);
    applied = s;
    appliedonce = true;
}
}  // namespace

bool DrawState::operator==(const DrawState& o) const {
    return std::memcmp(projection, o.projection, sizeof projection) == 0 && texturemode == o.texturemode &&
           flat == o.flat && alphafunction == o.alphafunction && alphareference == o.alphareference &&
           fogmode == o.fogmode && fogstart == o.fogstart && fogend == o.fogend && fogdensity == o.fogdensity &&
           std::memcmp(fogcolour, o.fogcolour, sizeof fogcolour) == 0;
}

bool StartBatch(std::string* error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (vertex == 0) return false;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        *error = "the shader renderer's shaders do not link";
        return false;
    }
    glUseProgram(program);
    uniforms = {glGetUniformLocation(program, "projection"),   glGetUniformLocation(program, "flatshading"),
                glGetUniformLocation(program, "texturemode"),  glGetUniformLocation(program, "image"),
                glGetUniformLocation(program, "cube"),         glGetUniformLocation(program, "alphafunction"),
                glGetUniformLocation(program, "alphareference"), glGetUniformLocation(program, "fogmode"),
                glGetUniformLocation(program, "fog"),          glGetUniformLocation(program, "fogcolour")};
    // 2D textures on unit 0, cube maps on unit 1: one unit may not feed two
    // kinds of sampler.
    glUniform1i(uniforms.image, 0);
    glUniform1i(uniforms.cube, 1);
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
    appliedonce = false;
    return true;
}

void StopBatch() {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
    if (vertexarray != 0) glDeleteVertexArrays(1, &vertexarray);
    if (program != 0) glDeleteProgram(program);
    buffer = vertexarray = program = 0;
    gathered.clear();
    appliedonce = false;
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
    Apply(pending);
    // A fresh store each time (orphaning the last), so that the driver
    // need not wait for the previous draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gathered.size() * sizeof(BatchVertex)), gathered.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(gathered.size()));
    gathered.clear();
}

}  // namespace gles
