/*
 * Keeps an on-screen tally that starts at 0 on waking and grows by one per OnCollected call,
 * rewriting the whole text from the number each time. Without a text, Reset and OnCollected log an
 * error and leave the count unchanged.
 */
#include "missions/collectible/collectible_counter.h"

#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "state/money_math.h"

namespace citydrive {

void CollectibleCounter::Awake() {
    Reset();
}

void CollectibleCounter::Reset() {
    if (counterText == nullptr) {
        Log::Error("Counter Text Reference cannot be Null");
        return;
    }
    count = 0;
    Show();
}

void CollectibleCounter::OnCollected() {
    if (counterText == nullptr) {
        Log::Error("Counter Text Reference cannot be Null");
        return;
    }
    // Saturating, so at 2147483647 another collection leaves the count there instead of wrapping
    // negative.
    count = SaturatingAdd(count, 1);
    Show();
}

void CollectibleCounter::Show() {
    counterText->text = prefix + std::to_string(count) + postfix;
}

CITYDRIVE_COMPONENT(CollectibleCounter) {
    using C = CollectibleCounter;
    type.Field("counterText", &C::counterText)
        .Field("prefix", &C::prefix)
        .Field("postfix", &C::postfix)
        .Field("count", &C::count)
        .Operation("Reset", &C::Reset)
        .Operation("OnCollected", &C::OnCollected)
        .Operation("GetValue", &C::GetValue);
}

}  // namespace citydrive
