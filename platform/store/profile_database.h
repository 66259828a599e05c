#pragma once
// The profile's SQLite file. Opening checks that the file really is a profile store before
// anything in it is changed; every change is one transaction, committed to disk (WAL,
// synchronous=FULL) before it returns. Keys only ever travel as bound parameters of prepared
// statements, and the path is always a plain file name (never an SQLite URI).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/profile_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

using ProfileValues = std::map<std::string, ProfileValue>;

class ProfileDatabase {
public:
    enum class OpenStatus {
        Ok,          // the store is open for writing; `values` holds its contents
        NotAStore,   // the file is something else or damaged; nothing was changed
        Unwritable,  // cannot be written; `values` holds what could be read, if anything
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Unwritable;
        std::string reason;
        std::unique_ptr<ProfileDatabase> database;
        ProfileValues values;
    };

    // Reads and checks the file at `path` without writing to it or to its logs, creating an
    // empty file when there is none. On Ok the database is open but not yet writable: closing
    // it now leaves the file, its write-ahead log and everything in them exactly as they were.
    static OpenResult inspect(const std::string& path);
    // inspect(), then accept() when the file is a store.
    static OpenResult open(const std::string& path);

    // Takes an inspected file into use: the write-ahead log, the table of a fresh store, and
    // from now on closing folds the log into the file. False with the reason when it cannot be
    // written.
    bool accept(std::string& reason);

    ~ProfileDatabase();
    ProfileDatabase(const ProfileDatabase&) = delete;
    ProfileDatabase& operator=(const ProfileDatabase&) = delete;

    // Each returns false with the reason when the change did not reach the disk.
    bool write(const std::string& key, const ProfileValue& value, std::string& reason);
    // Every entry or none: one transaction.
    bool writeAll(const std::vector<ProfileEntry>& entries, std::string& reason);
    bool eraseAll(std::string& reason);
    // Makes the file hold exactly `values`, in one transaction (used to catch up after a failure).
    bool replaceAll(const ProfileValues& values, std::string& reason);
    // Moves the write-ahead log into the main file.
    bool checkpoint(std::string& reason);

private:
    explicit ProfileDatabase(sqlite3* db);
    // Runs `body` between BEGIN IMMEDIATE and COMMIT, rolling back when any step fails.
    template <typename Body>
    bool inTransaction(const Body& body, std::string& reason);
    bool prepareStatements(std::string& reason);
    bool bindAndStep(sqlite3_stmt* statement, const std::string& key, const ProfileValue& value, std::string& reason);
    bool exec(const char* sql, std::string& reason);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    bool fresh_ = false;
    bool accepted_ = false;
};

}  // namespace platform
