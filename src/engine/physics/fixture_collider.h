#pragma once
#include <box2d/b2_fixture.h>

namespace citydrive {

class Collider;

/// The collider a fixture was built for (kept in its user data); null for a fixture of no collider.
inline Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace citydrive
