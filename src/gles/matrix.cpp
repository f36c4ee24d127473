/*
 * Builds column-major 4x4 matrices for the fixed-function transform (identity, product,
 * translation, scaling, axis rotation, perspective, look-at) and the normal matrix. Each function
 * returns a new matrix by value and keeps no state, so calls may come in any order; LookAt
 * composes its result from Multiply and Translation.
 */
#include "gles/matrix.h"

#include <cmath>

Matrix4 Identity() {
    Matrix4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // a.m[k * 4 + row] is a at (row, k) and b.m[column * 4 + k] is b at (k, column), so
            // each sum is a's row times b's column.
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    return r;
}

Matrix4 Translation(float x, float y, float z) {
    Matrix4 r = Identity();
    // The offset sits in the fourth column, so a point with w = 1 gains (x, y, z).
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Matrix4 Scaling(float x, float y, float z) {
    Matrix4 r = Identity();
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// glRotate's matrix: with c = cos, s = sin and the unit axis (x, y, z),
//   x²(1-c)+c   xy(1-c)-zs  xz(1-c)+ys
//   yx(1-c)+zs  y²(1-c)+c   yz(1-c)-xs
//   xz(1-c)-ys  yz(1-c)+xs  z²(1-c)+c
Matrix4 Rotation(float degrees, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction: identity avoids dividing by zero.
    if (length == 0.0f) return Identity();
    x /= length, y /= length, z /= length;
    const float radians = degrees * float(M_PI / 180.0);
    const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    Matrix4 r = Identity();
    // Example: 90 degrees about (0, 0, 1) gives c = 0, s = 1, t = 1, so m[0] = 0, m[4] = -1, m[1]
    // = 1 and (1, 0, 0) goes to (0, 1, 0).
    r.m[0] = x * x * t + c, r.m[4] = x * y * t - z * s, r.m[8] = x * z * t + y * s;
    r.m[1] = y * x * t + z * s, r.m[5] = y * y * t + c, r.m[9] = y * z * t - x * s;
    r.m[2] = x * z * t - y * s, r.m[6] = y * z * t + x * s, r.m[10] = z * z * t + c;
    return r;
}

// gluPerspective: f = cot(fovy / 2);
//   f/aspect 0 0 0;  0 f 0 0;  0 0 (zf+zn)/(zn-zf) 2 zf zn/(zn-zf);  0 0 -1 0
Matrix4 Perspective(double fovydegrees, double aspect, double znear, double zfar) {
    const double radians = fovydegrees / 2.0 * M_PI / 180.0;
    // cot as cos / sin; fovy 90 gives radians = pi / 4 and f = 1.
    const double f = std::cos(radians) / std::sin(radians);
    Matrix4 r{};
    r.m[0] = float(f / aspect);
    r.m[5] = float(f);
    r.m[10] = float((zfar + znear) / (znear - zfar));
    // Copies -z_eye into w for the perspective divide.
    r.m[11] = -1.0f;
    r.m[14] = float(2.0 * zfar * znear / (znear - zfar));
    return r;
}

// gluLookAt: f = normalise(centre - eye), s = normalise(f x up),
// u = s x f; rows s, u, -f, then a translation by -eye.
Matrix4 LookAt(double eyex, double eyey, double eyez, double centrex, double centrey, double centrez, double upx,
               double upy, double upz) {
    double f[3] = {centrex - eyex, centrey - eyey, centrez - eyez};
    const double flength = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f) v /= flength;
    double s[3] = {f[1] * upz - f[2] * upy, f[2] * upx - f[0] * upz, f[0] * upy - f[1] * upx};
    const double slength = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& v : s) v /= slength;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    Matrix4 r = Identity();
    for (int i = 0; i < 3; ++i) {
        r.m[i * 4 + 0] = float(s[i]);
        r.m[i * 4 + 1] = float(u[i]);
        r.m[i * 4 + 2] = float(-f[i]);
    }
    // r * T moves the eye to the origin before the rotation turns f onto -z.
    return Multiply(r, Translation(float(-eyex), float(-eyey), float(-eyez)));
}

void NormalMatrix(const Matrix4& matrix, float out[9]) {
    // a is the upper 3x3, row-major; its inverse transpose is the matrix of
    // cofactors divided by the determinant.
    const float* m = matrix.m;
    const float a[3][3] = {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
    float cofactor[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Cyclic indices give each cofactor its sign without (-1)^(i+j).
            cofactor[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
        }
    const float determinant = a[0][0] * cofactor[0][0] + a[0][1] * cofactor[0][1] + a[0][2] * cofactor[0][2];
    // A singular 3x3 yields an all-zero normal matrix instead of infinities.
    const float scale = determinant != 0.0f ? 1.0f / determinant : 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i * 3 + j] = cofactor[i][j] * scale;
}
