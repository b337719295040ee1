#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace citydrive {

class Services;
class PreferenceBatch;
class PreferenceStoreError;

/// The game's way to a preference store that may fail (a full disk, a read-only file, another program
/// holding it locked): a failure never ends the game. A failed write is logged with its cause and the
/// player is told once by the notification line (again only after a write has worked in between); the
/// caller hears false and undoes what it had begun, so nothing is left half done.
class GuardedPreferences {
  public:
    /// The notification line's text for a write that failed.
    static std::string FailureLine(const PreferenceStoreError& error);

    /// Applies `batch` as one transaction; false when the store refused it (then nothing of it is stored).
    /// `what` names the writes in the log ("The save record").
    static bool Commit(Services& services, const PreferenceBatch& batch, std::string_view what);
    /// Deletes every key; false when the store refused.
    static bool DeleteAll(Services& services, std::string_view what);
    /// The integer under `key` (`fallback` when missing), or nothing when the store cannot be read; logged.
    static std::optional<int32_t> ReadInt(Services& services, const std::string& key, int32_t fallback);

    /// Shows `line` on the notification line unless the player has been told since the last write that
    /// worked.
    static void Tell(Services& services, const std::string& line);
};

}  // namespace citydrive
