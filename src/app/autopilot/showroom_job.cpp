#include "app/autopilot/showroom_job.h"

#include <cmath>

#include <fmt/format.h>

#include "app/autopilot/autopilot_context.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "shop/car_vendor_manager.h"
#include "shop/vender_trigger.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {

/// Where the car is left: this far from the entrance, metres.
constexpr float kParkDistance = 12.0f;
/// Seconds between two presses the game has not answered yet.
constexpr double kPressAgain = 0.5;

Button* ButtonOn(GameObject* object) {
    if (!UiFinder::Shown(object)) return nullptr;
    Button* button = object->GetComponent<Button>();
    return button != nullptr && button->CanBePressed() ? button : nullptr;
}

bool SomeCarAffordable(const CarVendorManager& shop) {
    const SaveManager* saves = SaveManager::Instance;
    if (saves == nullptr) return false;
    for (int32_t car = 0; car < shop.CarCount(); ++car)
        if (!shop.IsUnlocked(car) && shop.carCostMoney[static_cast<size_t>(car)] <= saves->state.money)
            return true;
    return false;
}

}  // namespace

void ShowroomJob::SceneChanged() {
    shop_ = nullptr;
    salesSpot_ = nullptr;
    phase_ = Phase::Find;
}

void ShowroomJob::Enter(Phase phase, AutopilotContext& context) {
    phase_ = phase;
    phaseStarted_ = context.now();
    context.navigator.Reset();
}

AutopilotJob::Status ShowroomJob::Tick(AutopilotContext& context) {
    if (shop_ != nullptr && shop_->destroyed()) SceneChanged();
    const double now = context.now();
    switch (phase_) {
        case Phase::Find: {
            if (AutopilotContext::Hub() == nullptr) return Status::Running;
            Scene& scene = context.engine.activeScene();
            shop_ = scene.FindObjectOfType<CarVendorManager>(true);
            if (shop_ == nullptr) return Fail("the scene has no showroom");
            for (VenderTrigger* spot : scene.FindObjectsOfType<VenderTrigger>(true))
                if (spot->vendorManager == shop_) salesSpot_ = &spot->gameObject();
            if (salesSpot_ == nullptr) return Fail("the showroom has no sales spot");
            if (!SomeCarAffordable(*shop_)) return NothingLeft("no locked car that the money pays for");
            Enter(AutopilotContext::Vehicle() != nullptr ? Phase::Drive : Phase::Entrance, context);
            context.Say("showroom",
                        fmt::format("heading for the showroom ({})", UiFinder::Describe(*salesSpot_)));
            return Status::Running;
        }
        case Phase::Drive: {
            if (AutopilotContext::Vehicle() == nullptr) {
                Enter(Phase::Entrance, context);
                return Status::Running;
            }
            GameObject* entrance =
                shop_->showroomTriggerEnter != nullptr ? shop_->showroomTriggerEnter : salesSpot_;
            Destination near;
            near.point = entrance->transform().position();
            near.stop = true;
            near.radius = kParkDistance;
            if (context.GoTo(near)) Enter(Phase::GetOut, context);
            return Status::Running;
        }
        case Phase::GetOut:
            context.Hold();
            if (AutopilotContext::Vehicle() == nullptr) {
                context.Say("vehicle", "out, on foot");
                Enter(Phase::Entrance, context);
            } else if (now - lastPress_ > 1.5) {
                context.controls.Press(Key::E);
                lastPress_ = now;
            }
            if (now - phaseStarted_ > 10.0) return Fail("could not get out of the car at the showroom");
            return Status::Running;
        case Phase::Entrance: {
            if (UiFinder::Shown(shop_->vendorUIPanel)) {
                Enter(Phase::Browse, context);
                return Status::Running;
            }
            // Through the entrance when it is armed (it shows the first car once passed), then to the spot.
            GameObject* entrance = shop_->showroomTriggerEnter;
            if (!UiFinder::Shown(entrance)) {
                Enter(Phase::SalesSpot, context);
                return Status::Running;
            }
            Destination through;
            through.point = entrance->transform().position();
            through.stop = false;
            through.radius = 1.0f;
            if (context.GoTo(through)) Enter(Phase::SalesSpot, context);
            return Status::Running;
        }
        case Phase::SalesSpot: {
            if (UiFinder::Shown(shop_->vendorUIPanel)) {
                Enter(Phase::Browse, context);
                return Status::Running;
            }
            Destination spot;
            spot.point = salesSpot_->transform().position();
            spot.radius = 0.6f;
            context.GoTo(spot);
            if (now - phaseStarted_ > 60.0) return Fail("the shop panel never opened at the sales spot");
            return Status::Running;
        }
        case Phase::Browse: {
            context.Hold();
            if (!UiFinder::Shown(shop_->vendorUIPanel)) {
                Enter(Phase::SalesSpot, context);
                return Status::Running;
            }
            if (now - lastPress_ < kPressAgain) return Status::Running;
            if (Button* buy = ButtonOn(shop_->buyButton)) {
                const auto car = static_cast<size_t>(shop_->index);
                const int32_t price = car < shop_->carCostMoney.size() ? shop_->carCostMoney[car] : 0;
                label_ = fmt::format("showroom car {}", shop_->index + 1);
                context.money.Expect("bought", label_, -price);
                context.controls.Tap(*buy);
                lastPress_ = now;
                Enter(Phase::Paid, context);
                return Status::Running;
            }
            if (browsed_ >= shop_->CarCount()) return Fail("the money pays for none of the showroom's cars");
            if (Button* next = ButtonOn(shop_->nextButton)) {
                context.controls.Tap(*next);
                lastPress_ = now;
                ++browsed_;
            } else if (now - phaseStarted_ > 5.0) {
                return Fail("the shop panel has no next button");
            }
            return Status::Running;
        }
        case Phase::Paid:
            context.Hold();
            if (!context.money.Awaiting(label_)) return Status::Done;
            if (now - phaseStarted_ > 5.0) {
                context.money.Forget(label_);
                context.Problem(fmt::format("buying {} took no money", label_));
                return Fail("the purchase did not go through");
            }
            return Status::Running;
    }
    return Status::Running;
}

}  // namespace citydrive
