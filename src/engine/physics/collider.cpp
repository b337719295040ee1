#include "engine/physics/collider.h"

#include "engine/physics/rigidbody.h"

namespace citydrive {

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

}  // namespace citydrive
