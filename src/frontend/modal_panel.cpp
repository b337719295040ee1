#include "frontend/modal_panel.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/type_registry.h"

namespace citydrive {

std::vector<ModalPanel*>& ModalPanel::Open() {
    // The dialogs up in every engine, in the order they opened; a handful at most.
    static std::vector<ModalPanel*> open;
    return open;
}

void ModalPanel::Forget() {
    auto& open = Open();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

ModalPanel::~ModalPanel() {
    Forget();
}

void ModalPanel::OnEnable() {
    Forget();
    Open().push_back(this);
    if (stopsTime) gameObject().scene().engine().time().Hold(this);
}

void ModalPanel::OnDisable() {
    Forget();
    // Released whatever `stopsTime` says now: the scene may have changed it while the dialog was up.
    gameObject().scene().engine().time().Release(this);
}

ModalPanel* ModalPanel::Top(const Engine& engine) {
    const auto& open = Open();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (&(*it)->gameObject().scene().engine() == &engine) return *it;
    return nullptr;
}

CITYDRIVE_COMPONENT(ModalPanel) {
    type.Field("firstSelected", &ModalPanel::firstSelected).Field("stopsTime", &ModalPanel::stopsTime);
}

}  // namespace citydrive
