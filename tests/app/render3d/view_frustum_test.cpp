// What a camera's frustum keeps and what it leaves out.
#include "app/render3d/view_frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render3d/camera_rig.h"

namespace citydrive::testing {
namespace {

TEST(ViewFrustum, KeepsWhatTouchesTheViewAndLeavesOutWhatLiesWhollyOutside) {
    // 60 units above the origin looking straight down, 20 units of ground across, far plane at 100.
    const Vec3 eye{0, 60, -0.01f};
    const glm::mat4 viewProjection = glm::perspective(2.0f * std::atan(10.0f / 60.0f), 1.0f, 1.0f, 100.0f) *
                                     WorldLookAt(eye, {0, 0, 0}, {0, 0, 1});
    const ViewFrustum frustum(viewProjection);
    struct Case {
        const char* what;
        Vec3 low, high;
        bool seen;
    };
    const Case cases[] = {
        {"a box at the centre", {-1, 0, -1}, {1, 1, 1}, true},
        {"a box across the edge", {9, 0, -1}, {14, 1, 1}, true},
        {"a big box round the whole view", {-500, -1, -500}, {500, 1, 500}, true},
        {"a box beside the view", {30, 0, -1}, {34, 1, 1}, false},
        {"a box above the eye", {-1, 70, -1}, {1, 72, 1}, false},
        {"a box beyond the far plane", {-1, -80, -1}, {1, -60, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.Sees(c.low, c.high), c.seen) << c.what;
    // A ball is kept while any of it reaches in.
    EXPECT_TRUE(frustum.Sees(Vec3{32, 0, 0}, 30.0f));
    EXPECT_FALSE(frustum.Sees(Vec3{32, 0, 0}, 5.0f));
    EXPECT_TRUE(ViewFrustum().Sees(Vec3{1e6f, 0, 0}, 0.0f)) << "an empty frustum keeps everything";
}

}  // namespace
}  // namespace citydrive::testing
