// union_picture: one picture the size of the outputs' union, which the
// scene draws into (a framebuffer object with colour, depth and stencil),
// and each output's share of it copied to that output's surface. So the
// world steps once a tick however many outputs there are, and the picture
// runs on across the seams as the X11 full-screen window's does. Works
// with either renderer's context (OpenGL 3.0 or OpenGL ES 3.0 calls, found
// through EGL). Depends on EGL and GL.
#pragma once

class UnionPicture {
public:
    UnionPicture() = default;
    UnionPicture(const UnionPicture&) = delete;
    UnionPicture& operator=(const UnionPicture&) = delete;

    // Finds the calls it needs in the current context; false if any is missing.
    bool Load();
    // (Re)makes the picture at this size, in pixels, and binds it for
    // drawing; false if the driver refuses it.
    bool Resize(int width, int height);
    void BindForDrawing();
    // Copies the rectangle at (x, y), counted from the picture's top left,
    // to the current surface's lower left corner, the picture's bottom row
    // to the surface's bottom row.
    void CopyTo(int x, int y, int width, int height);
    // Frees the framebuffer; the context must be current.
    void Release();

private:
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};
