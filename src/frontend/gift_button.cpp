/*
 * Runs four one-time gifts through one shared flow, driven by a table that names each gift's
 * widgets, address, reward, save flag and finishing step. Start reads the save flags and shows
 * each gift as offered or claimed. A press enters StartClaim, which needs a network connection,
 * opens the page and schedules the gift's finishing step by name; that step enters FinishClaim,
 * which pays, marks the flag and refreshes the money display. The saved flag is the lasting record
 * of a claim, while the pending invocation covers the gap between press and payment.
 */
#include "frontend/gift_button.h"

#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/link_opener.h"
#include "platform/network.h"
#include "state/save_manager.h"
#include "state/update_money_garage.h"

namespace citydrive {

/// What makes one gift: its widgets and reward on the panel, its flag and flag operation in the save
/// record, its offer line and the name of its finishing step.
struct GiftService {
    // Used in log messages only; the player never sees it.
    const char* label;
    // This and the next five entries are pointers to members, not to objects: they hold nothing
    // until applied with this->*, so one constant table serves whichever GiftButton is running.
    Text* GiftButton::*line;
    GameObject* GiftButton::*badge;
    GameObject* GiftButton::*button;
    std::string GiftButton::*url;
    int32_t GiftButton::*reward;
    // Read by IsClaimed. The operation in the next entry has to leave this same flag at kClaimed,
    // otherwise the gift would count as unclaimed after it was paid.
    int32_t SaveState::*flag;
    void (SaveManager::*markClaimed)();
    // Ends with colour and bold tags still open; ShowOffered appends the reward and closes them,
    // so a new line must open the same two tags in the same order.
    const char* offerLine;
    // Must equal the operation name registered at the end of the file, since the delayed call is
    // scheduled and looked up by this string.
    const char* finishStep;
};

namespace {

// Only this exact value counts as claimed; a flag of 0, 1 or 2 still shows the gift as offered.
constexpr int32_t kClaimed = 3;

// In the order the panel is set up at start.
const std::array<GiftService, 4> kServices{{
    {"YouTube", &GiftButton::textSmallYT, &GiftButton::youtubeButtonPressed, &GiftButton::youtubeButton,
     &GiftButton::youtubeUrl, &GiftButton::YouTubeReward, &SaveState::youtubeButtonPressed,
     &SaveManager::OnClickYoutubeButtonPressed, "Subscribe us to earn <color=lime><b> ",
     "YoutubeButtonClicked"},
    {"Instagram", &GiftButton::textSmallINST, &GiftButton::instagramButtonPressed,
     &GiftButton::instagramButton, &GiftButton::instagramUrl, &GiftButton::InstagramReward,
     &SaveState::instagramButtonPressed, &SaveManager::OnClickInstagramButtonPressed,
     "Follow us to earn <color=lime><b> ", "InstagramButtonClicked"},
    {"Facebook", &GiftButton::textSmallFB, &GiftButton::facebookButtonPressed, &GiftButton::facebookButton,
     &GiftButton::facebookUrl, &GiftButton::FBReward, &SaveState::facebookButtonPressed,
     &SaveManager::OnClickFacebookButtonPressed, "Like us to earn <color=lime><b> ", "FacebookButtonClicked"},
    {"Twitter", &GiftButton::textSmallTW, &GiftButton::twitterButtonPressed, &GiftButton::twitterButton,
     &GiftButton::twitterUrl, &GiftButton::TwitterReward, &SaveState::twitterButtonPressed,
     &SaveManager::OnClickTwitterButtonPressed, "Follow us to earn <color=lime><b> ", "TwitterButtonClicked"},
}};
// These names are tied to positions in the table: reordering its rows without changing the indexes
// would make a button claim another page's gift.
const GiftService& kYouTube = kServices[0];
const GiftService& kInstagram = kServices[1];
const GiftService& kFacebook = kServices[2];
const GiftService& kTwitter = kServices[3];

// Widgets are optional scene data, so an unset one is skipped and the rest of the panel still
// updates.
void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// Does nothing when the object carries no Button component.
void SetInteractable(GameObject* object, bool interactable) {
    if (object == nullptr) return;
    if (Button* button = object->GetComponent<Button>()) button->interactable = interactable;
}

}  // namespace

void GiftButton::Start() {
    if (noInternetPanel != nullptr) noInternetPanel->SetActive(false);
    for (const GiftService& service : kServices) {
        if (IsClaimed(service)) {
            ShowClaimed(service);
            // ShowClaimed has already hidden the button; this also keeps it from being pressed if
            // something else activates the object later.
            SetInteractable(this->*service.button, false);
        } else {
            ShowOffered(service);
        }
    }
}

// Without a SaveManager the answer is false, so the gift looks offered, but FinishClaim then stops
// before paying.
bool GiftButton::IsClaimed(const GiftService& service) const {
    if (SaveManager::Instance == nullptr) {
        Log::Warningf("GiftButton: no SaveManager; the {} gift shows as offered", service.label);
        return false;
    }
    // The member access binds before .* and that before ==, so this compares the flag selected by
    // the table row, not the pointer.
    return SaveManager::Instance->state.*service.flag == kClaimed;
}

// With a reward of 5000 the line reads as the offer text, then 5000, then "game coins".
void GiftButton::ShowOffered(const GiftService& service) {
    SetActive(this->*service.button, true);
    SetInteractable(this->*service.button, true);
    SetActive(this->*service.badge, false);
    if (Text* line = this->*service.line)
        line->text = service.offerLine + std::to_string(this->*service.reward) + " </b></color> game coins";
}

void GiftButton::ShowClaimed(const GiftService& service) {
    SetActive(this->*service.button, false);
    SetActive(this->*service.badge, true);
    if (Text* line = this->*service.line) line->text = kClaimedLine;
}

void GiftButton::ShowGiftPanel() {
    if (GiftPanel == nullptr) {
        Log::Warningf("GiftButton on \"{}\": GiftPanel is not set", name());
        return;
    }
    GiftPanel->SetActive(true);
}

void GiftButton::StartClaim(const GiftService& service) {
    // Checked before anything changes, so an offline press leaves the button enabled and the gift
    // can be tried again.
    if (!Engine::Current().services().network().IsReachable()) {
        if (noInternetPanel != nullptr) {
            noInternetPanel->SetActive(true);
        } else {
            Log::Warningf("GiftButton on \"{}\": offline, and noInternetPanel is not set", name());
        }
        return;
    }
    // A press is the only way in, but operations are reachable by name too: a gift already paid or already
    // on its way is not started again, so it can never pay twice.
    if (IsClaimed(service) || IsInvoking(service.finishStep)) {
        Log::Infof("GiftButton: the {} gift is already claimed or on its way", service.label);
        return;
    }
    // Stays disabled through the delay; FinishClaim then hides the button altogether.
    SetInteractable(this->*service.button, false);
    OpenURL(this->*service.url);
    // Until this delay ends, IsInvoking finds the step under the same name, which is how a second
    // StartClaim is turned away while the saved flag is still unset.
    InvokeRealtime(service.finishStep, kClaimDelay);
}

// The finishing steps are registered operations and can run without StartClaim, so the flag is
// checked again here. If the YouTube step runs twice with a reward of 5000, the first run pays and
// marks, and the second finds the flag set and returns.
void GiftButton::FinishClaim(const GiftService& service) {
    const bool alreadyClaimed = IsClaimed(service);
    ShowClaimed(service);
    if (alreadyClaimed) {
        Log::Infof("GiftButton: the {} gift was paid before; it is not paid again", service.label);
        return;
    }
    if (SaveManager::Instance == nullptr) {
        Log::Warningf("GiftButton: no SaveManager; the {} gift is not paid", service.label);
        return;
    }
    {
        // One write for the gift and its flag, so that it can never be paid without being marked.
        SaveManager::SingleWrite claim(*SaveManager::Instance);
        // The parentheses in the next statement are required: a call binds tighter than ->*, so
        // the member function must be selected before it is called.
        SaveManager::Instance->GiveGiftReward(this->*service.reward);
        (SaveManager::Instance->*service.markClaimed)();
    }
    // Placed after the block so that the SingleWrite has ended and the new balance is in place
    // before the display is refreshed.
    UpdateMoney();
}

// The argument-free wrappers exist for each gift because operations are registered by name, and
// each one only picks its table row.
void GiftButton::YoutubeButtonClickedWait() {
    StartClaim(kYouTube);
}
void GiftButton::InstagramButtonClickedWait() {
    StartClaim(kInstagram);
}
void GiftButton::FacebookButtonClickedWait() {
    StartClaim(kFacebook);
}
void GiftButton::TwitterButtonClickedWait() {
    StartClaim(kTwitter);
}

void GiftButton::YoutubeButtonClicked() {
    FinishClaim(kYouTube);
}
void GiftButton::InstagramButtonClicked() {
    FinishClaim(kInstagram);
}
void GiftButton::FacebookButtonClicked() {
    FinishClaim(kFacebook);
}
void GiftButton::TwitterButtonClicked() {
    FinishClaim(kTwitter);
}

void GiftButton::UpdateMoney() {
    if (UpdateMoneyGarage::Instance == nullptr) {
        Log::Warning("GiftButton: the scene has no UpdateMoneyGarage; the money display is not refreshed");
        return;
    }
    UpdateMoneyGarage::Instance->UpdateMoneyText();
}

void GiftButton::OpenURL(std::string val) {
    LinkOpener& links = Engine::Current().services().links();
    if (!links.Open(val)) Log::Warningf("GiftButton: could not open \"{}\": {}", val, links.LastError());
}

// The strings are the names used from outside the class: renaming a finishing operation here also
// means changing finishStep in its table row, or the scheduled payment would no longer match it.
CITYDRIVE_COMPONENT(GiftButton) {
    type.Field("GiftPanel", &GiftButton::GiftPanel)
        .Field("noInternetPanel", &GiftButton::noInternetPanel)
        .Field("textSmallYT", &GiftButton::textSmallYT)
        .Field("youtubeButtonPressed", &GiftButton::youtubeButtonPressed)
        .Field("youtubeButton", &GiftButton::youtubeButton)
        .Field("youtubeUrl", &GiftButton::youtubeUrl)
        .Field("textSmallINST", &GiftButton::textSmallINST)
        .Field("instagramButtonPressed", &GiftButton::instagramButtonPressed)
        .Field("instagramButton", &GiftButton::instagramButton)
        .Field("instagramUrl", &GiftButton::instagramUrl)
        .Field("textSmallFB", &GiftButton::textSmallFB)
        .Field("facebookButtonPressed", &GiftButton::facebookButtonPressed)
        .Field("facebookButton", &GiftButton::facebookButton)
        .Field("facebookUrl", &GiftButton::facebookUrl)
        .Field("textSmallTW", &GiftButton::textSmallTW)
        .Field("twitterButtonPressed", &GiftButton::twitterButtonPressed)
        .Field("twitterButton", &GiftButton::twitterButton)
        .Field("twitterUrl", &GiftButton::twitterUrl)
        .Field("YouTubeReward", &GiftButton::YouTubeReward)
        .Field("InstagramReward", &GiftButton::InstagramReward)
        .Field("FBReward", &GiftButton::FBReward)
        .Field("TwitterReward", &GiftButton::TwitterReward)
        .Operation("ShowGiftPanel", &GiftButton::ShowGiftPanel)
        .Operation("YoutubeButtonClickedWait", &GiftButton::YoutubeButtonClickedWait)
        .Operation("InstagramButtonClickedWait", &GiftButton::InstagramButtonClickedWait)
        .Operation("FacebookButtonClickedWait", &GiftButton::FacebookButtonClickedWait)
        .Operation("TwitterButtonClickedWait", &GiftButton::TwitterButtonClickedWait)
        .Operation("YoutubeButtonClicked", &GiftButton::YoutubeButtonClicked)
        .Operation("InstagramButtonClicked", &GiftButton::InstagramButtonClicked)
        .Operation("FacebookButtonClicked", &GiftButton::FacebookButtonClicked)
        .Operation("TwitterButtonClicked", &GiftButton::TwitterButtonClicked)
        .Operation("UpdateMoney", &GiftButton::UpdateMoney)
        .Operation("OpenURL", &GiftButton::OpenURL);
}

}  // namespace citydrive
