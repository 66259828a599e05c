#pragma once
// The profile's SQLite file. Opening checks that the file really is a profile store; every
// change is one transaction, committed to disk (WAL, synchronous=FULL) before it returns.
// Keys only ever travel as bound parameters of prepared statements.
#include <map>
#include <memory>
#include <string>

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

    // Opens the file at `path`, creating an empty store when there is none.
    static OpenResult open(const std::string& path);

    ~ProfileDatabase();
    ProfileDatabase(const ProfileDatabase&) = delete;
    ProfileDatabase& operator=(const ProfileDatabase&) = delete;

    // Each returns false with the reason when the change did not reach the disk.
    bool write(const std::string& key, const ProfileValue& value, std::string& reason);
    bool eraseAll(std::string& reason);
    // Makes the file hold exactly `values`, in one transaction (used to catch up after a failure).
    bool replaceAll(const ProfileValues& values, std::string& reason);
    // Moves the write-ahead log into the main file.
    bool checkpoint(std::string& reason);

private:
    explicit ProfileDatabase(sqlite3* db);
    bool prepareStatements(std::string& reason);
    bool bindAndStep(sqlite3_stmt* statement, const std::string& key, const ProfileValue& value,
                     std::string& reason);
    bool exec(const char* sql, std::string& reason);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace platform
