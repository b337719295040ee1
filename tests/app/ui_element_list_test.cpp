// The lists the 2D layer keeps between frames (UI elements, map markers) follow every change of the scenes
// made after the first frame: elements and markers made, destroyed, switched on and off, moved.
#include "app/ui_element_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/map_markers.h"
#include "engine/engine.h"
#include "engine/models/waypoint_marker.h"
#include "engine/objects.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace citydrive {
namespace {

// Reduces the elements to their objects, in list order. Comparing two such vectors therefore
// checks the drawing order as well as which objects are present.
std::vector<const GameObject*> Objects(const std::vector<UiElement>& elements) {
    std::vector<const GameObject*> out;
    for (const UiElement& e : elements) out.push_back(e.object);
    return out;
}

// Matches by address alone and reads nothing from `object`.
bool Shows(const UiElementList& list, const GameObject& object) {
    for (const UiElement& e : list.elements())
        if (e.object == &object) return true;
    return false;
}

// Looks for this very marker by address, wherever it stands in the distance order.
bool IsGoal(const std::vector<const WaypointMarker*>& goals, const WaypointMarker& marker) {
    return std::find(goals.begin(), goals.end(), &marker) != goals.end();
}

// Makes the object first and then gives it the RectTransform; a null `parent` puts it at the root
// of the scene.
GameObject& AddElement(Scene& scene, const std::string& name, Transform* parent) {
    GameObject& o = scene.CreateObject(name, parent);
    o.AddComponent<RectTransform>();
    return o;
}

/// The list, refreshed after a change, gives what a walk over every object gives, and shows `object` or not.
void ExpectListFollows(UiElementList& list, Engine& engine, const GameObject& object, bool shown) {
    // The same list is refreshed again and again by the callers, so what it kept from earlier
    // calls is under test, while CollectUiElements starts afresh each time.
    list.Refresh(engine);
    EXPECT_EQ(Objects(list.elements()), Objects(CollectUiElements(engine)));
    // Agreement with the full walk is not enough, because both could miss or keep the object
    // alike. The expected visibility is therefore stated separately.
    EXPECT_EQ(Shows(list, object), shown);
}

TEST(UiElementList, FollowsElementsMadeSwitchedMovedAndDestroyedAfterTheFirstFrame) {
    Engine engine;
    engine.log().SetEcho(false);
    Scene& scene = engine.activeScene();
    GameObject& canvas = AddElement(scene, "Canvas", nullptr);
    GameObject& panel = AddElement(scene, "Panel", &canvas.transform());
    GameObject& hidden = AddElement(scene, "Hidden", &canvas.transform());
    // Switched off before the first refresh, so this branch is hidden from the start and can later
    // serve as a hidden parent.
    hidden.SetActive(false);
    engine.StepFrames(1);
    UiElementList list;
    list.Refresh(engine);
    ASSERT_EQ(Objects(list.elements()), Objects(CollectUiElements(engine)));

    // Filled in by the first step. The later steps reach it through their by-reference captures,
    // so "made under the panel" has to stay first.
    GameObject* late = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool shown;
    };
    // The steps run in order on one scene and each starts from the state the previous one left:
    // the panel must be on again before the element moves away, and the element must be back under
    // it before it is destroyed.
    const Step steps[] = {
        {"made under the panel", [&] { late = &AddElement(scene, "Late", &panel.transform()); }, true},
        {"its parent switched off", [&] { panel.SetActive(false); }, false},
        {"its parent switched on", [&] { panel.SetActive(true); }, true},
        {"moved under a hidden parent", [&] { late->transform().SetParent(&hidden.transform(), false); },
         false},
        {"moved back", [&] { late->transform().SetParent(&panel.transform(), false); }, true},
        {"destroyed",
         [&] {
             engine.Destroy(*late);
             // A frame runs after Destroy so that the removal has been carried out by the time the
             // list is refreshed.
             engine.StepFrames(1);
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ExpectListFollows(list, engine, *late, step.shown);
    }

    // Parts added to an element that is already listed are drawn too.
    Text& text = panel.AddComponent<Text>();
    list.Refresh(engine);
    // Stops here if the panel is not listed; otherwise the loop below would find no match and pass
    // without checking its parts.
    ASSERT_TRUE(Shows(list, panel));
    for (size_t i = 0; i < list.elements().size(); ++i) {
        if (list.elements()[i].object == &panel) {
            // parts(i) belongs to elements()[i], so both are read with the same index. The vector
            // holds one pointer, which means a text listed twice would fail too.
            EXPECT_EQ(list.parts(i).texts, std::vector<const Text*>{&text});
        }
    }
}

TEST(UiElementList, TheShippedCityShowsAPanelOpenedAndACopyMadeAfterTheFirstFrame) {
    Engine engine;
    engine.log().SetEcho(false);
    ASSERT_TRUE(engine.sceneManager().LoadScene("City"));
    engine.StepFrames(5);
    UiElementList list;
    list.Refresh(engine);
    // Both sides must agree before anything is changed, so that a later mismatch can be blamed on
    // the change just made.
    ASSERT_EQ(Objects(list.elements()), Objects(CollectUiElements(engine)));
    GameObject* panel = engine.activeScene().FindById("showroomPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeInHierarchy()) << "the showroom panel starts closed";

    panel->SetActive(true);
    ExpectListFollows(list, engine, *panel, true);
    // Copied while the panel is open, which is why the copy is expected to show at once. It goes
    // under the same parent, next to the original.
    GameObject* copy = Instantiate(*panel, panel->transform().parent());
    ASSERT_NE(copy, nullptr);
    ExpectListFollows(list, engine, *copy, true);
    panel->SetActive(false);
    // The copy is still open at this point, so the list has to drop one of two like panels and
    // keep the right one.
    ExpectListFollows(list, engine, *panel, false);
    engine.Destroy(*copy);
    engine.StepFrames(1);
    ExpectListFollows(list, engine, *copy, false);
}

TEST(MapMarkers, FollowMarkersMadeEnabledAndDestroyedAfterTheFirstFrame) {
    Engine engine;
    engine.log().SetEcho(false);
    Scene& scene = engine.activeScene();
    WaypointMarker& near = scene.CreateObject("Near").AddComponent<WaypointMarker>();
    engine.StepFrames(1);
    MapMarkers markers;
    // This first call also gives `markers` something to keep, so the calls below test how it
    // follows changes.
    ASSERT_EQ(markers.Goals(engine, {0, 0, 0}), std::vector<const WaypointMarker*>{&near});

    GameObject& far = scene.CreateObject("Far");
    far.transform().SetPosition({50, 0, 0});
    WaypointMarker& late = far.AddComponent<WaypointMarker>();
    EXPECT_EQ(markers.Goals(engine, {0, 0, 0}), (std::vector<const WaypointMarker*>{&near, &late}));
    // Nothing in the scene changed since the previous call, only the point asked about. From x =
    // 60 the marker at x = 50 is 10 away and moves ahead of `near`, so the order must follow the
    // position passed in.
    EXPECT_EQ(markers.Goals(engine, {60, 0, 0}), (std::vector<const WaypointMarker*>{&late, &near}))
        << "nearest first";
    late.SetEnabled(false);
    EXPECT_FALSE(IsGoal(markers.Goals(engine, {0, 0, 0}), late));
    late.SetEnabled(true);
    // The marker itself is enabled again here, so what hides it now is its object being off. Both
    // switches have to be followed.
    far.SetActive(false);
    EXPECT_FALSE(IsGoal(markers.Goals(engine, {0, 0, 0}), late));
    far.SetActive(true);
    EXPECT_TRUE(IsGoal(markers.Goals(engine, {0, 0, 0}), late));
    // Removes the marker component only; its object stays in the scene without one.
    engine.Destroy(late);
    engine.StepFrames(1);
    EXPECT_EQ(markers.Goals(engine, {0, 0, 0}), std::vector<const WaypointMarker*>{&near});
}

TEST(MapMarkers, TheShippedCityShowsAGoalMarkerEnabledOrMadeAfterTheFirstFrame) {
    Engine engine;
    engine.log().SetEcho(false);
    ASSERT_TRUE(engine.sceneManager().LoadScene("City"));
    engine.StepFrames(5);
    MapMarkers markers;
    // The baseline, in order, to which the list must return after each change below is undone.
    const std::vector<const WaypointMarker*> before = markers.Goals(engine, {0, 0, 0});
    // The goal markers of a level wait under its switched-off object until the level starts.
    WaypointMarker* idle = nullptr;
    // Picks a marker that is enabled itself but not visible, so something above or on its object
    // must be holding it back. If several qualify, the last one is kept.
    for (WaypointMarker* m : engine.activeScene().FindObjectsOfType<WaypointMarker>(true))
        if (!m->visibleOnDisplay() && m->enabled()) idle = m;
    ASSERT_NE(idle, nullptr);
    std::vector<GameObject*> off;
    // Climbs from the marker's object to the root and notes the objects that are off by their own
    // switch. Those already on are left out, so that switching the noted ones off again restores
    // exactly the earlier state.
    for (Transform* t = &idle->gameObject().transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) off.push_back(&t->gameObject());

    for (GameObject* o : off) o->SetActive(true);
    EXPECT_TRUE(IsGoal(markers.Goals(engine, {0, 0, 0}), *idle));
    for (GameObject* o : off) o->SetActive(false);
    // Compares the whole list, so other markers that were switched on along with `idle` must be
    // gone as well.
    EXPECT_EQ(markers.Goals(engine, {0, 0, 0}), before);
    GameObject& flag = engine.activeScene().CreateObject("Flag");
    WaypointMarker& made = flag.AddComponent<WaypointMarker>();
    EXPECT_TRUE(IsGoal(markers.Goals(engine, {0, 0, 0}), made));
    // Here the whole object is destroyed, where the test above removes just the component.
    engine.Destroy(flag);
    engine.StepFrames(1);
    EXPECT_EQ(markers.Goals(engine, {0, 0, 0}), before);
}

}  // namespace
}  // namespace citydrive
