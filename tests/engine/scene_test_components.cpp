/*
 * Implements the test components whose methods are not inline and binds members of the components
 * to string names, so that fields can be set and operations called by name. SlRecorder's lifecycle
 * methods append to one shared event list, so the order of entries is the order of the calls. The
 * names given to Field and Operation are plain strings, separate from the C++ members, and have to
 * be kept in step with whatever uses them.
 */
#include "engine/scene_test_components.h"

#include "engine/game_object.h"
#include "engine/objects.h"
#include "engine/type_registry.h"

namespace citydrive::testing {

std::vector<std::string>& SceneEvents() {
    // Built on the first call and kept until the process ends, so entries from one test are still
    // there in the next unless a caller clears the list through the returned reference.
    static std::vector<std::string> events;
    return events;
}

void SlRecorder::Awake() {
    // A copy taken during Awake: a later move of the object does not change it. An object "A"
    // whose value is 7 at this point logs "A.Awake value=7".
    positionInAwake = transform().position();
    SceneEvents().push_back(gameObject().name() + ".Awake value=" + std::to_string(value));
}
void SlRecorder::Start() {
    SceneEvents().push_back(gameObject().name() + ".Start");
}
void SlRecorder::OnDestroy() {
    SceneEvents().push_back(gameObject().name() + ".OnDestroy");
}

void SlLink::Spawn() {
    // Without a prefab nothing happens and spawned keeps its former value. A second call
    // overwrites spawned, so only the newest instance can be reached through it.
    if (prefab) spawned = Instantiate(*prefab, Vec3(5, 0, 7), YawDegrees(90));
}

void SlKeeper::Awake() {
    // Passes the whole object, not just this component.
    DontDestroyOnLoad(&gameObject());
}

CITYDRIVE_COMPONENT(SlTarget) {
    // SlTarget::FireLater hands the string "Fire" to Invoke, so the name registered for Fire has
    // to match it.
    type.Operation("Ping", &SlTarget::Ping)
        .Operation("Fire", &SlTarget::Fire)
        .Operation("FireLater", &SlTarget::FireLater)
        .Operation("SetLevel", &SlTarget::SetLevel)
        .Operation("SetSpeed", &SlTarget::SetSpeed)
        .Operation("SetFlag", &SlTarget::SetFlag)
        .Operation("SetLabel", &SlTarget::SetLabel)
        .Operation("SetObject", &SlTarget::SetObject)
        .Operation("SetPeer", &SlTarget::SetPeer);
}

CITYDRIVE_COMPONENT(SlAllFields) {
    type.Field("b", &SlAllFields::b)
        .Field("i", &SlAllFields::i)
        .Field("f", &SlAllFields::f)
        .Field("s", &SlAllFields::s)
        .Field("v2", &SlAllFields::v2)
        .Field("v3", &SlAllFields::v3)
        .Field("q", &SlAllFields::q)
        .Field("c", &SlAllFields::c)
        .Field("obj", &SlAllFields::obj)
        .Field("point", &SlAllFields::point)
        .Field("target", &SlAllFields::target)
        .Field("sprite", &SlAllFields::sprite)
        .Field("texture", &SlAllFields::texture)
        .Field("clip", &SlAllFields::clip)
        .Field("animation", &SlAllFields::animation)
        .Field("ints", &SlAllFields::ints)
        .Field("floats", &SlAllFields::floats)
        .Field("texts", &SlAllFields::texts)
        .Field("objects", &SlAllFields::objects)
        .Field("points", &SlAllFields::points)
        .Field("targets", &SlAllFields::targets)
        .Field("sprites", &SlAllFields::sprites)
        .Field("shared", &SlAllFields::shared)
        .Field("onPing", &SlAllFields::onPing);
}

CITYDRIVE_COMPONENT(SlRecorder) {
    // positionInAwake is left out because Awake overwrites it.
    type.Field("value", &SlRecorder::value);
}

CITYDRIVE_COMPONENT(SlLink) {
    // spawned has no entry, being the result of Spawn rather than an input.
    type.Field("other", &SlLink::other)
        .Field("peer", &SlLink::peer)
        .Field("base", &SlLink::base)
        .Field("prefab", &SlLink::prefab)
        .Operation("Spawn", &SlLink::Spawn);
}

CITYDRIVE_COMPONENT(SlBase) {
    type.Field("baseValue", &SlBase::baseValue);
}

CITYDRIVE_COMPONENT(SlDerived) {
    // Naming SlBase as the base ties this type to the registration above, where baseValue has its
    // entry.
    type.Base<SlBase>().Field("ownValue", &SlDerived::ownValue);
}

CITYDRIVE_COMPONENT(SlKeeper) {}

}  // namespace citydrive::testing
