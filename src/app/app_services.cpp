#include "app/app_services.h"

#include "app/logging_link_opener.h"
#include "app/run_options.h"
#include "engine/engine.h"
#include "platform/application.h"
#include "platform/default_network.h"
#include "platform/memory_preference_store.h"
#include "platform/simulated_ads_package.h"
#include "platform/simulated_rate_popup.h"
#include "platform/sqlite_preference_store.h"
#include "platform/system_link_opener.h"

namespace citydrive {

std::shared_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path, std::string& error) {
    try {
        const std::string where = path.empty() ? SqlitePreferenceStore::DefaultPath() : path;
        return std::make_shared<SqlitePreferenceStore>(where);
    } catch (const PreferenceStoreError& e) {
        error = e.what();
        return nullptr;
    }
}

std::optional<AppServices> AppServices::Install(Engine& engine, const RunOptions& options,
                                                std::string& error) {
    AppServices s;
    if (options.memoryPrefs && options.prefsPath.empty()) {
        s.preferences = std::make_shared<MemoryPreferenceStore>();
    } else {
        auto sqlite = OpenPreferenceStore(options.prefsPath, error);
        if (!sqlite) return std::nullopt;
        s.prefsPath = static_cast<SqlitePreferenceStore&>(*sqlite).Path();
        s.preferences = std::move(sqlite);
    }

    s.network = std::make_shared<DefaultNetwork>();
    s.network->SetForcedOffline(options.offline);

    s.ads = std::make_shared<SimulatedAdsPackage>(
        s.prefsPath.empty() ? std::string() : SimulatedAdsPackage::ConsentPathNextTo(s.prefsPath));
    s.ads->SetNetwork(s.network.get());
    s.ads->SetNoFill(options.noFill);
    s.ads->SetLogSink([](const std::string& message) { Log::Warning(message); });
    if (!s.ads->StorageWarning().empty()) Log::Warning(s.ads->StorageWarning());

    s.ratePopup = std::make_shared<SimulatedRatePopup>(*s.preferences);
    s.ratePopup->RegisterLaunch();

    s.application = std::make_shared<Application>();
    s.application->platform = options.headless ? "Headless" : "Linux";

    Services& services = engine.services();
    services.SetPreferences(s.preferences);
    services.SetAds(s.ads);
    services.SetRatePopup(s.ratePopup);
    services.SetNetwork(s.network);
    services.SetApplication(s.application);
    if (options.headless)
        services.SetLinks(std::make_shared<LoggingLinkOpener>());
    else
        services.SetLinks(std::make_shared<SystemLinkOpener>());
    return s;
}

}  // namespace citydrive
