#include "platform/sqlite_preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/preference_batch.h"
#include "platform/private_files.h"

namespace citydrive {
namespace {

// Marks the file as this store's database ("CDPF"), so that another program's database is never taken for
// ours and written to.
constexpr int32_t kApplicationId = 0x43445046;
constexpr int32_t kSchemaVersion = 1;

// Page size of a new file. A save usually changes a few digits of the record, and the log takes the whole
// page that holds them at every commit: small pages keep that, and the bytes a checkpoint has to sync, small.
// Files made with other page sizes keep theirs.
constexpr int kNewFilePageSize = 1024;

// How long a write waits for a lock after one has already waited in vain, in ms.
constexpr int kBriefBusyTimeoutMs = 50;

// The log is copied back into the database when it holds this much, whatever the file's page size.
constexpr int64_t kCheckpointLogBytes = 4 << 20;

// WITHOUT ROWID: the key is the row. The checks keep a hand-edited file from holding a kind we cannot read.
// The kinds are compared one by one: SQLite builds a temporary index for an IN list at every statement that
// checks it, which costs as much as the rest of a commit. (Files made with the IN list still read and write.)
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'text'),"
    " value NOT NULL CHECK ((kind = 'text') = (typeof(value) = 'text'))"
    ") WITHOUT ROWID";

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

using Cause = PreferenceStoreError::Cause;

[[noreturn]] void Throw(const std::string& path, const std::string& what, Cause cause = Cause::Other) {
    throw PreferenceStoreError("preference store " + Quoted(path) + ": " + what, cause);
}

/// What an SQLite failure means for the player, from its extended code and the system error behind it.
Cause CauseOf(int code, int systemError) {
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT) return Cause::NoSpace;
    if (primary == SQLITE_READONLY || systemError == EROFS || systemError == EACCES || systemError == EPERM) {
        return Cause::ReadOnly;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Cause::Locked;
    return Cause::Other;
}

/// A value this build cannot take, shown as it is stored: numbers and texts as text, bytes in hex.
std::string RawValueText(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return fmt::format("{}", sqlite3_column_double(statement, column));
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
            std::string hex = "x'";
            for (int i = 0; i < sqlite3_column_bytes(statement, column); ++i)
                hex += fmt::format("{:02x}", bytes[i]);
            return hex + "'";
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(text ? text : "",
                               static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        }
    }
}

/// Creates an empty file with mode 0600 when there is none, so that SQLite (which gives its journal files the
/// database file's mode) never makes a file that other users can read.
void CreateFileIfMissing(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The umask may have taken bits away; 0600 is what we mean.
        const bool modeSet = ::fchmod(fd, 0600) == 0;
        const int error = errno;
        ::close(fd);
        if (!modeSet) Throw(path, "cannot set the file mode to 0600: " + ErrnoText(error));
        SyncParentFolder(path);
        return;
    }
    const int error = errno;
    if (error != EEXIST) Throw(path, "cannot create the file: " + ErrnoText(error));
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) Throw(path, "cannot read the file: " + ErrnoText(errno));
    if (S_ISDIR(info.st_mode)) Throw(path, "the path is a folder, not a file");
}

/// Resets a shared statement and clears its bindings when the call that used it ends, whichever way it ends.
/// Texts are bound without a copy (SQLITE_STATIC): the caller's strings outlive the statement's use of them.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

}  // namespace

struct SqlitePreferenceStore::Row {
    PreferenceKind kind = PreferenceKind::Int;
    int64_t integer = 0;
    std::string text;     ///< the text, or for an unreadable row its stored value as text
    std::string problem;  ///< for an unreadable row: what is wrong with it
};

SqlitePreferenceStore::SqlitePreferenceStore(std::string path)
    : SqlitePreferenceStore(std::move(path), Options{}) {}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, Options options)
    : path_(std::move(path)), warn_(std::move(options.warn)) {
    if (path_.empty()) Throw(path_, "no path given");
    try {
        if (!options.readOnlyBecause.empty()) Throw(path_, options.readOnlyBecause, Cause::ReadOnly);
        Open(options, Access::Write);
        return;
    } catch (const PreferenceStoreError& error) {
        Close();
        if (error.cause() != Cause::ReadOnly && error.cause() != Cause::NoSpace) throw;
        // It cannot be written; it may still be read, and what it holds is the player's. Without a log file
        // (none is left after a clean close) the file alone holds everything, and it can be read as it is.
        try {
            Open(options, Access::Read);
        } catch (const PreferenceStoreError&) {
            Close();
            struct stat log {};
            const bool noLog = ::stat((path_ + "-wal").c_str(), &log) != 0 || log.st_size == 0;
            try {
                if (!noLog) throw error;
                Open(options, Access::ReadUnchanging);
            } catch (const PreferenceStoreError&) {
                Close();
                throw error;
            }
        }
        readOnlyCause_ = error.cause();
        readOnlyReason_ =
            options.readOnlyBecause.empty() ? CauseText(error.cause()) : options.readOnlyBecause;
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Close();
}

void SqlitePreferenceStore::Close() noexcept {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_, &keys_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PreferenceStoreError SqlitePreferenceStore::Error(const std::string& what) const {
    std::string message = what;
    Cause cause = Cause::Other;
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_OK;
    if (code != SQLITE_OK) {
        cause = CauseOf(code, sqlite3_system_errno(db_));
        message += ": ";
        const std::string detail = sqlite3_errmsg(db_);
        const std::string codeText = sqlite3_errstr(code);
        if (cause != Cause::Other) {
            message += std::string(CauseText(cause)) + " (";
        } else {
            message += detail + " (";
        }
        if (cause != Cause::Other && detail != codeText) message += detail + "; ";
        message += codeText + ", code " + std::to_string(code) + ")";
    }
    return PreferenceStoreError("preference store " + Quoted(path_) + ": " + message, cause);
}

void SqlitePreferenceStore::Fail(const std::string& what) const {
    throw Error(what);
}

void SqlitePreferenceStore::Open(const Options& options, Access access) {
    const bool readOnly = access != Access::Write;
    if (!readOnly) {
        if (std::string error; !CreatePrivateParentFolders(path_, error)) Throw(path_, error);
        CreateFileIfMissing(path_);
    }

    // The file exists now: never let SQLite create one of its own with the default mode.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_EXRESCODE;
    std::string name = path_;
    if (access == Access::ReadUnchanging) {
        flags |= SQLITE_OPEN_URI;
        name = "file:";
        for (char c : path_) {
            if (c == '%' || c == '?' || c == '#') {
                name += fmt::format("%{:02X}", static_cast<unsigned char>(c));
            } else {
                name += c;
            }
        }
        name += "?immutable=1";
    }
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) Fail("cannot open the database");
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        Throw(path_, "the file is read-only", Cause::ReadOnly);
    }
    busyTimeoutMs_ = options.busyTimeoutMs;
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // The file may come from anywhere: no schema tricks, no functions run from the schema.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    CheckOrCreateSchema(readOnly);

    {
        // A store read only keeps the journal its writer chose.
        sqlite3_stmt* journal = Prepare(readOnly ? "PRAGMA journal_mode" : "PRAGMA journal_mode = WAL");
        const int step = sqlite3_step(journal);
        if (step == SQLITE_ROW) journalMode_ = reinterpret_cast<const char*>(sqlite3_column_text(journal, 0));
        sqlite3_finalize(journal);
        if (step != SQLITE_ROW) Fail("cannot switch to the WAL journal");
    }
    const char* synchronous =
        options.syncEveryCommit ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
    if (sqlite3_exec(db_, synchronous, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(std::string("cannot set ") + (synchronous + 7));
    }

    {
        sqlite3_stmt* pageSize = Prepare("PRAGMA page_size");
        const int step = sqlite3_step(pageSize);
        const int64_t bytes = step == SQLITE_ROW ? sqlite3_column_int64(pageSize, 0) : 0;
        sqlite3_finalize(pageSize);
        if (bytes <= 0) Fail("cannot read the page size");
        if (sqlite3_wal_autocheckpoint(db_, static_cast<int>(kCheckpointLogBytes / bytes)) != SQLITE_OK) {
            Fail("cannot set the checkpoint size");
        }
    }

    select_ = Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    upsert_ = Prepare(
        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = Prepare("DELETE FROM prefs");
    keys_ = Prepare("SELECT key FROM prefs ORDER BY key");
}

sqlite3_stmt* SqlitePreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail(std::string("cannot prepare \"") + sql + "\"");
    }
    return statement;
}

void SqlitePreferenceStore::CheckOrCreateSchema(bool readOnly) {
    // Reading the header is the first thing SQLite does with the file; a file that is not a database fails
    // here, before anything has been written to it. A file that cannot be read for another reason (its
    // folder is read-only, the disk is full) says so.
    const auto readingError = [this] {
        const int primary = sqlite3_extended_errcode(db_) & 0xff;
        const bool foreign =
            primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
        return Error(foreign ? "the file is not a preference database or is damaged (left untouched)"
                             : "cannot read the database (left untouched)");
    };
    const auto readInt = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            throw readingError();
        }
        const int step = sqlite3_step(statement);
        const int64_t value = step == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        if (step != SQLITE_ROW) {
            PreferenceStoreError error = readingError();
            sqlite3_finalize(statement);
            throw error;
        }
        sqlite3_finalize(statement);
        return value;
    };
    const auto objectCount = [&] { return readInt("SELECT count(*) FROM sqlite_schema"); };

    const int64_t objects = objectCount();
    const int64_t applicationId = readInt("PRAGMA application_id");
    const int64_t version = readInt("PRAGMA user_version");

    if (objects == 0 && applicationId == 0 && version == 0) {
        if (readOnly) Throw(path_, "the file is empty and cannot be written", Cause::ReadOnly);
        // A new (empty) file. Another process may be doing the same right now: decide inside the write lock.
        // The page size only takes while the file has no page and is not yet in WAL mode.
        const std::string pageSize = "PRAGMA page_size = " + std::to_string(kNewFilePageSize);
        if (sqlite3_exec(db_, pageSize.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail("cannot create the database");
        }
        if (objectCount() == 0) {
            const std::string create = std::string(kCreateTable) +
                                       "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                       "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
            if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                const std::string cause = sqlite3_errmsg(db_);
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                Throw(path_, "cannot create the table: " + cause);
            }
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const std::string cause = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            Throw(path_, "cannot create the database: " + cause);
        }
        if (objectCount() == 0) Throw(path_, "the new database has no table");
        return CheckOrCreateSchema(readOnly);
    }

    const std::string untouched = " (left untouched)";
    if (applicationId != kApplicationId) {
        Throw(path_, "the file is another program's SQLite database (application_id " +
                         std::to_string(applicationId) + ")" + untouched);
    }
    if (version != kSchemaVersion) {
        Throw(path_, "the database has schema version " + std::to_string(version) +
                         "; this build reads version " + std::to_string(kSchemaVersion) + untouched);
    }

    std::string layout;
    {
        sqlite3_stmt* statement = Prepare("SELECT type || ' ' || name FROM sqlite_schema ORDER BY name");
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (!layout.empty()) layout += ", ";
            layout += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        statement = Prepare("SELECT group_concat(name, ',') FROM pragma_table_info('prefs')");
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
            layout += " (";
            layout += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            layout += ")";
        }
        sqlite3_finalize(statement);
    }
    if (layout != "table prefs (key,kind,value)") {
        Throw(path_, "the database has an unknown layout: " + layout + untouched);
    }

    // Rows that break the table's rules (another program can write them with the checks switched off) are
    // findings of the check, but the file around them is sound: they are read as absent, with a warning, and
    // can be deleted. Anything else the check finds is damage.
    sqlite3_stmt* check = Prepare("PRAGMA quick_check");
    int step;
    std::string damage;
    bool rowsBreakRules = false;
    bool sound = false;
    while ((step = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string finding = text ? text : "";
        if (finding == "ok") {
            sound = true;
        } else if (IsRuleFinding(finding)) {
            rowsBreakRules = true;
        } else if (damage.empty()) {
            damage = finding;
        }
    }
    sqlite3_finalize(check);
    if (step != SQLITE_DONE) Fail("the database is damaged (left untouched)");
    if (!damage.empty()) Throw(path_, "the database is damaged: " + damage + untouched);
    if (!sound && !rowsBreakRules) Throw(path_, "the database is damaged" + untouched);
    if (rowsBreakRules) WarnOfRowsBreakingRules();
}

bool SqlitePreferenceStore::IsRuleFinding(const std::string& finding) {
    return finding.rfind("CHECK constraint failed in prefs", 0) == 0 ||
           finding.rfind("NULL value in prefs.", 0) == 0;
}

void SqlitePreferenceStore::WarnOfRowsBreakingRules() {
    // A store that fell back to reading only is checked twice; it says so once.
    if (!warn_ || rulesWarned_) return;
    rulesWarned_ = true;
    // The table's own rules, as its CHECK and NOT NULL clauses state them (a check that gives NULL passes).
    sqlite3_stmt* rows = Prepare(
        "SELECT key FROM prefs WHERE kind IS NULL OR value IS NULL"
        " OR NOT coalesce(kind = 'int' OR kind = 'float' OR kind = 'text', 1)"
        " OR NOT coalesce((kind = 'text') = (typeof(value) = 'text'), 1) ORDER BY key");
    std::vector<std::string> keys;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        keys.emplace_back(text ? text : "");
    }
    sqlite3_finalize(rows);
    constexpr size_t kKeysNamed = 5;
    std::string named;
    for (size_t i = 0; i < keys.size() && i < kKeysNamed; ++i) named += (i ? ", " : "") + Quoted(keys[i]);
    if (keys.size() > kKeysNamed) named += fmt::format(" and {} more", keys.size() - kKeysNamed);
    const bool one = keys.size() == 1;
    warn_("preference store " + Quoted(path_) + ": " + (one ? "the row of key " : "the rows of keys ") +
          named + (one ? " breaks" : " break") + " the table's rules (written by another program); " +
          (one ? "it is" : "they are") + " taken as absent, and `citydrive prefs delete KEY` removes " +
          (one ? "it" : "them"));
    for (const std::string& key : keys) warnedKeys_.insert(key);
}

std::optional<SqlitePreferenceStore::Row> SqlitePreferenceStore::Find(const std::string& key) const {
    StatementUse use(select_);
    if (sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
        Fail("cannot look up key " + Quoted(key));
    }
    const int step = sqlite3_step(select_);
    if (step == SQLITE_DONE) return std::nullopt;
    if (step != SQLITE_ROW) Fail("cannot read key " + Quoted(key));

    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    const std::string kind = kindText ? kindText : "";
    const int type = sqlite3_column_type(select_, 1);
    Row row;
    // The table's checks let through a few rows that no setter writes; they are kept as they are.
    const auto unreadable = [&](const char* expected) {
        row.kind = PreferenceKind::Unreadable;
        row.text = RawValueText(select_, 1);
        row.problem = "kind " + Quoted(kind) + " needs " + expected + ", the row holds " +
                      (type == SQLITE_TEXT ? Quoted(row.text) : row.text);
        return row;
    };
    if (kind == "text") {
        if (type != SQLITE_TEXT) return unreadable("a text");
        row.kind = PreferenceKind::String;
        row.text = RawValueText(select_, 1);
        return row;
    }
    row.integer = sqlite3_column_int64(select_, 1);
    if (kind == "int") {
        if (type != SQLITE_INTEGER || row.integer < std::numeric_limits<int32_t>::min() ||
            row.integer > std::numeric_limits<int32_t>::max()) {
            return unreadable("a 32-bit integer");
        }
        row.kind = PreferenceKind::Int;
        return row;
    }
    if (kind == "float") {
        if (type != SQLITE_INTEGER || row.integer < 0 || row.integer > std::numeric_limits<uint32_t>::max()) {
            return unreadable("a 32-bit pattern");
        }
        row.kind = PreferenceKind::Float;
        return row;
    }
    return unreadable("to be one of int, float, text");
}

std::optional<SqlitePreferenceStore::Row> SqlitePreferenceStore::FindReadable(const std::string& key,
                                                                              PreferenceKind kind) const {
    std::optional<Row> row = Find(key);
    if (!row) return std::nullopt;
    if (row->kind == PreferenceKind::Unreadable) {
        if (warn_ && warnedKeys_.insert(key).second) {
            warn_("preference store " + Quoted(path_) + ": the row of key " + Quoted(key) +
                  " cannot be read (" + row->problem + "); it is taken as absent");
        }
        return std::nullopt;
    }
    if (row->kind != kind) return std::nullopt;
    return row;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return Find(key).has_value();
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
    const auto row = FindReadable(key, PreferenceKind::Int);
    return row ? static_cast<int32_t>(row->integer) : fallback;
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float fallback) const {
    const auto row = FindReadable(key, PreferenceKind::Float);
    return row ? std::bit_cast<float>(static_cast<uint32_t>(row->integer)) : fallback;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto row = FindReadable(key, PreferenceKind::String);
    return row ? std::move(row->text) : fallback;
}

std::optional<PreferenceKind> SqlitePreferenceStore::KindOf(const std::string& key) const {
    const auto row = Find(key);
    if (!row) return std::nullopt;
    return row->kind;
}

std::string SqlitePreferenceStore::StoredText(const std::string& key) const {
    auto row = Find(key);
    if (!row) return {};
    switch (row->kind) {
        case PreferenceKind::Int:
            return std::to_string(row->integer);
        case PreferenceKind::Float:
            return fmt::format("{}", std::bit_cast<float>(static_cast<uint32_t>(row->integer)));
        case PreferenceKind::String:
        case PreferenceKind::Unreadable:
            break;
    }
    return std::move(row->text);
}

void SqlitePreferenceStore::RequireWritable(const std::string& what) const {
    if (!readOnlyReason_.empty()) {
        Throw(path_, "cannot " + what + ": " + readOnlyReason_ + " (it could only be opened for reading)",
              readOnlyCause_);
    }
    // A statement outside an explicit transaction commits when it is done; an open transaction would make a
    // "done" that is not yet on disk.
    if (!sqlite3_get_autocommit(db_)) Throw(path_, "cannot " + what + ": a transaction is open");
}

void SqlitePreferenceStore::Step(sqlite3_stmt* statement, const std::string& what) {
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("cannot " + what);
}

void SqlitePreferenceStore::Upsert(const std::string& key, const char* kind, int64_t value) {
    StatementUse use(upsert_);
    if (sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
        sqlite3_bind_text(upsert_, 2, kind, -1, SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_bind_int64(upsert_, 3, value) != SQLITE_OK) {
        Fail("cannot write key " + Quoted(key));
    }
    Step(upsert_, "write key " + Quoted(key));
}

void SqlitePreferenceStore::Upsert(const std::string& key, const std::string& text) {
    StatementUse use(upsert_);
    if (sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
        sqlite3_bind_text(upsert_, 2, "text", -1, SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_bind_text64(upsert_, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
        Fail("cannot write key " + Quoted(key));
    }
    Step(upsert_, "write key " + Quoted(key));
}

void SqlitePreferenceStore::Remove(const std::string& key) {
    StatementUse use(delete_);
    if (sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
        Fail("cannot delete key " + Quoted(key));
    }
    Step(delete_, "delete key " + Quoted(key));
}

template <class Write>
void SqlitePreferenceStore::Writing(const Write& write) {
    try {
        write();
    } catch (const PreferenceStoreError& error) {
        if (error.cause() == Cause::Locked && !waitingBriefly_) {
            waitingBriefly_ = true;
            sqlite3_busy_timeout(db_, std::min(busyTimeoutMs_, kBriefBusyTimeoutMs));
        }
        throw;
    }
    if (waitingBriefly_) {
        waitingBriefly_ = false;
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
    }
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    RequireWritable("write key " + Quoted(key));
    Writing([&] { Upsert(key, "int", value); });
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    RequireWritable("write key " + Quoted(key));
    Writing([&] { Upsert(key, "float", std::bit_cast<uint32_t>(value)); });
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    RequireWritable("write key " + Quoted(key));
    Writing([&] { Upsert(key, value); });
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    RequireWritable("delete key " + Quoted(key));
    Writing([&] { Remove(key); });
}

void SqlitePreferenceStore::DeleteAll() {
    RequireWritable("delete every key");
    Writing([&] {
        StatementUse use(deleteAll_);
        Step(deleteAll_, "delete every key");
    });
}

void SqlitePreferenceStore::Apply(const PreferenceBatch& batch) {
    if (batch.Empty()) return;
    RequireWritable("write " + std::to_string(batch.Writes().size()) + " keys together");
    Writing([&] { ApplyInOneTransaction(batch); });
}

void SqlitePreferenceStore::ApplyInOneTransaction(const PreferenceBatch& batch) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("cannot begin writing " + std::to_string(batch.Writes().size()) + " keys together");
    }
    const auto rollBack = [this] { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); };
    try {
        for (const PreferenceBatch::Write& write : batch.Writes()) {
            std::visit(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, int32_t>) {
                        Upsert(write.key, "int", value);
                    } else if constexpr (std::is_same_v<T, float>) {
                        Upsert(write.key, "float", std::bit_cast<uint32_t>(value));
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        Upsert(write.key, value);
                    } else {
                        Remove(write.key);
                    }
                },
                write.value);
        }
    } catch (const PreferenceStoreError&) {
        rollBack();
        throw;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        PreferenceStoreError error =
            Error("cannot commit " + std::to_string(batch.Writes().size()) + " keys");
        rollBack();
        throw error;
    }
}

std::vector<std::string> SqlitePreferenceStore::Keys() const {
    StatementUse use(keys_);
    std::vector<std::string> keys;
    int step;
    while ((step = sqlite3_step(keys_)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
    }
    if (step != SQLITE_DONE) Fail("cannot list the keys");
    return keys;
}

std::string SqlitePreferenceStore::DefaultPath() {
    std::string base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid for XDG variables and are ignored.
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        std::string home;
        if (const char* homeVariable = std::getenv("HOME"); homeVariable && homeVariable[0] != '\0') {
            home = homeVariable;
        } else {
            long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
            std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
            struct passwd entry {};
            struct passwd* found = nullptr;
            if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
                found->pw_dir && found->pw_dir[0] != '\0') {
                home = found->pw_dir;
            }
        }
        if (home.empty()) {
            throw PreferenceStoreError(
                "preference store: no home folder (XDG_DATA_HOME and HOME are unset); pass --prefs PATH");
        }
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base == "/") base.clear();
    return base + "/citydrive/prefs.db";
}

}  // namespace citydrive
