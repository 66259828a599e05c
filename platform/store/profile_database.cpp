#include "platform/store/profile_database.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace platform {
namespace {

constexpr int kSchemaVersion = 1;
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

// Another process holding the file (a second copy of the game) gets this long before a write
// counts as failed.
constexpr int kBusyTimeoutMs = 5000;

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
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM profile", -1, &statement.handle,
                                nullptr);
    if (rc != SQLITE_OK) {
        result.status = (rc & 0xff) == SQLITE_ERROR ? ProfileDatabase::OpenStatus::NotAStore
                                                    : classify(rc);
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
            valid = number >= std::numeric_limits<int32_t>::min() &&
                    number <= std::numeric_limits<int32_t>::max();
            value = ProfileValue::ofInt(static_cast<int32_t>(number));
        } else if (valid && type == kTypeFloat &&
                   (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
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

ProfileDatabase::OpenResult ProfileDatabase::open(const std::string& path) {
    OpenResult result;
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owns the handle from here on, so every early return closes it.
    std::unique_ptr<ProfileDatabase> database(new ProfileDatabase(raw));
    auto fail = [&](OpenStatus status, const std::string& reason) {
        result.status = status;
        result.reason = reason;
        return std::move(result);
    };
    if (openRc != SQLITE_OK) {
        return fail(classify(openRc), describe(raw));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // The first read of the file is where a foreign or damaged file shows itself.
    const Query integrity = queryOne(raw, "PRAGMA integrity_check");
    if (integrity.rc != SQLITE_OK) {
        return fail(classify(integrity.rc), describe(raw));
    }
    if (integrity.text != "ok") {
        return fail(OpenStatus::NotAStore, "integrity check failed: " + integrity.text);
    }
    const Query version = queryOne(raw, "PRAGMA user_version");
    const Query objects = queryOne(raw, "SELECT count(*) FROM sqlite_master");
    if (version.rc != SQLITE_OK || objects.rc != SQLITE_OK) {
        return fail(classify(version.rc != SQLITE_OK ? version.rc : objects.rc), describe(raw));
    }
    const bool fresh = version.number == 0 && objects.number == 0;
    if (!fresh && version.number == 0) {
        return fail(OpenStatus::NotAStore, "a database of some other program");
    }
    if (!fresh && version.number != kSchemaVersion) {
        return fail(OpenStatus::NotAStore,
                    "unknown profile version " + std::to_string(version.number));
    }

    // Read everything before changing anything, so a file that turns out not to be a store is
    // set aside exactly as it was.
    if (!fresh && !loadValues(raw, result.values, result)) {
        return result;
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        // The values read stay: the player keeps their progress for this session.
        return fail(OpenStatus::Unwritable, "the file is read-only");
    }
    const Query journal = queryOne(raw, "PRAGMA journal_mode=WAL");
    if (journal.rc != SQLITE_OK) {
        return fail(classify(journal.rc), describe(raw));
    }
    if (journal.text != "wal") {
        return fail(OpenStatus::Unwritable, "the folder does not support a write-ahead log");
    }
    std::string reason;
    if (!database->exec("PRAGMA synchronous=FULL", reason)) {
        return fail(OpenStatus::Unwritable, reason);
    }
    if (fresh) {
        const bool created =
            database->exec("BEGIN IMMEDIATE", reason) &&
            database->exec("CREATE TABLE profile ("
                           " key TEXT PRIMARY KEY NOT NULL,"
                           " type INTEGER NOT NULL CHECK (type IN (0, 1)),"
                           " value)",
                           reason) &&
            database->exec("PRAGMA user_version = 1", reason) && database->exec("COMMIT", reason);
        if (!created) {
            database->exec("ROLLBACK", reason);
            return fail(OpenStatus::Unwritable, describe(raw));
        }
    }
    if (!database->prepareStatements(reason)) {
        return fail(OpenStatus::NotAStore, "unexpected layout: " + reason);
    }
    result.status = OpenStatus::Ok;
    result.database = std::move(database);
    return result;
}

bool ProfileDatabase::prepareStatements(std::string& reason) {
    const char* upsert =
        "INSERT INTO profile (key, type, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(db_, "DELETE FROM profile", -1, SQLITE_PREPARE_PERSISTENT, &eraseAll_,
                           nullptr) != SQLITE_OK) {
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

bool ProfileDatabase::bindAndStep(sqlite3_stmt* statement, const std::string& key,
                                  const ProfileValue& value, std::string& reason) {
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

bool ProfileDatabase::write(const std::string& key, const ProfileValue& value,
                            std::string& reason) {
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

bool ProfileDatabase::replaceAll(const ProfileValues& values, std::string& reason) {
    if (!exec("BEGIN IMMEDIATE", reason)) {
        return false;
    }
    bool ok = eraseAll(reason);
    for (auto it = values.begin(); ok && it != values.end(); ++it) {
        ok = bindAndStep(upsert_, it->first, it->second, reason);
    }
    if (ok && exec("COMMIT", reason)) {
        return true;
    }
    std::string ignored;
    exec("ROLLBACK", ignored);
    return false;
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
