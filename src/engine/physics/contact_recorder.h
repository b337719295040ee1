#pragma once
#include <box2d/b2_world_callbacks.h>

namespace citydrive {

class ContactPairs;

/// Box2D's contact listener for one physics world. It runs inside b2World::Step, so it only writes down what
/// it sees — the velocities at the moment a solid contact begins, before the solver changes them — and never
/// touches the world or calls game code.
class ContactRecorder : public b2ContactListener {
  public:
    explicit ContactRecorder(ContactPairs& pairs) : pairs_(&pairs) {}
    void BeginContact(b2Contact* contact) override;

  private:
    ContactPairs* pairs_;
};

}  // namespace citydrive
