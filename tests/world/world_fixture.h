#pragma once
// A bare scene for the city's props, with helpers for the touching objects their volumes react to.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace citydrive::testing {

class PropsTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameObject& Object(const std::string& name, Vec3 position = {0, 0, 0}, GameObject* parent = nullptr) {
        GameObject& o = engine.activeScene().CreateObject(name, parent ? &parent->transform() : nullptr);
        o.transform().SetPosition(position);
        return o;
    }

    /// A collider on a new object tagged `tag`, for calling trigger handlers with.
    Collider& Toucher(const std::string& name, const std::string& tag = "Untagged",
                      GameObject* parent = nullptr) {
        GameObject& o = Object(name, {0, 0, 0}, parent);
        o.SetTag(tag);
        return o.AddComponent<BoxCollider>();
    }

    /// A static trigger volume of `size` x `size` in the ground plane.
    GameObject& Volume(const std::string& name, Vec3 position, float size) {
        GameObject& o = Object(name, position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {size, 1, size};
        box.isTrigger = true;
        return o;
    }

    /// A kinematic body of 1 x 1 moved by its transform, as scripted movement does.
    GameObject& Mover(const std::string& name, Vec3 position, const std::string& tag = "Untagged") {
        GameObject& o = Object(name, position);
        o.SetTag(tag);
        o.AddComponent<BoxCollider>();
        o.AddComponent<Rigidbody>().isKinematic = true;
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    Engine engine;
};

}  // namespace citydrive::testing
