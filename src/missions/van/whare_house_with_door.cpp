#include "missions/van/whare_house_with_door.h"

#include "engine/log.h"
#include "engine/models/animator.h"
#include "engine/type_registry.h"

namespace citydrive {

void WhareHouseWithDoor::Start() {
    ani = GetComponent<Animator>();
}

void WhareHouseWithDoor::OpenDoor() {
    Fire("open");
}

void WhareHouseWithDoor::CloseDoor() {
    Fire("close");
}

void WhareHouseWithDoor::Fire(const char* trigger) {
    // A level may start in the frame the warehouse first becomes active, before its Start has run.
    if (ani == nullptr) ani = GetComponent<Animator>();
    if (ani == nullptr) {
        Log::Warningf("WhareHouseWithDoor on \"{}\": no Animator on this object; the door cannot \"{}\"",
                      name(), trigger);
        return;
    }
    ani->SetTrigger(trigger);
}

CITYDRIVE_COMPONENT(WhareHouseWithDoor) {
    type.Field("ani", &WhareHouseWithDoor::ani)
        .Operation("OpenDoor", &WhareHouseWithDoor::OpenDoor)
        .Operation("CloseDoor", &WhareHouseWithDoor::CloseDoor);
}

}  // namespace citydrive
