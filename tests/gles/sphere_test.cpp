// The shader renderer's sphere against GLU's own, both sent through the
// fixed-function GL in feedback mode: the same polygons, corner for corner,
// with the same texture coordinates.
#include <gtest/gtest.h>

#include "gles/sphere.h"
#include "support/feedback.h"
#include "util/gl.h"

// The test passes only if TexturedSphere emits its strips and corners in the same order GLU draws
// them, since vertices are compared by index.
TEST(Sphere, IsGlusTexturedSphereVertexForVertex) {
    // 3x2 is the smallest case, and 35x35 the largest the feedback buffer is sized for.
    for (const auto& [slices, stacks] : {std::pair{35, 35}, std::pair{3, 2}, std::pair{8, 5}}) {
        const std::vector<CapturedVertex> theirs = CaptureVertices([&] {
            GLUquadric* quadric = gluNewQuadric();
            gluQuadricTexture(quadric, GL_TRUE);
            gluSphere(quadric, 1.0, slices, stacks);
            gluDeleteQuadric(quadric);
        });
        const std::vector<CapturedVertex> ours = CaptureVertices([&] {
            for (const std::vector<SphereVertex>& strip : TexturedSphere(1.0, slices, stacks)) {
                glBegin(GL_QUAD_STRIP);
                for (const SphereVertex& v : strip) {
                    // The normal and texcoord are set before glVertex3fv because GL attaches the
                    // current values to each vertex when it is issued.
                    glNormal3fv(v.normal);
                    glTexCoord2fv(v.texcoord);
                    glVertex3fv(v.position);
                }
                glEnd();
            }
        });
        // ASSERT stops the test here, so the loop below never indexes past either vector.
        ASSERT_EQ(ours.size(), theirs.size()) << slices << "x" << stacks;
        // Without this, two empty captures would compare equal and pass.
        ASSERT_FALSE(ours.empty());
        for (size_t i = 0; i < ours.size(); ++i) {
            // EXPECT_FLOAT_EQ allows a few ULPs of difference, not exact equality.
            EXPECT_FLOAT_EQ(ours[i].x, theirs[i].x) << slices << "x" << stacks << " vertex " << i;
            EXPECT_FLOAT_EQ(ours[i].y, theirs[i].y) << slices << "x" << stacks << " vertex " << i;
            EXPECT_FLOAT_EQ(ours[i].z, theirs[i].z) << slices << "x" << stacks << " vertex " << i;
            EXPECT_FLOAT_EQ(ours[i].s, theirs[i].s) << slices << "x" << stacks << " vertex " << i;
            EXPECT_FLOAT_EQ(ours[i].t, theirs[i].t) << slices << "x" << stacks << " vertex " << i;
        }
    }
}
