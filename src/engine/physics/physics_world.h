#pragma once
// The one physics world of an engine: Box2D in the ground plane (world x, z <-> Box2D x, y; a turn about
// the vertical axis <-> Box2D angle). Contacts are buffered during the step and dispatched after it.
namespace citydrive {

class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the world by one fixed step: pushes moved transforms to bodies, steps, writes bodies back.
    void Step(float seconds);
    /// Calls trigger enter/stay/exit and collision enter for what the last step found, in a fixed order.
    void DispatchCallbacks();
    /// Drops bodies of a scene that went away.
    void OnSceneUnloaded();

private:
    Engine* engine_;
};

}  // namespace citydrive
