/*
 * Gives scripts free functions to destroy, keep and copy objects. Destroy and DontDestroyOnLoad
 * reach the engine through the object's own scene, while both Instantiate forms meet in
 * InstantiateAt, which works in the parent's scene or else the current engine's active one. There
 * an original with a blueprint goes to the installed instantiator, and any other is copied by
 * CopyShape.
 */
#include "engine/objects.h"

#include "engine/engine.h"

namespace citydrive {

namespace {
BlueprintInstantiator& Instantiator() {
    static BlueprintInstantiator instantiator;
    return instantiator;
}

GameObject& CopyShape(const GameObject& original, Scene& into, Transform* parent) {
    GameObject& copy = into.CreateObject(original.name(), parent);
    copy.SetTag(original.tag());
    copy.transform().SetLocalPosition(original.transform().localPosition());
    copy.transform().SetLocalRotation(original.transform().localRotation());
    copy.transform().SetLocalScale(original.transform().localScale());
    for (Transform* child : original.transform().children())
        if (!child->gameObject().destroyed()) CopyShape(child->gameObject(), into, &copy.transform());
    // Set only after the children have been copied, so the flag is applied to a complete subtree.
    copy.SetActive(original.activeSelf());
    return copy;
}
}  // namespace

void SetBlueprintInstantiator(BlueprintInstantiator instantiator) {
    Instantiator() = std::move(instantiator);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object) object->scene().engine().Destroy(*object, delaySeconds);
}

void Destroy(Component* component) {
    if (component) component->gameObject().scene().engine().Destroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) object->scene().engine().DontDestroyOnLoad(*object);
}

namespace {
GameObject* InstantiateAt(const GameObject& original, Transform* parent, const InstantiatePose* pose) {
    Engine& engine = Engine::Current();
    Scene& into = parent ? parent->gameObject().scene() : engine.activeScene();
    // An empty std::function tests false, so until an instantiator is installed even an object
    // with a blueprint gets the plain copy.
    if (original.blueprint() && Instantiator()) return Instantiator()(original, into, parent, pose);
    Log::Warningf(
        "Instantiate: '{}' was not built from a scene file; only its objects are copied, not its "
        "components",
        original.name());
    GameObject& copy = CopyShape(original, into, parent);
    // Replaces the position and rotation CopyShape took from the original; the copied local scale
    // stays.
    if (pose) copy.transform().SetPositionAndRotation(pose->position, pose->rotation);
    return &copy;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    // Lives only for this call, so an instantiator must not keep the pointer.
    const InstantiatePose pose{position, rotation};
    return InstantiateAt(original, parent, &pose);
}

}  // namespace citydrive
