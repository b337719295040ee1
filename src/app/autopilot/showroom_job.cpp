/*
 * Buys a showroom car as a chain of steps, where each step after the initial search runs one
 * activity. A tick first forgets a destroyed shop, searches if none is known, then lets Redirect
 * change the step from what the scene shows; only when the step stays does the current activity
 * run, and its end leads to the next step. The search has to succeed before any activity begins,
 * because their callbacks read the shop and sales spot it stores. Choosing a car records the
 * expected payment under a label, and the last step waits on that same label.
 */
#include "app/autopilot/showroom_job.h"

#include <fmt/format.h>

#include "app/autopilot/autopilot_context.h"
#include "engine/engine.h"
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
/// Seconds each step may take before the job gives up.
constexpr double kGetOutLimit = 10.0;
constexpr double kSalesSpotLimit = 60.0;
constexpr double kBrowseLimit = 5.0;
constexpr double kPaymentLimit = 5.0;

// Null covers both a hidden object and a button that cannot be pressed now, so ChooseCar can treat
// either as nothing to press.
Button* ButtonOn(GameObject* object) {
    if (!UiFinder::Shown(object)) return nullptr;
    Button* button = object->GetComponent<Button>();
    return button != nullptr && button->CanBePressed() ? button : nullptr;
}

// True when at least one locked car costs no more than the saved money: with 500 in hand, a locked
// car at 800 and an unlocked one at 300 give false. The cost table is indexed unchecked, so it
// must have an entry for every car below CarCount.
bool SomeCarAffordable(const CarVendorManager& shop) {
    const SaveManager* saves = SaveManager::Instance;
    if (saves == nullptr) return false;
    for (int32_t car = 0; car < shop.CarCount(); ++car)
        if (!shop.IsUnlocked(car) && shop.carCostMoney[static_cast<size_t>(car)] <= saves->state.money)
            return true;
    return false;
}

// A point to pass, not to halt at: the player walks on to the sales spot afterwards.
Destination Through(const GameObject& entrance) {
    Destination through;
    through.point = entrance.transform().position();
    through.stop = false;
    through.radius = 1.0f;
    return through;
}

}  // namespace

// The callbacks read shop_, salesSpot_ and label_ when they are called, not here, so the
// activities can be built while these are still unset. They capture this, so the job must stay at
// one address and cannot be copied.
ShowroomJob::ShowroomJob()
    : drive_([this] { return NearTheEntrance(); }),
      getOut_(kGetOutLimit, false),
      entrance_([this] { return Through(*shop_->showroomTriggerEnter); }),
      toSalesSpot_(
          [this] {
              Destination spot;
              spot.point = salesSpot_->transform().position();
              spot.radius = 0.6f;
              return spot;
          },
          true, kSalesSpotLimit, "the shop panel never opened at the sales spot"),
      browse_([this](AutopilotContext& context) { return ChooseCar(context); },
              {kPressAgain, kBrowseLimit, "the shop panel has no next button", {}, true}),
      paid_([this](AutopilotContext& context) { return !context.money.Awaiting(label_); }, kPaymentLimit,
            "the purchase did not go through",
            [this](AutopilotContext& context) {
                context.money.Forget(label_);
                context.Problem(fmt::format("buying {} took no money", label_));
            }) {}

// Pointers and step are reset together: back in Find, no activity callback runs until both
// pointers are filled again.
void ShowroomJob::SceneChanged() {
    shop_ = nullptr;
    salesSpot_ = nullptr;
    step_ = Step::Find;
}

Destination ShowroomJob::NearTheEntrance() const {
    // A shop without an entrance trigger is approached by its sales spot instead.
    GameObject* entrance = shop_->showroomTriggerEnter != nullptr ? shop_->showroomTriggerEnter : salesSpot_;
    Destination near;
    near.point = entrance->transform().position();
    near.stop = true;
    near.radius = kParkDistance;
    return near;
}

AutopilotActivity& ShowroomJob::Activity(Step step) {
    switch (step) {
        case Step::Drive:
            return drive_;
        case Step::GetOut:
            return getOut_;
        case Step::Entrance:
            return entrance_;
        case Step::Find:  // no activity: Find is the job's own
        case Step::SalesSpot:
            return toSalesSpot_;
        case Step::Browse:
            return browse_;
        case Step::Paid:
            return paid_;
    }
    return toSalesSpot_;
}

// Only begins the activity; its first tick comes on the job's next one, after Redirect has had the
// chance to choose another step.
void ShowroomJob::Enter(Step step, AutopilotContext& context) {
    step_ = step;
    Activity(step).Begin(context);
}

AutopilotJob::Status ShowroomJob::Find(AutopilotContext& context) {
    // Without a hub the job neither fails nor moves on; it searches again on the next tick.
    if (AutopilotContext::Hub() == nullptr) return Status::Running;
    Scene& scene = context.engine.activeScene();
    shop_ = scene.FindObjectOfType<CarVendorManager>(true);
    if (shop_ == nullptr) return Fail("the scene has no showroom");
    // The loop runs on after a match, so of several spots belonging to this shop the last one
    // listed is used.
    for (VenderTrigger* spot : scene.FindObjectsOfType<VenderTrigger>(true))
        if (spot->vendorManager == shop_) salesSpot_ = &spot->gameObject();
    if (salesSpot_ == nullptr) return Fail("the showroom has no sales spot");
    if (!SomeCarAffordable(*shop_)) return NothingLeft("no locked car that the money pays for");
    // On foot there is no car to leave, so driving and getting out are both skipped.
    Enter(AutopilotContext::Vehicle() != nullptr ? Step::Drive : Step::Entrance, context);
    context.Say("showroom", fmt::format("heading for the showroom ({})", UiFinder::Describe(*salesSpot_)));
    return Status::Running;
}

// While driving, only the loss of the vehicle matters, not the panel. GetOut and Paid keep their
// step whatever the panel does, so a panel that closes after the buy press does not send the job
// back to the sales spot.
ShowroomJob::Step ShowroomJob::Redirect() const {
    const bool panelOpen = UiFinder::Shown(shop_->vendorUIPanel);
    switch (step_) {
        case Step::Drive:
            return AutopilotContext::Vehicle() == nullptr ? Step::Entrance : step_;
        case Step::Entrance:
            // Through the entrance when it is armed (it shows the first car once passed), then to the spot.
            if (panelOpen) return Step::Browse;
            return UiFinder::Shown(shop_->showroomTriggerEnter) ? step_ : Step::SalesSpot;
        case Step::SalesSpot:
            return panelOpen ? Step::Browse : step_;
        case Step::Browse:
            return panelOpen ? step_ : Step::SalesSpot;
        default:
            return step_;
    }
}

// Buying is tried before the count of next presses is checked, so the car shown by the last press
// still gets its chance. With 3 cars, next is pressed at most 3 times, and the look after the
// third press can still buy before the job fails.
PressActivity::Choice ShowroomJob::ChooseCar(AutopilotContext& context) {
    if (Button* buy = ButtonOn(shop_->buyButton)) {
        const auto car = static_cast<size_t>(shop_->index);
        // A negative index turns into a huge unsigned number and fails the bounds test, giving a
        // price of 0 instead of a read outside the table.
        const int32_t price = car < shop_->carCostMoney.size() ? shop_->carCostMoney[car] : 0;
        label_ = fmt::format("showroom car {}", shop_->index + 1);
        // Recorded before PressActivity taps the button, which happens once this returns, so the
        // expectation exists before the money can change. The price is negated because the money
        // goes down.
        context.money.Expect("bought", label_, -price);
        return {buy, true, {}};
    }
    if (browsed_ >= shop_->CarCount())
        return {nullptr, false, "the money pays for none of the showroom's cars"};
    Button* next = ButtonOn(shop_->nextButton);
    // Counted only when there is a button to tap; waiting for a missing one runs into the browse
    // time limit instead.
    if (next != nullptr) ++browsed_;
    return {next, false, {}};
}

AutopilotJob::Status ShowroomJob::Tick(AutopilotContext& context) {
    if (shop_ != nullptr && shop_->destroyed()) SceneChanged();
    if (step_ == Step::Find) return Find(context);
    if (const Step to = Redirect(); to != step_) {
        if (step_ == Step::Browse) context.Hold();  // the panel closed: still for this frame
        Enter(to, context);
        return Status::Running;
    }
    AutopilotActivity& activity = Activity(step_);
    switch (activity.Tick(context)) {
        case AutopilotActivity::Result::Working:
            return Status::Running;
        case AutopilotActivity::Result::Failed:
            return Fail(step_ == Step::GetOut ? "could not get out of the car at the showroom"
                                              : activity.failure());
        case AutopilotActivity::Result::Done:
            break;
    }
    switch (step_) {
        case Step::Drive:
            Enter(Step::GetOut, context);
            break;
        case Step::GetOut:
            Enter(Step::Entrance, context);
            break;
        case Step::Entrance:
            Enter(Step::SalesSpot, context);
            break;
        case Step::Browse:
            Enter(Step::Paid, context);
            break;
        case Step::Paid:
            return Status::Done;
        case Step::Find:
        case Step::SalesSpot:
            break;  // it stays there until the panel opens
    }
    return Status::Running;
}

}  // namespace citydrive
