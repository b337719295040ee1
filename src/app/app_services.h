#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace citydrive {

class Engine;
class PreferenceStore;
class SimulatedAdsPackage;
class SimulatedRatePopup;
class DefaultNetwork;
class Application;
class StoreLock;
struct RunOptions;

/// The platform services of a run, installed in the engine: the preference store (SQLite, or memory), the
/// simulated ads package with its consent file beside the preference database, the rate popup, the link
/// opener (the system's, or a logging one when headless or the autopilot plays), the network and the
/// application.
struct AppServices {
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<SimulatedAdsPackage> ads;
    std::shared_ptr<SimulatedRatePopup> ratePopup;
    std::shared_ptr<DefaultNetwork> network;
    std::shared_ptr<Application> application;
    std::string prefsPath;  ///< the database file, empty in memory
    /// This run's ownership of the store: one running game per store
    std::shared_ptr<StoreLock> lock;

    /// Takes the store for this run, opens it and installs everything in `engine`; nothing when another game
    /// holds the store or it cannot be opened, with the cause in `error`.
    static std::optional<AppServices> Install(Engine& engine, const RunOptions& options, std::string& error);
};

/// Opens the SQLite store at `path` (the default path when empty); null with the cause in `error`. `warn`
/// hears of rows it cannot read.
std::shared_ptr<PreferenceStore> OpenPreferenceStore(const std::string& path, std::string& error,
                                                     std::function<void(const std::string&)> warn = nullptr);

/// Takes the store at `path` (the default path when empty) for one run or one change of a tool; null with
/// the cause in `error` when another game holds it.
std::shared_ptr<StoreLock> TakePreferenceStore(const std::string& path, std::string& error);

}  // namespace citydrive
