#include "platform/store/profile_database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {
namespace {

constexpr int kSchemaVersion = 1;
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

// Another process holding the file (a second copy of the game) gets this long before a write
// counts as failed.
constexpr int kBusyTimeoutMs = 5000;

// How large the write-ahead log may grow before it is folded into the file.
constexpr long long kLogBytes = 16 * 1024;

std::string describe(sqlite3* db) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        text += " (";
        text += std::strerror(systemError);
        text += ")";
    }
    return text;
}

// Damage and foreign files are told apart from files we merely cannot reach: only the former
// are moved aside.
ProfileDatabase::OpenStatus classify(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        return ProfileDatabase::OpenStatus::NotAStore;
    }
    return ProfileDatabase::OpenStatus::Unwritable;
}

// SQLite takes a name beginning with "file:" as a URI and ":memory:" as no file at all; a
// profile path is always the plain name of a file, so relative names are anchored at ".".
std::string plainFileName(const std::string& path) { return !path.empty() && path[0] != '/' ? "./" + path : path; }

// SQLite reads a file shorter than its header as an empty database and would build a fresh
// store over it, and it deletes a log found beside an empty file. Both are refused here, before
// SQLite ever opens them, so they can be set aside as they are.
bool startsLikeAStore(const std::string& path, std::string& reason) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return true;  // nothing there yet, or a place the caller reports on
    }
    if (info.st_size == 0) {
        for (const char* companion : {"-wal", "-journal"}) {
            struct stat log {};
            if (::stat((path + companion).c_str(), &log) == 0 && log.st_size > 0) {
                reason = std::string("an empty file with a ") + (companion + 1) + " file beside it";
                return false;
            }
        }
        return true;
    }
    static const char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char header[100] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return true;  // unreadable: SQLite gives the reason
    }
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof header)) {
        const ssize_t n = ::read(fd, header + got, sizeof header - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        reason = "file is not a database";
        return false;
    }
    return true;
}

// PRAGMA integrity_check lists every problem, one per line, under a heading; one line of the
// log names the first and counts the rest.
std::string firstProblem(const std::string& report) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        if (!line.empty() && line.rfind("***", 0) != 0) {
            for (char& c : line) {
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';
            }
            lines.push_back(line);
        }
        start = end + 1;
    }
    if (lines.empty()) {
        return "damaged";
    }
    std::string text = lines.front();
    if (lines.size() > 1) {
        text += " (and " + std::to_string(lines.size() - 1) + " more)";
    }
    return text;
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

struct Query {
    int rc = SQLITE_OK;
    std::string text;
    long long number = 0;
};

// Runs a one-row query (a pragma or a count) and returns its first column.
Query queryOne(sqlite3* db, const char* sql) {
    Query query;
    Statement statement;
    query.rc = sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr);
    if (query.rc != SQLITE_OK) {
        return query;
    }
    query.rc = sqlite3_step(statement.handle);
    if (query.rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.handle, 0);
        query.text = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        query.number = sqlite3_column_int64(statement.handle, 0);
        query.rc = SQLITE_OK;
    } else if (query.rc == SQLITE_DONE) {
        query.rc = SQLITE_OK;
    }
    return query;
}

// Reads every row, refusing rows that a profile store could not have written.
bool loadValues(sqlite3* db, ProfileValues& values, ProfileDatabase::OpenResult& result) {
    Statement statement;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM profile", -1, &statement.handle, nullptr);
    if (rc != SQLITE_OK) {
        result.status = (rc & 0xff) == SQLITE_ERROR ? ProfileDatabase::OpenStatus::NotAStore : classify(rc);
        result.reason = "unexpected layout: " + describe(db);
        return false;
    }
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.handle;
        const int keyType = sqlite3_column_type(row, 0);
        const long long type = sqlite3_column_int64(row, 1);
        const int valueType = sqlite3_column_type(row, 2);
        bool valid = keyType == SQLITE_TEXT && sqlite3_column_type(row, 1) == SQLITE_INTEGER;
        ProfileValue value;
        if (valid && type == kTypeInt && valueType == SQLITE_INTEGER) {
            const long long number = sqlite3_column_int64(row, 2);
            valid = number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
            value = ProfileValue::ofInt(static_cast<int32_t>(number));
        } else if (valid && type == kTypeFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            value = ProfileValue::ofFloat(static_cast<float>(sqlite3_column_double(row, 2)));
        } else if (valid && type == kTypeFloat && valueType == SQLITE_NULL) {
            // SQLite keeps NaN as NULL.
            value = ProfileValue::ofFloat(std::numeric_limits<float>::quiet_NaN());
        } else {
            valid = false;
        }
        if (!valid) {
            result.status = ProfileDatabase::OpenStatus::NotAStore;
            result.reason = "a row that no profile could hold";
            return false;
        }
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        values[std::string(key, static_cast<size_t>(sqlite3_column_bytes(row, 0)))] = value;
    }
    if (rc != SQLITE_DONE) {
        result.status = classify(rc);
        result.reason = describe(db);
        return false;
    }
    return true;
}

}  // namespace

ProfileDatabase::ProfileDatabase(sqlite3* db) : db_(db) {}

ProfileDatabase::~ProfileDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(eraseAll_);
    sqlite3_close_v2(db_);
}

ProfileDatabase::OpenResult ProfileDatabase::inspect(const std::string& path) {
    OpenResult result;
    auto fail = [&](OpenStatus status, const std::string& reason) {
        result.status = status;
        result.reason = reason;
        return std::move(result);
    };
    if (std::string reason; !startsLikeAStore(path, reason)) {
        return fail(OpenStatus::NotAStore, reason);
    }
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(plainFileName(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owns the handle from here on, so every early return closes it.
    std::unique_ptr<ProfileDatabase> database(new ProfileDatabase(raw));
    if (openRc != SQLITE_OK) {
        return fail(classify(openRc), describe(raw));
    }
    // Closing the last connection would otherwise fold the write-ahead log into the file and
    // delete it: a file that turns out not to be a store must be set aside as it was.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // The first read of the file is where a foreign or damaged file shows itself.
    const Query integrity = queryOne(raw, "PRAGMA integrity_check");
    if (integrity.rc != SQLITE_OK) {
        return fail(classify(integrity.rc), describe(raw));
    }
    if (integrity.text != "ok") {
        return fail(OpenStatus::NotAStore, "integrity check failed: " + firstProblem(integrity.text));
    }
    const Query version = queryOne(raw, "PRAGMA user_version");
    const Query objects = queryOne(raw, "SELECT count(*) FROM sqlite_master");
    if (version.rc != SQLITE_OK || objects.rc != SQLITE_OK) {
        return fail(classify(version.rc != SQLITE_OK ? version.rc : objects.rc), describe(raw));
    }
    database->fresh_ = version.number == 0 && objects.number == 0;
    if (!database->fresh_ && version.number == 0) {
        return fail(OpenStatus::NotAStore, "a database of some other program");
    }
    if (!database->fresh_ && version.number != kSchemaVersion) {
        return fail(OpenStatus::NotAStore, "unknown profile version " + std::to_string(version.number));
    }
    if (!database->fresh_) {
        if (!loadValues(raw, result.values, result)) {
            return result;
        }
        // Preparing reads the layout only; a table that cannot take our statements is not ours.
        if (std::string reason; !database->prepareStatements(reason)) {
            return fail(OpenStatus::NotAStore, "unexpected layout: " + reason);
        }
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        // The values read stay: the player keeps their progress for this session.
        return fail(OpenStatus::Unwritable, "the file is read-only");
    }
    result.status = OpenStatus::Ok;
    result.database = std::move(database);
    return result;
}

ProfileDatabase::OpenResult ProfileDatabase::open(const std::string& path) {
    OpenResult result = inspect(path);
    if (result.status == OpenStatus::Ok && !result.database->accept(result.reason)) {
        result.status = OpenStatus::Unwritable;
        result.database.reset();
    }
    return result;
}

bool ProfileDatabase::accept(std::string& reason) {
    if (accepted_) {
        return true;
    }
    sqlite3* raw = db_;
    if (fresh_) {
        // Small pages keep the file and its log small: a profile holds a few dozen keys.
        if (!exec("PRAGMA page_size = 1024", reason)) {
            return false;
        }
    }
    const Query journal = queryOne(raw, "PRAGMA journal_mode=WAL");
    if (journal.rc != SQLITE_OK) {
        reason = describe(raw);
        return false;
    }
    if (journal.text != "wal") {
        reason = "the folder does not support a write-ahead log";
        return false;
    }
    if (!exec("PRAGMA synchronous=FULL", reason)) {
        return false;
    }
    // The log is folded into the file after every few pages and cut back to that size, so a
    // nearly full disk still has room for the next write.
    const Query pageSize = queryOne(raw, "PRAGMA page_size");
    const long long pages = pageSize.number > 0 ? kLogBytes / pageSize.number : 1;
    sqlite3_wal_autocheckpoint(raw, static_cast<int>(pages > 1 ? pages : 1));
    const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(kLogBytes);
    if (!exec(limit.c_str(), reason)) {
        return false;
    }
    if (fresh_) {
        const bool created = inTransaction(
            [&](std::string& why) {
                return exec(
                           "CREATE TABLE profile ("
                           " key TEXT PRIMARY KEY NOT NULL,"
                           " type INTEGER NOT NULL CHECK (type IN (0, 1)),"
                           " value)",
                           why) &&
                       exec("PRAGMA user_version = 1", why);
            },
            reason);
        if (!created || !prepareStatements(reason)) {
            return false;
        }
        fresh_ = false;
    }
    // From here on the connection is a writer: closing it folds the log in and removes it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    accepted_ = true;
    return true;
}

template <typename Body>
bool ProfileDatabase::inTransaction(const Body& body, std::string& reason) {
    if (!exec("BEGIN IMMEDIATE", reason)) {
        return false;
    }
    if (body(reason) && exec("COMMIT", reason)) {
        return true;
    }
    std::string ignored;
    exec("ROLLBACK", ignored);
    return false;
}

bool ProfileDatabase::prepareStatements(std::string& reason) {
    if (upsert_ != nullptr) {
        return true;
    }
    const char* upsert =
        "INSERT INTO profile (key, type, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "DELETE FROM profile", -1, SQLITE_PREPARE_PERSISTENT, &eraseAll_, nullptr) != SQLITE_OK) {
        reason = describe(db_);
        return false;
    }
    return true;
}

bool ProfileDatabase::exec(const char* sql, std::string& reason) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = describe(db_);
        return false;
    }
    return true;
}

bool ProfileDatabase::bindAndStep(sqlite3_stmt* statement, const std::string& key, const ProfileValue& value,
                                  std::string& reason) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value.type == ProfileValueType::Int) {
        sqlite3_bind_int(statement, 2, kTypeInt);
        sqlite3_bind_int(statement, 3, value.intValue);
    } else {
        sqlite3_bind_int(statement, 2, kTypeFloat);
        sqlite3_bind_double(statement, 3, static_cast<double>(value.floatValue));
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        reason = describe(db_);
        return false;
    }
    return true;
}

bool ProfileDatabase::write(const std::string& key, const ProfileValue& value, std::string& reason) {
    // Outside an explicit transaction the statement is its own transaction, committed on return.
    return bindAndStep(upsert_, key, value, reason);
}

bool ProfileDatabase::eraseAll(std::string& reason) {
    const int rc = sqlite3_step(eraseAll_);
    sqlite3_reset(eraseAll_);
    if (rc != SQLITE_DONE) {
        reason = describe(db_);
        return false;
    }
    return true;
}

bool ProfileDatabase::writeAll(const std::vector<ProfileEntry>& entries, std::string& reason) {
    return inTransaction(
        [&](std::string& why) {
            for (const ProfileEntry& entry : entries) {
                if (!bindAndStep(upsert_, entry.key, entry.value, why)) {
                    return false;
                }
            }
            return true;
        },
        reason);
}

bool ProfileDatabase::replaceAll(const ProfileValues& values, std::string& reason) {
    return inTransaction(
        [&](std::string& why) {
            if (!eraseAll(why)) {
                return false;
            }
            for (const auto& [key, value] : values) {
                if (!bindAndStep(upsert_, key, value, why)) {
                    return false;
                }
            }
            return true;
        },
        reason);
}

bool ProfileDatabase::checkpoint(std::string& reason) {
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        reason = describe(db_);
        return false;
    }
    return true;
}

}  // namespace platform
