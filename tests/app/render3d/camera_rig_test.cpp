// The camera rig in the shipped City: the chase eye never stands in a building, the top-down view keeps the
// player's vehicle readable at top speed and shows more road ahead than behind.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render3d/camera_obstacles.h"
#include "app/render3d/camera_rig.h"
#include "app/render3d/gl_frame_painter.h"
#include "app/render3d/scene_reader.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "kit/vehicle_driving.h"
#include "scenes/city_play.h"

namespace citydrive::testing {
namespace {

constexpr float kWidth = 1280, kHeight = 720;

/// Whether `p` lies inside the building's box (its own test, apart from the rig's).
bool InsideBuilding(const BuildingPiece& b, Vec3 p) {
    const glm::mat4 toBox = glm::inverse(
        glm::rotate(glm::translate(glm::mat4(1.0f), b.center), glm::radians(b.yawDegrees), Vec3{0, 1, 0}));
    const Vec3 local = Vec3(toBox * glm::vec4(p, 1.0f));
    return std::abs(local.x) < b.size.x * 0.5f && std::abs(local.z) < b.size.z * 0.5f && p.y > -0.01f &&
           p.y < b.size.y;
}

/// Window pixel of a world point (x from the left, y from the top).
Vec2 ToPixel(const ViewMatrices& view, Vec3 p) {
    const glm::vec4 clip = view.projection * view.view * glm::vec4(p, 1.0f);
    return {(clip.x / clip.w * 0.5f + 0.5f) * kWidth, (0.5f - clip.y / clip.w * 0.5f) * kHeight};
}

class CameraRigInCity : public CityPlay {
  protected:
    void ReadCity() {
        reader.Read(engine, scene);
        obstacles.Set(scene.buildings, scene.stillKey);
        rig.SetObstacles(&obstacles);
    }
    /// Frames of the rig following the current player, the vehicle held at `speedKmh`.
    ViewMatrices Follow(int frames, float speedKmh = -1) {
        ViewMatrices view;
        for (int i = 0; i < frames; ++i) {
            GameObject* player = AllMissionsManager::CurrentPlayer();
            FollowedSubject subject = FollowedSubjectOf(player);
            if (speedKmh >= 0) {
                subject.speedKmh = speedKmh;
                subject.forwardSpeed = speedKmh / 3.6f;
            }
            view = rig.Update(Camera::Main(), subject, 350, kWidth / kHeight, kFrame);
        }
        return view;
    }
    /// The player's vehicle put at `at` heading `yaw`, at rest, and the cameras caught up.
    /// (`settle` frames let the scene's camera catch up with it.)
    void Place(Vec3 at, float yaw, int settle = 2) {
        GameObject* player = AllMissionsManager::CurrentPlayer();
        player->transform().SetPosition(at);
        player->transform().SetRotation(glm::angleAxis(glm::radians(yaw), kUp));
        if (auto* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
        engine.StepFrames(settle, kFrame);
    }

    SceneReader reader;
    FrameScene scene;
    CameraObstacles obstacles;
    CameraRig rig;
};

TEST_F(CameraRigInCity, TheChaseEyeBackedIntoAWallIsNeverInsideABuilding) {
    Drive("car1");
    ReadCity();
    rig.SetView(CameraView::Chase);
    // The car with its tail to each face of a few dozen houses: the eye would stand inside the house.
    int placed = 0, pulledIn = 0;
    for (size_t i = 0; i < scene.buildings.size() && placed < 120; i += 3) {
        const BuildingPiece& b = scene.buildings[i];
        if (b.wall || std::min(b.size.x, b.size.z) < 6) continue;
        for (int face = 0; face < 4; ++face) {
            const float yaw = b.yawDegrees + 90.0f * static_cast<float>(face);
            const float a = glm::radians(yaw);
            const Vec3 out{std::sin(a), 0, std::cos(a)};
            const float half = (face % 2 == 0 ? b.size.z : b.size.x) * 0.5f;
            Place(b.center + out * (half + 2.6f), yaw);
            rig.Reset();
            for (int frames : {1, 30}) {
                const ViewMatrices view = Follow(frames);
                ++placed;
                const float wanted = 12.8f;  // how far back the eye stands in the open
                pulledIn +=
                    glm::length(Vec2{view.eye.x - view.subject.x, view.eye.z - view.subject.z}) < wanted;
                for (const BuildingPiece& other : scene.buildings)
                    ASSERT_FALSE(InsideBuilding(other, view.eye))
                        << "the eye at " << view.eye.x << ", " << view.eye.y << ", " << view.eye.z
                        << " stands in the building at " << other.center.x << ", " << other.center.z;
            }
        }
    }
    EXPECT_GE(placed, 60);
    EXPECT_GE(pulledIn, placed / 2) << "the eye was not pulled in front of the walls";
}

TEST_F(CameraRigInCity, TheChaseEyeEasesBackOutInTheOpen) {
    Drive("car1");
    ReadCity();
    rig.SetView(CameraView::Chase);
    const ViewMatrices open = Follow(120);
    const float back = glm::length(Vec2{open.eye.x - open.subject.x, open.eye.z - open.subject.z});
    EXPECT_GT(back, 10.0f);
    EXPECT_FALSE(obstacles.Inside(open.eye));
}

TEST_F(CameraRigInCity, AfterGettingOutTheChaseViewFramesTheWalker) {
    Drive("car1");
    ReadCity();
    rig.SetView(CameraView::Chase);
    Follow(60);
    GetOut();
    const ViewMatrices view = Follow(90);
    const GameObject& walker = Object("player");
    const Vec3 w = walker.transform().position();
    // Looking at the walker, from close enough that the walker, not the car, fills the middle.
    EXPECT_LT(glm::length(Vec2{view.subject.x - w.x, view.subject.z - w.z}), 0.01f);
    EXPECT_LT(glm::length(Vec2{view.eye.x - w.x, view.eye.z - w.z}), 6.0f);
    const Vec2 pixel = ToPixel(view, w + Vec3{0, 1, 0});
    EXPECT_NEAR(pixel.x, kWidth * 0.5f, kWidth * 0.1f);
    EXPECT_NEAR(pixel.y, kHeight * 0.5f, kHeight * 0.25f);
}

TEST_F(CameraRigInCity, TheTopDownVehicleIsReadableAtTopSpeedAndTheRoadAheadShows) {
    rig.SetView(CameraView::TopDown);
    for (const char* id : {"car1", "taxi1", "van1", "bike1", "schoolBus1", "policeCar1"}) {
        Drive(id);
        ReadCity();
        GameObject& vehicle = Object(id);
        const float top = vehicle.GetComponent<VehicleDriving>()->maxSpeed;
        const float length = FollowedSubjectOf(&vehicle).length;
        ASSERT_GT(length, 1.0f) << id;
        for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            Place({2, 0, -20}, yaw, 180);
            rig.Reset();
            const ViewMatrices view = Follow(400, top);
            const float a = glm::radians(yaw);
            const Vec3 forward{std::sin(a), 0, std::cos(a)};
            const Vec3 p = vehicle.transform().position();
            const Vec2 front = ToPixel(view, p + forward * (length * 0.5f));
            const Vec2 rear = ToPixel(view, p - forward * (length * 0.5f));
            EXPECT_GE(glm::length(front - rear), 40.0f) << id << " heading " << yaw;
            // The vehicle sits back from the middle against its travel: more road ahead than behind.
            const Vec2 middle = ToPixel(view, p), centre{kWidth * 0.5f, kHeight * 0.5f};
            const Vec2 ahead = front - rear;
            EXPECT_LT(glm::dot(middle - centre, ahead), -0.05f * glm::dot(ahead, ahead))
                << id << " heading " << yaw;
        }
        GetOut();
    }
}

TEST(CameraObstacles, ASegmentStopsAtTheFirstBoxGrownByTheMargin) {
    BuildingPiece near;
    near.center = {0, 0, 10};
    near.size = {4, 10, 4};
    BuildingPiece far = near;
    far.center = {0, 0, 20};
    BuildingPiece turned = near;
    turned.center = {10, 0, 0};
    turned.yawDegrees = 45;
    CameraObstacles obstacles;
    obstacles.Set({far, near, turned}, 7);
    struct Case {
        Vec3 from, to;
        float margin, hit;
    } cases[] = {
        {{0, 1, 0}, {0, 1, 30}, 0.0f, 8.0f},   // the near box's face at z = 8
        {{0, 1, 0}, {0, 1, 30}, 0.5f, 7.5f},   // grown by half a metre
        {{0, 12, 0}, {0, 12, 30}, 0.0f, 30},   // over the roofs
        {{3, 1, 0}, {3, 1, 30}, 0.0f, 30},     // beside them
        {{0, 1, 10}, {0, 1, 30}, 0.0f, 8.0f},  // from inside the near box: the far one counts
        {{0, 1, 0}, {20, 1, 0}, 0.0f, 10.0f - 2.0f * std::sqrt(2.0f)},  // the turned one's corner
    };
    for (const Case& c : cases)
        EXPECT_NEAR(obstacles.FirstHit(c.from, c.to, c.margin), c.hit, 1e-3f)
            << c.from.x << "," << c.from.z << " -> " << c.to.x << "," << c.to.z;
    EXPECT_TRUE(obstacles.Inside({0, 5, 10}));
    EXPECT_FALSE(obstacles.Inside({0, 11, 10}));
    EXPECT_TRUE(obstacles.Inside({10 + 2.7f, 1, 0}, 0.0f));  // within the turned box's corner
}

}  // namespace
}  // namespace citydrive::testing
