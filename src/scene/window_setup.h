// window_setup: what every host does to a fresh rendering context at window
// creation, shared so the hosts cannot drift apart. Depends on GL.
#pragma once

// The cube-map check: a plain substring search of the extension string, not
// a search for a whole name; no string at all counts as missing.
bool CubeMapSupported(const char* extensions);
constexpr const char* kCubeMapMissingMessage = "GL_EXT_texture_cube_map not supported";

// Viewport, the world's viewport globals and the textures, then the global
// render state: flat shading, black clear colour, depth test with GL_LEQUAL,
// nicest perspective correction, multisampling on; and a first clear to black.
void SetUpRenderContext(int width, int height);

// SetUpRenderContext for the hosts that stop when memory ran out for the
// textures: false then, and kTexturesMissingMessage is what they say.
bool SetUpRenderContextWithTextures(int width, int height);
constexpr const char* kTexturesMissingMessage = "not enough memory for the textures";
