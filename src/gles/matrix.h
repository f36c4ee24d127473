// matrix: OpenGL 1.x's matrix operations on column-major 4x4 float
// matrices, as the fixed-function pipeline defines them (each operation
// multiplies the current matrix on the right), and the two GLU ones the
// scene uses. Pure arithmetic: no GL.
#pragma once

struct Matrix4 {
    float m[16];  // column-major: m[column * 4 + row], as glLoadMatrixf takes it
};

Matrix4 Identity();
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);  // a * b
Matrix4 Translation(float x, float y, float z);
Matrix4 Scaling(float x, float y, float z);
Matrix4 Rotation(float degrees, float x, float y, float z);  // about the axis (x, y, z), normalised
Matrix4 Perspective(double fovydegrees, double aspect, double znear, double zfar);
Matrix4 LookAt(double eyex, double eyey, double eyez, double centrex, double centrey, double centrez, double upx,
               double upy, double upz);

// p' = M p for a point (w = 1), and the w it gets. Here, so that the
// layer's vertex loop inlines it.
inline void TransformPoint(const Matrix4& matrix, const float in[3], float out[3], float* w) {
    const float* m = matrix.m;
    for (int row = 0; row < 3; ++row) out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row];
    *w = m[3] * in[0] + m[7] * in[1] + m[11] * in[2] + m[15];
}
// The normal matrix: the inverse transpose of the upper 3x3 (row-major
// 3x3 here), which carries normals into eye space.
void NormalMatrix(const Matrix4& matrix, float out[9]);
