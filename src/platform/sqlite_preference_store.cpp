#include "platform/sqlite_preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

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

[[noreturn]] void Throw(const std::string& path, const std::string& what) {
    throw PreferenceStoreError("preference store " + Quoted(path) + ": " + what);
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
    std::string text;
};

SqlitePreferenceStore::SqlitePreferenceStore(std::string path)
    : SqlitePreferenceStore(std::move(path), Options{}) {}

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, Options options) : path_(std::move(path)) {
    if (path_.empty()) Throw(path_, "no path given");
    try {
        Open(options);
    } catch (...) {
        Close();
        throw;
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

void SqlitePreferenceStore::Fail(const std::string& what) const {
    std::string message = what;
    if (db_) {
        message += ": ";
        message += sqlite3_errmsg(db_);
        const int code = sqlite3_extended_errcode(db_);
        message += " (" + std::string(sqlite3_errstr(code)) + ", code " + std::to_string(code) + ")";
    }
    Throw(path_, message);
}

void SqlitePreferenceStore::Open(const Options& options) {
    if (std::string error; !CreatePrivateParentFolders(path_, error)) Throw(path_, error);
    CreateFileIfMissing(path_);

    // The file exists now: never let SQLite create one of its own with the default mode.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) Fail("cannot open the database");
    if (sqlite3_db_readonly(db_, "main") == 1) Fail("the file is read-only");
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    // The file may come from anywhere: no schema tricks, no functions run from the schema.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    CheckOrCreateSchema();

    {
        sqlite3_stmt* journal = Prepare("PRAGMA journal_mode = WAL");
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

void SqlitePreferenceStore::CheckOrCreateSchema() {
    // Reading the header is the first thing SQLite does with the file; a file that is not a database fails
    // here, before anything has been written to it.
    const auto readInt = [this](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            Fail("the file is not a preference database or is damaged (left untouched)");
        }
        const int step = sqlite3_step(statement);
        const int64_t value = step == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_finalize(statement);
        if (step != SQLITE_ROW) Fail("the file is not a preference database or is damaged (left untouched)");
        return value;
    };
    const auto objectCount = [&] { return readInt("SELECT count(*) FROM sqlite_schema"); };

    const int64_t objects = objectCount();
    const int64_t applicationId = readInt("PRAGMA application_id");
    const int64_t version = readInt("PRAGMA user_version");

    if (objects == 0 && applicationId == 0 && version == 0) {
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
        return CheckOrCreateSchema();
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

    sqlite3_stmt* check = Prepare("PRAGMA quick_check");
    const int step = sqlite3_step(check);
    const std::string verdict =
        step == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : std::string();
    sqlite3_finalize(check);
    if (step != SQLITE_ROW) Fail("the database is damaged (left untouched)");
    if (verdict != "ok") Throw(path_, "the database is damaged: " + verdict + untouched);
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
    const auto damaged = [&](const char* expected) {
        Throw(path_,
              "the row of key " + Quoted(key) + " is damaged: kind " + Quoted(kind) + " needs " + expected);
    };
    if (kind == "text") {
        row.kind = PreferenceKind::String;
        if (type != SQLITE_TEXT) damaged("a text");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        row.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
        return row;
    }
    row.integer = sqlite3_column_int64(select_, 1);
    if (kind == "int") {
        row.kind = PreferenceKind::Int;
        if (type != SQLITE_INTEGER || row.integer < std::numeric_limits<int32_t>::min() ||
            row.integer > std::numeric_limits<int32_t>::max()) {
            damaged("a 32-bit integer");
        }
        return row;
    }
    if (kind == "float") {
        row.kind = PreferenceKind::Float;
        if (type != SQLITE_INTEGER || row.integer < 0 || row.integer > std::numeric_limits<uint32_t>::max()) {
            damaged("a 32-bit pattern");
        }
        return row;
    }
    damaged("to be one of int, float, text");
    return std::nullopt;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return Find(key).has_value();
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
    const auto row = Find(key);
    return row && row->kind == PreferenceKind::Int ? static_cast<int32_t>(row->integer) : fallback;
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float fallback) const {
    const auto row = Find(key);
    if (!row || row->kind != PreferenceKind::Float) return fallback;
    return std::bit_cast<float>(static_cast<uint32_t>(row->integer));
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto row = Find(key);
    return row && row->kind == PreferenceKind::String ? std::move(row->text) : fallback;
}

std::optional<PreferenceKind> SqlitePreferenceStore::KindOf(const std::string& key) const {
    const auto row = Find(key);
    if (!row) return std::nullopt;
    return row->kind;
}

void SqlitePreferenceStore::Write(sqlite3_stmt* statement, const char* what, const std::string& key) {
    // A statement outside an explicit transaction commits when it is done; an open transaction would make a
    // "done" that is not yet on disk.
    if (!sqlite3_get_autocommit(db_)) Throw(path_, std::string("cannot ") + what + ": a transaction is open");
    if (sqlite3_step(statement) != SQLITE_DONE) Fail(std::string("cannot ") + what + " key " + Quoted(key));
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    StatementUse use(upsert_);
    if (sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_bind_int64(upsert_, 3, value) != SQLITE_OK) {
        Fail("cannot write key " + Quoted(key));
    }
    Write(upsert_, "write", key);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    StatementUse use(upsert_);
    if (sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
        sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(value)) != SQLITE_OK) {
        Fail("cannot write key " + Quoted(key));
    }
    Write(upsert_, "write", key);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    StatementUse use(upsert_);
    if (sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
        sqlite3_bind_text(upsert_, 2, "text", -1, SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_bind_text64(upsert_, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8) !=
            SQLITE_OK) {
        Fail("cannot write key " + Quoted(key));
    }
    Write(upsert_, "write", key);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    StatementUse use(delete_);
    if (sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
        Fail("cannot delete key " + Quoted(key));
    }
    Write(delete_, "delete", key);
}

void SqlitePreferenceStore::DeleteAll() {
    StatementUse use(deleteAll_);
    if (!sqlite3_get_autocommit(db_)) Throw(path_, "cannot delete every key: a transaction is open");
    if (sqlite3_step(deleteAll_) != SQLITE_DONE) Fail("cannot delete every key");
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
