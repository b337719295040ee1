#pragma once
// The ads facade and the rewarded-video offer panel as a game scene holds them, built in code.
#include <string>

#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frontend/ad_consensus_manager.h"
#include "frontend/ad_manager.h"

namespace citydrive::testing {

struct OfferPanel {
    AdManager* facade = nullptr;
    AdConsensusManager* consensus = nullptr;
    GameObject* panel = nullptr;
    GameObject* cashWindow = nullptr;
    Text* amount = nullptr;
    Button* watch = nullptr;
    Button* cancel = nullptr;

    /// Builds both in `scene`. With `hub`, the watch button asks the hub for the video as the mission
    /// screens' panel does; the cancel button always hides the panel.
    static OfferPanel Build(Scene& scene, Component* hub = nullptr) {
        OfferPanel p;
        GameObject& ads = scene.CreateObject("Ads");
        p.facade = &ads.AddComponent<AdManager>();
        p.facade->noInternetPanel = &scene.CreateObject("No internet", &ads.transform());
        p.facade->noVideosAvailablePanel = &scene.CreateObject("No videos", &ads.transform());

        GameObject& root = scene.CreateObject("Ad consensus");
        p.consensus = &root.AddComponent<AdConsensusManager>();
        p.panel = &scene.CreateObject("Panel", &root.transform());
        p.cashWindow = &scene.CreateObject("Cash window", &p.panel->transform());
        p.amount = &scene.CreateObject("Amount", &p.cashWindow->transform()).AddComponent<Text>();
        p.watch = &scene.CreateObject("Watch", &p.panel->transform()).AddComponent<Button>();
        p.cancel = &scene.CreateObject("Cancel", &p.panel->transform()).AddComponent<Button>();
        p.consensus->adConsensusPanel = p.panel;
        p.consensus->cashWindow = p.cashWindow;
        p.consensus->rewardAmountText = p.amount;
        p.consensus->watchButton = p.watch;
        p.consensus->cancelButton = p.cancel;
        if (hub) p.watch->onClick.persistent.push_back({hub, "AdConsensusWatchButton", {}});
        p.cancel->onClick.persistent.push_back({p.consensus, "HideAdConsensus", {}});
        return p;
    }

    bool PanelShown() const { return panel->activeSelf(); }
    bool NoVideosShown() const { return facade->noVideosAvailablePanel->activeSelf(); }
    bool NoInternetShown() const { return facade->noInternetPanel->activeSelf(); }
};

}  // namespace citydrive::testing
