/*
 * Opens the preference store and puts together the platform services a run hands to its engine.
 * Install works in order of need: first the lock and the store, then the network, the ads package
 * and the rate popup, which are built from them. The engine is touched only once these exist, so a
 * refused lock or a store that fails to open leaves its services as they were. The store helpers
 * turn a PreferenceStoreError into a null result with its text in `error`; other exceptions pass
 * through.
 */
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
#include "platform/store_lock.h"
#include "platform/system_link_opener.h"

namespace citydrive {

namespace {

std::shared_ptr<SqlitePreferenceStore> OpenSqliteStore(const std::string& path, std::string& error,
                                                       SqlitePreferenceStore::Options options) {
    try {
        // Inside the try, so a failure to work out the default path is reported like a failure to
        // open.
        const std::string where = path.empty() ? SqlitePreferenceStore::DefaultPath() : path;
        return std::make_shared<SqlitePreferenceStore>(where, std::move(options));
    } catch (const PreferenceStoreError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path, std::string& error,
                                                     std::function<void(const std::string&)> warn) {
    // No lock is taken here; a caller that needs the store to itself calls TakePreferenceStore
    // first.
    SqlitePreferenceStore::Options options;
    options.warn = std::move(warn);
    return OpenSqliteStore(path, error, std::move(options));
}

std::shared_ptr<StoreLock> TakePreferenceStore(const std::string& path, std::string& error) {
    try {
        // Resolves an empty path as OpenSqliteStore does, so the lock and the database concern the
        // same file.
        return StoreLock::Acquire(path.empty() ? SqlitePreferenceStore::DefaultPath() : path, error);
    } catch (const PreferenceStoreError& e) {
        error = e.what();
        return nullptr;
    }
}

std::optional<AppServices> AppServices::Install(Engine& engine, const RunOptions& options,
                                                std::string& error) {
    AppServices s;
    // A named path wins over memoryPrefs: with both set, the SQLite branch runs. In memory, `lock`
    // stays null and `prefsPath` empty.
    if (options.memoryPrefs && options.prefsPath.empty()) {
        s.preferences = std::make_shared<MemoryPreferenceStore>();
    } else {
        s.lock = TakePreferenceStore(options.prefsPath, error);
        // Null ends the run, but a lock that came back without being held goes on to a read-only
        // store.
        if (!s.lock) return std::nullopt;
        // A store this run does not own is only read: another game may be writing it unlocked as well.
        auto sqlite = OpenSqliteStore(options.prefsPath, error,
                                      {.warn = [](const std::string& message) { Log::Warning(message); },
                                       .readOnlyBecause = s.lock->held() ? std::string() : s.lock->note()});
        if (!sqlite) return std::nullopt;
        if (!sqlite->ReadOnlyReason().empty()) {
            Log::Warningf("preference store '{}' opened for reading only ({}): nothing of this run is kept",
                          sqlite->Path(), sqlite->ReadOnlyReason());
        }
        // The path is read before the move below empties `sqlite`.
        s.prefsPath = sqlite->Path();
        s.preferences = std::move(sqlite);
    }

    s.network = std::make_shared<DefaultNetwork>();
    s.network->SetForcedOffline(options.offline);

    s.ads = std::make_shared<SimulatedAdsPackage>(
        s.prefsPath.empty() ? std::string() : SimulatedAdsPackage::ConsentPathNextTo(s.prefsPath));
    // A raw pointer carries no ownership, so the network must live as long as the ads package uses
    // it.
    s.ads->SetNetwork(s.network.get());
    s.ads->SetNoFill(options.noFill);
    s.ads->SetLogSink([](const std::string& message) { Log::Warning(message); });
    // The sink was attached after construction, so a storage warning from before then is asked for
    // here.
    if (!s.ads->StorageWarning().empty()) Log::Warning(s.ads->StorageWarning());

    s.ratePopup = std::make_shared<SimulatedRatePopup>(*s.preferences);
    s.ratePopup->RegisterLaunch();

    s.application = std::make_shared<Application>();
    s.application->platform = options.headless ? "Headless" : "Linux";
    s.application->developerTools = options.developerTools;

    Services& services = engine.services();
    services.SetPreferences(s.preferences);
    services.SetAds(s.ads);
    services.SetRatePopup(s.ratePopup);
    services.SetNetwork(s.network);
    services.SetApplication(s.application);
    // Nobody sits at an unattended run, so nothing of it may open the player's browser.
    if (options.headless || options.autopilot)
        services.SetLinks(std::make_shared<LoggingLinkOpener>());
    else
        services.SetLinks(std::make_shared<SystemLinkOpener>());
    // Everything the game reaches is installed now; a stand-in made after this is a fault worth a line.
    services.SetStandInPolicy(Services::StandInPolicy::Announce);
    // The lock was not given to the engine; it leaves only in this result, which the caller keeps
    // for the run.
    return s;
}

}  // namespace citydrive
