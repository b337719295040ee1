#pragma once
// Tiny components for the scene-file tests: one field of every kind, operations of every argument kind, and
// a recorder of lifecycle calls.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace citydrive::testing {

/// Lifecycle and operation calls of the test components, as "<object>.<what>".
std::vector<std::string>& SceneEvents();

/// Operations of every argument kind; records what reached it.
class SlTarget : public Component {
  public:
    int pings = 0;
    int fired = 0;
    int32_t level = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    GameObject* object = nullptr;
    SlTarget* peer = nullptr;

    void Ping() { ++pings; }
    void Fire() { ++fired; }
    void FireLater() { Invoke("Fire", 1.0f); }
    void SetLevel(int32_t v) { level = v; }
    void SetSpeed(float v) { speed = v; }
    void SetFlag(bool v) { flag = v; }
    void SetLabel(std::string v) { label = std::move(v); }
    void SetObject(GameObject* v) { object = v; }
    void SetPeer(SlTarget* v) { peer = v; }
};

/// A field of every kind a scene file can set.
class SlAllFields : public Component {
  public:
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Quat q{1, 0, 0, 0};
    Color c = Color::Black();
    GameObject* obj = nullptr;
    Transform* point = nullptr;
    SlTarget* target = nullptr;
    SpriteRef sprite;
    TextureRef texture;
    AudioClipRef clip;
    AnimationClipRef animation;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
    std::vector<GameObject*> objects;
    std::vector<Transform*> points;
    std::vector<SlTarget*> targets;
    std::vector<SpriteRef> sprites;
    std::shared_ptr<std::vector<int32_t>> shared;
    Event onPing;
};

/// Records Awake and Start with the value its field had in Awake, and its position.
class SlRecorder : public Component {
  public:
    int32_t value = 0;
    Vec3 positionInAwake{0, 0, 0};
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

class SlBase : public Component {
  public:
    int32_t baseValue = 0;
};

class SlDerived : public SlBase {
  public:
    int32_t ownValue = 0;
};

/// References for instance and copy tests.
class SlLink : public Component {
  public:
    GameObject* other = nullptr;
    SlLink* peer = nullptr;
    SlBase* base = nullptr;
    GameObject* prefab = nullptr;
    GameObject* spawned = nullptr;
    void Spawn();
};

/// Keeps its object across scene loads.
class SlKeeper : public Component {
  public:
    void Awake() override;
};

}  // namespace citydrive::testing
