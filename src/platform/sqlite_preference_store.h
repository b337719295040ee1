#pragma once
#include <functional>
#include <set>
#include <string>

#include "platform/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace citydrive {

/// The device's preference store: one SQLite 3 database file, one row per key.
///
/// Durability: the journal is WAL, and every Set, DeleteKey and DeleteAll is one committed transaction.
/// By default synchronous=NORMAL: a commit is in the log when the call returns, so a killed process (even
/// SIGKILL) keeps it, and the file is never torn; only a power cut or kernel crash may take back the last
/// commits, never corrupting what was there before. That is the durability phones give their preference
/// stores, and it keeps a commit at tens of microseconds: the whole save record is written at every reward,
/// pickup and purchase. `Options::syncEveryCommit` (synchronous=FULL) adds an fsync per commit for callers
/// that need power-cut durability.
///
/// Floats are stored as their 32-bit pattern (an integer) so that every value, NaN payloads and -0 included,
/// reads back bit for bit; SQLite itself would turn NaN into NULL.
///
/// A file that is not this store's database (random bytes, a text file, another program's database, a newer
/// version of this schema) is refused with PreferenceStoreError and left exactly as it was: nothing is
/// written to a file before it has been recognised.
///
/// A store that can be read but not written (a read-only file or folder, a full disk) opens for reading:
/// `ReadOnlyReason()` says why, and every write throws with that reason. A row that the table accepts but
/// this build cannot take (an int kind holding 2^40, a REAL) is `PreferenceKind::Unreadable`: the getters
/// give their fallback, the warning sink hears of it once, and it can be deleted. So can a row that breaks
/// the table's own rules (written by another program with the checks switched off): the file is still opened,
/// the sink hears of such rows when it opens, and they read as unreadable rows do.
class SqlitePreferenceStore : public PreferenceStore {
  public:
    struct Options {
        /// How long a write waits for another process (the `citydrive prefs` tool) to let go, in ms; 3000
        int busyTimeoutMs = 3000;
        /// fsync every commit (synchronous=FULL) so that a power cut keeps it too; default false
        bool syncEveryCommit = false;
        /// Hears of rows that cannot be read (once per key); default none
        std::function<void(const std::string&)> warn = nullptr;
        /// When not empty, the store is opened for reading only, for this reason (a store this run could
        /// not lock); every write then throws with it. Default empty
        std::string readOnlyBecause = {};
    };

    /// Opens the store at `path`, creating the file (mode 0600) and missing parent folders (mode 0700).
    /// Throws PreferenceStoreError naming the path and the cause when it cannot.
    explicit SqlitePreferenceStore(std::string path);
    SqlitePreferenceStore(std::string path, Options options);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    /// `$XDG_DATA_HOME/citydrive/prefs.db`, else `$HOME/.local/share/citydrive/prefs.db` (the home folder
    /// from the password database when HOME is unset). Throws PreferenceStoreError when there is no home.
    static std::string DefaultPath();

    const std::string& Path() const { return path_; }
    /// The journal mode SQLite granted: "wal" on local file systems.
    const std::string& JournalMode() const { return journalMode_; }
    /// Why the store opened for reading only; empty when it can be written.
    const std::string& ReadOnlyReason() const { return readOnlyReason_; }

    bool HasKey(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Apply(const PreferenceBatch& batch) override;
    std::vector<std::string> Keys() const override;
    std::optional<PreferenceKind> KindOf(const std::string& key) const override;
    std::string StoredText(const std::string& key) const override;

  private:
    struct Row;

    /// How the file is opened: to write it, to read it, or to read it as a file no one changes (when even
    /// reading cannot make SQLite's shared-memory file, on a full disk).
    enum class Access { Write, Read, ReadUnchanging };

    void Open(const Options& options, Access access);
    void CheckOrCreateSchema(bool readOnly);
    /// Whether a finding of SQLite's integrity check is a row breaking the table's rules (not damage).
    static bool IsRuleFinding(const std::string& finding);
    /// Tells the warning sink which rows break the table's rules; each is then not reported again.
    void WarnOfRowsBreakingRules();
    void Close() noexcept;
    sqlite3_stmt* Prepare(const char* sql);
    std::optional<Row> Find(const std::string& key) const;
    /// A row of the kind asked for, or nothing (missing, another kind, or unreadable and reported).
    std::optional<Row> FindReadable(const std::string& key, PreferenceKind kind) const;
    /// Throws unless a single write may run now: the store is writable and no transaction is open.
    void RequireWritable(const std::string& what) const;
    void Upsert(const std::string& key, const char* kind, int64_t value);
    void Upsert(const std::string& key, const std::string& text);
    void Remove(const std::string& key);
    void ApplyInOneTransaction(const PreferenceBatch& batch);
    void Step(sqlite3_stmt* statement, const std::string& what);
    /// Runs one write. While another program holds the store locked, later writes wait only briefly: a game
    /// writing every few seconds must not stand still for the full wait at each of them.
    template <class Write>
    void Writing(const Write& write);
    PreferenceStoreError Error(const std::string& what) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::string path_;
    std::string journalMode_;
    std::string readOnlyReason_;
    int busyTimeoutMs_ = 0;
    bool waitingBriefly_ = false;
    PreferenceStoreError::Cause readOnlyCause_ = PreferenceStoreError::Cause::Other;
    std::function<void(const std::string&)> warn_;
    mutable std::set<std::string> warnedKeys_;
    bool rulesWarned_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
};

}  // namespace citydrive
