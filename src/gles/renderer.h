// renderer: the two ways the scene can be drawn, and their names on the
// command line. No GL here, so that option parsers can use it.
#pragma once
#include <string>

enum class Renderer {
    Fixed,  // the system's OpenGL 1.x fixed-function pipeline
    Gles,   // our shader layer on OpenGL ES 3.0
};

// "fixed" or "gles"; false for anything else.
inline bool ParseRenderer(const std::string& text, Renderer* renderer) {
    if (text == "fixed") *renderer = Renderer::Fixed;
    else if (text == "gles") *renderer = Renderer::Gles;
    else return false;
    return true;
}
