#pragma once
// The preference store: a persistent map from case-sensitive text keys to 32-bit integers and
// floats. Reads come from memory; every write reaches the disk before it returns. Store access
// never fails from the game's point of view: when the file cannot be written the store says so
// once on the log and carries on with the values in memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/profile_database.h"
#include "platform/store/profile_lock.h"
#include "platform/store/profile_value.h"

namespace platform {

// $XDG_DATA_HOME/ostrel/profile.db, else ~/.local/share/ostrel/profile.db.
std::string defaultProfilePath();

// Says whether a key read from the file is one the game uses.
using ProfileKeyFilter = std::function<bool(const std::string& key)>;

class ProfileStore {
public:
    // Opens (or creates) the store at `path`. A file that is not a valid store is moved aside
    // and a fresh store starts; a place that cannot be written gives a store in memory only.
    // A file that another copy of the game holds is read but never written: this store then
    // lives in memory and inUseElsewhere() says so (the caller tells the player).
    // Keys in the file that are not valid UTF-8, or that `usesKey` turns down, are left out of
    // the store with one line on the log and stay in the file untouched.
    static std::unique_ptr<ProfileStore> open(const std::string& path, const ProfileKeyFilter& usesKey = {});
    // A store that lives in memory only (tests, tools).
    static std::unique_ptr<ProfileStore> inMemory();

    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // An absent key, or a key holding the other type, reads as 0.
    int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    // A key holds one type: setting the other type replaces the old value.
    void setInt(const std::string& key, int32_t value);
    void setFloat(const std::string& key, float value);
    // Keys that belong together reach the disk together: all of them or none.
    void setGroup(const std::vector<ProfileEntry>& entries);
    void deleteAll();
    // Writes are already durable; this also folds the write-ahead log into the main file.
    void flush();

    // Every key with its value, sorted by key.
    std::vector<ProfileEntry> entries() const;
    // One JSON object of keys and values: integers as integers, floats with a decimal point.
    std::string toJson() const;

    // True while every value in memory is also on disk.
    bool isPersistent() const;
    // True when another copy of the game had the file when this store was opened.
    bool inUseElsewhere() const { return inUseElsewhere_; }
    // The file behind the store; empty for a store in memory.
    const std::string& path() const { return path_; }

private:
    ProfileStore(std::string path, std::unique_ptr<ProfileDatabase> database, ProfileValues values);
    void set(const std::string& key, const ProfileValue& value);
    // Moves the keys the game does not use out of `values_` into `unused_`, with one log line.
    void setUnusedKeysApart(const ProfileKeyFilter& usesKey);
    // Runs one disk change, or catches the file up with memory after an earlier failure.
    template <typename Change>
    void save(const Change& change);

    std::string path_;
    // Declared before the database so it is let go only after the database has closed.
    ProfileLock lock_;
    std::unique_ptr<ProfileDatabase> database_;
    ProfileValues values_;
    // Keys of the file that the game does not use: never read or listed, but kept on disk.
    ProfileValues unused_;
    bool inUseElsewhere_ = false;
    // Set when a write failed: the file lags behind memory until a later write catches it up.
    bool behind_ = false;
};

}  // namespace platform
