#include "app/render3d/object_look.h"

#include "engine/game_object.h"

namespace citydrive {

uint32_t ObjectLook(const GameObject& object, uint32_t seed) {
    // splitmix64's finaliser: neighbouring serials (a row of parked cars) land far apart.
    uint64_t v = object.serial() * 0x9e3779b97f4a7c15ull ^ (static_cast<uint64_t>(seed) << 32 | seed);
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
    v ^= v >> 31;
    return static_cast<uint32_t>(v ^ (v >> 32));
}

}  // namespace citydrive
