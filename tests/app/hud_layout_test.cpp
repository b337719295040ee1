// The HUD of the shipped City laid out over the 16:9, 4:3 (letterboxed) and 19.5:9 (phone) windows: its
// panels, the mission panels, the corner map, the banner, the touch controls and the first-run hint never
// overlap one another, nor the player's vehicle in the middle of the top-down view.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/canvas_mapping.h"
#include "app/minimap_painter.h"
#include "app/overlay_layout.h"
#include "app/render3d/camera_rig.h"
#include "app/render3d/gl_frame_painter.h"
#include "app/touch_controls.h"
#include "app/ui_elements.h"
#include "engine/models/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/notification_window.h"
#include "scenes/city_play.h"

namespace citydrive::testing {
namespace {

using Rect = RectTransform::Rect;

// A named rectangle on the canvas. The name serves only the failure messages, so that they can say
// which two pieces met.
struct Piece {
    std::string name;
    Rect area;
};

// True when the areas share more than kGap units both across and up; sharing on one axis alone is
// no overlap. A piece from x 0 to 100 and one starting at 99 pass, as 99 + 1 is not below 100,
// while one starting at 98 overlaps if their rows meet too.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kGap = 1.0f;  // edges may touch
    return a.x + kGap < b.x + b.width && b.x + kGap < a.x + a.width && a.y + kGap < b.y + b.height &&
           b.y + kGap < a.y + a.height;
}

// An object that only groups others has none of these components. Were it counted, HudPieces would
// take it as the outermost element and its rectangle would stand for everything inside it.
bool Drawn(const GameObject& o) {
    return o.GetComponent<Image>() || o.GetComponent<Button>() || o.GetComponent<Text>();
}

struct WindowShape {
    const char* name;
    int width, height;
};
constexpr WindowShape kShapes[] = {{"16:9", 1280, 720}, {"4:3", 1024, 768}, {"19.5:9", 2340, 1080}};

// Measures one state of the game at a time: a test brings the City into the state, then
// ExpectClear collects what is on screen and compares the rectangles. All areas are in canvas
// units with rows counted from the bottom, so the vehicle is projected into that space before it
// is compared.
class HudLayout : public CityPlay {
  protected:
    /// The outermost drawn element of each nest on screen now (a panel and not the texts on it).
    std::vector<Piece> HudPieces() {
        std::vector<Piece> out;
        // Holds the elements already listed. An element is dropped when one of its ancestors is
        // here, which works only while CollectUiElements gives a parent before its children; the
        // other way round, a panel and its own text would both be listed and reported as
        // overlapping.
        std::vector<const GameObject*> taken;
        for (const UiElement& e : CollectUiElements(engine)) {
            // Skipped elements do not go into `taken`, so a drawn child of an undrawn or
            // empty-sized parent still counts as a piece of its own.
            if (!Drawn(*e.object) || e.area.width <= 0 || e.area.height <= 0) continue;
            bool inside = false;
            // Climbs through all ancestors and not just the direct parent, since an undrawn group
            // may sit between a panel and its text.
            for (const Transform* t = e.object->transform().parent(); t && !inside; t = t->parent())
                inside = std::find(taken.begin(), taken.end(), &t->gameObject()) != taken.end();
            if (inside) continue;
            taken.push_back(e.object);
            const std::string& id = e.object->id();
            out.push_back({id.empty() ? e.object->name() : id, e.area});
        }
        // The map and the banner take their areas from the layout code and are added in every
        // state, so their places must stay free even while no notification runs.
        out.push_back({"corner map", MinimapPainter::Area()});
        out.push_back({"banner", overlay_layout::Banner(true)});
        return out;
    }
    /// The player's vehicle seen from above as the window of `shape` shows it, on the canvas.
    Rect VehicleOnCanvas(const WindowShape& shape, float speedKmh) {
        // A new rig for each call, so that no shape or speed starts from where the camera stood
        // for the one before.
        CameraRig rig;
        rig.SetView(CameraView::TopDown);
        GameObject* player = AllMissionsManager::CurrentPlayer();
        FollowedSubject subject = FollowedSubjectOf(player);
        // Only this copy gets the speed; the vehicle itself stays where it is. 120 km/h becomes a
        // forward speed of 33.3 m/s.
        subject.speedKmh = speedKmh;
        subject.forwardSpeed = speedKmh / 3.6f;
        ViewMatrices view;
        const float aspect = static_cast<float>(shape.width) / static_cast<float>(shape.height);
        // The rig is updated 300 times with an unchanged subject so that the view can settle, and
        // only the last view is used.
        for (int i = 0; i < 300; ++i) view = rig.Update(Camera::Main(), subject, 350, aspect, kFrame);
        const CanvasMapping mapping(shape.width, shape.height);
        // The box starts inside out, so the first corner replaces both extremes. Its width and
        // height stay 0 until all four corners are in.
        Rect box{1e9f, 1e9f, 0, 0};
        Vec2 high{-1e9f, -1e9f};
        const Vec3 p = player->transform().position();
        // Half the side of a square round the vehicle, taken along the world axes without regard
        // to its heading. A length of 4 gives 2.5 by the minimum, a length of 12 gives 6.
        const float half = std::max(2.5f, subject.length * 0.5f);
        for (float dx : {-half, half})
            for (float dz : {-half, half}) {
                const glm::vec4 clip = view.projection * view.view * glm::vec4(p + Vec3{dx, 1, dz}, 1);
                // Clip coordinates divided by w run from -1 to 1, with up positive, while window
                // rows count down from the top. In a 1280x720 window, 0.5 across is column 960 and
                // 0.5 up is row 180.
                const Vec2 window{(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(shape.width),
                                  (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(shape.height)};
                // On the canvas, rows from the bottom.
                const Vec2 c{(window.x - mapping.left()) / mapping.scale(),
                             RectTransform::kCanvasHeight - (window.y - mapping.top()) / mapping.scale()};
                box.x = std::min(box.x, c.x);
                box.y = std::min(box.y, c.y);
                high = glm::max(high, c);
            }
        box.width = high.x - box.x;
        box.height = high.y - box.y;
        return box;
    }
    /// `speeds`: how fast the player may be driving while the state lasts.
    void ExpectClear(const std::string& state, bool touch,
                     std::initializer_list<float> speeds = {0.0f, 120.0f}) {
        std::vector<Piece> pieces = HudPieces();
        if (touch)
            for (const TouchControls::Layout& pad : TouchControls::kLayout)
                pieces.push_back({"touch " + std::string(pad.label), pad.area});
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(Overlap(pieces[i].area, pieces[j].area))
                    << state << (touch ? " (touch)" : "") << ": " << pieces[i].name << " overlaps "
                    << pieces[j].name;
        // On foot the current player is the walking figure, so there is no vehicle to keep clear.
        if (AllMissionsManager::CurrentPlayer() == &Object("player")) return;
        // The pieces lie on the canvas whatever the window, so they are compared with one another
        // once; only the vehicle's box changes with shape and speed.
        for (const WindowShape& shape : kShapes)
            for (float speed : speeds) {
                const Rect vehicle = VehicleOnCanvas(shape, speed);
                for (const Piece& p : pieces)
                    EXPECT_FALSE(Overlap(vehicle, p.area))
                        << state << " at " << shape.name << ", " << speed << " km/h: " << p.name
                        << " covers the player's vehicle " << vehicle.x << "," << vehicle.y << " "
                        << vehicle.width << "x" << vehicle.height << " under " << p.area.x << "," << p.area.y
                        << " " << p.area.width << "x" << p.area.height;
            }
    }
};

TEST_F(HudLayout, NothingOverlapsOnFootDrivingInAMissionAndInTheShowroom) {
    for (bool touch : {false, true}) {
        // Run again for each pass: the first one ends in the middle of a race, and the second has
        // to begin on foot.
        SetUp();
        engine.Step(kFrame);
        ExpectClear("on foot", touch);
        Drive("taxi1");
        StepSeconds(2);
        ExpectClear("driving a taxi", touch);
        NotificationWindow::instance->StartNotification("Target has escaped!");
        engine.Step(kFrame);
        ExpectClear("a notification", touch);
        GetOut();
        // Walked in through the showroom's gate to its sales spot.
        const Vec3 gate = Object("showroomEntrance").transform().position();
        for (const Vec3& at : {gate - Vec3{8, 0, 0}, gate, gate + Vec3{8, 0, 0}}) StandAt(at);
        StandAt("showroomSalesSpot");
        EXPECT_TRUE(Shown("showroomPanel"));
        ExpectClear("in the showroom", touch, {0.0f});
        // The way in, walked backwards: past the gate, on it, then in front of it, after which the
        // panel must be gone.
        for (const Vec3& at : {gate + Vec3{8, 0, 0}, gate, gate - Vec3{8, 0, 0}}) StandAt(at);
        EXPECT_FALSE(Shown("showroomPanel"));
        Drive("car1");
        StandAt("checkpointStarter1", 10);
        StepSeconds(2);  // the cameras catch up with the car put there
        // Stops the test when the offer is not up, as the check below would then measure some
        // other state under this name.
        ASSERT_TRUE(ScreenShown(Manager("checkpoint"), MissionScreen::Offer));
        ExpectClear("a mission offered", touch, {0.0f});
        Click("checkpointStartButton");
        StepSeconds(5);
        ASSERT_TRUE(Hub().inMission);
        ExpectClear("a race under way", touch);
    }
}

// Each screen is switched on directly, without its mission being offered or started, so the player
// stays in the same van throughout.
TEST_F(HudLayout, EveryMissionScreenLeavesThePlayersVehicleAndTheHudClear) {
    Drive("van1");
    StepSeconds(2);
    for (MissionManager* m : engine.activeScene().FindObjectsOfType<MissionManager>(true))
        for (GameObject* screen : m->missionScreens) {
            if (!screen) continue;
            screen->SetActive(true);
            engine.Step(kFrame);
            // Only a race's running screen shows while the vehicle goes fast; the others while it stands.
            const bool running = screen->id().find("RunningScreen") != std::string::npos;
            for (bool touch : {false, true})
                ExpectClear(screen->id(), touch,
                            running ? std::initializer_list<float>{0.0f, 120.0f}
                                    : std::initializer_list<float>{0.0f});
            // Switched off before the next one, or two mission screens would be measured on top of
            // each other.
            screen->SetActive(false);
        }
}

}  // namespace
}  // namespace citydrive::testing
