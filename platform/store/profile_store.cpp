/*
 * Keeps the profile in a map in memory and mirrors each change to an SQLite file when one is
 * usable. Opening follows a fixed order: check the place, take the lock, inspect the file, accept
 * it for writing, then split off the keys the game does not use. A file that cannot be used for
 * writing leaves a store without a database, which still answers reads and takes changes in
 * memory. Setters change the map first and then go through save(), which writes the single change
 * or, after an earlier failure, the whole map.
 */
#include "platform/store/profile_store.h"

#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/store/key_text.h"
#include "platform/store/set_aside.h"

namespace platform {
namespace {

void logNotSaving(const std::string& path, const std::string& reason) {
    log("profile: cannot write ", path, ": ", reason, "; progress is not being saved");
}

// The path must name a regular file or nothing yet, and its folder must exist before SQLite can
// create the file; a failure here is reported with the system's own reason.
bool preparePlace(const std::string& path, std::string& reason) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    // The status follows symbolic links, so a link to a regular file passes.
    const auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::directory) {
        reason = "it is a folder";
        return false;
    }
    // A device or a pipe is never opened, let alone renamed aside.
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        reason = "it is not a regular file";
        return false;
    }
    // A bare name such as profile.db has an empty parent and lands in the current folder, so there
    // is nothing to create.
    if (parent.empty() || std::filesystem::is_directory(parent, error)) {
        return true;
    }
    std::filesystem::create_directories(parent, error);
    if (error) {
        reason = error.message();
        return false;
    }
    return true;
}

}  // namespace

std::string defaultProfilePath() { return userDataDir() + "/profile.db"; }

ProfileStore::ProfileStore(std::string path, std::unique_ptr<ProfileDatabase> database, ProfileValues values)
    : path_(std::move(path)), database_(std::move(database)), values_(std::move(values)) {}

ProfileStore::~ProfileStore() = default;

std::unique_ptr<ProfileStore> ProfileStore::inMemory() {
    // Plain new, because the private constructor is out of reach of std::make_unique. The null
    // database makes save() and flush() return at once.
    return std::unique_ptr<ProfileStore>(new ProfileStore({}, nullptr, {}));
}

std::unique_ptr<ProfileStore> ProfileStore::open(const std::string& path, const ProfileKeyFilter& usesKey) {
    std::string reason;
    if (!preparePlace(path, reason)) {
        logNotSaving(path, reason);
        return std::unique_ptr<ProfileStore>(new ProfileStore(path, nullptr, {}));
    }
    // Another copy's file is only read; it is never set aside, created or written from here.
    auto inUse = [&] {
        ProfileDatabase::OpenResult read = ProfileDatabase::inspect(path);
        std::unique_ptr<ProfileStore> store(new ProfileStore(path, nullptr, {}));
        if (read.status != ProfileDatabase::OpenStatus::NotAStore) {
            store->values_ = std::move(read.values);
        }
        read.database.reset();
        store->inUseElsewhere_ = true;
        store->setUnusedKeysApart(usesKey);
        return store;
    };
    // Taken before SQLite opens the file, so that of two copies starting together only one goes on
    // to write. Only HeldElsewhere stops the opening; with Unavailable it carries on without a
    // lock.
    ProfileLock lock(path);
    if (lock.state() == ProfileLock::State::HeldElsewhere) {
        return inUse();
    }
    ProfileDatabase::OpenResult opened = ProfileDatabase::inspect(path);
    if (opened.status == ProfileDatabase::OpenStatus::NotAStore) {
        // The connection closes before the lock does, since closing any descriptor of the file
        // drops SQLite's own locks on it.
        opened.database.reset();
        lock.release();
        std::string moveReason;
        const std::string aside = setAside(path, moveReason);
        if (aside.empty()) {
            logNotSaving(
                path, "it is not a valid profile store (" + opened.reason + ") and cannot be moved aside (" + moveReason + ")");
            return std::unique_ptr<ProfileStore>(new ProfileStore(path, nullptr, {}));
        }
        log("profile: ", path, " is not a valid profile store (", opened.reason, "); moved it to ", aside,
            " and started a fresh profile");
        // The earlier lock was on the file that has just been moved; the path now names a new
        // file, which needs its own. Another copy may have taken the path in between, hence the
        // second check.
        lock = ProfileLock(path);
        if (lock.state() == ProfileLock::State::HeldElsewhere) {
            return inUse();
        }
        opened = ProfileDatabase::inspect(path);
        // A second bad result is not moved aside again: it is handled as unwritable, so opening
        // makes at most two attempts.
        if (opened.status == ProfileDatabase::OpenStatus::NotAStore) {
            opened.status = ProfileDatabase::OpenStatus::Unwritable;
        }
    }
    if (opened.status == ProfileDatabase::OpenStatus::Ok && !opened.database->accept(opened.reason)) {
        opened.status = ProfileDatabase::OpenStatus::Unwritable;
    }
    if (opened.status == ProfileDatabase::OpenStatus::Unwritable) {
        opened.database.reset();
        logNotSaving(path, opened.reason);
        // Whatever could be read is still used, but with no database nothing is written back. The
        // local lock is let go on return.
        std::unique_ptr<ProfileStore> store(new ProfileStore(path, nullptr, std::move(opened.values)));
        store->setUnusedKeysApart(usesKey);
        return store;
    }
    std::unique_ptr<ProfileStore> store(new ProfileStore(path, std::move(opened.database), std::move(opened.values)));
    // From here the lock lasts as long as the store; left in the local variable it would be
    // dropped on return.
    store->lock_ = std::move(lock);
    store->setUnusedKeysApart(usesKey);
    return store;
}

void ProfileStore::setUnusedKeysApart(const ProfileKeyFilter& usesKey) {
    std::vector<std::string> names;
    for (auto it = values_.begin(); it != values_.end();) {
        // Validity is tested first, so the filter is handed only valid text. An empty filter
        // accepts every valid key.
        if (isValidUtf8(it->first) && (!usesKey || usesKey(it->first))) {
            ++it;
            continue;
        }
        names.push_back(quotedKeyForLog(it->first));
        // it++ steps on before extract() takes the node out, which keeps the iterator usable. The
        // node moves between the maps without copying.
        unused_.insert(values_.extract(it++));
    }
    if (names.empty()) {
        return;
    }
    // One line however many there are: the first few by name.
    constexpr size_t kNamed = 5;
    std::string list;
    for (size_t i = 0; i < names.size() && i < kNamed; ++i) {
        list += (i == 0 ? "" : ", ") + names[i];
    }
    // With 7 names the list shows the first five and ends in " and 2 more".
    if (names.size() > kNamed) {
        list += " and " + std::to_string(names.size() - kNamed) + " more";
    }
    log("profile: ", path_, ": skipped ", names.size(), names.size() == 1 ? " key" : " keys",
        " that the game does not use or that are not valid text (kept in the file): ", list);
}

int32_t ProfileStore::getInt(const std::string& key) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.type == ProfileValueType::Int ? it->second.intValue : 0;
}

float ProfileStore::getFloat(const std::string& key) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.type == ProfileValueType::Float ? it->second.floatValue : 0.0f;
}

// True for either type, so getInt() can still return 0 for a float key. Keys set apart in unused_
// count as absent.
bool ProfileStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void ProfileStore::setInt(const std::string& key, int32_t value) { set(key, ProfileValue::ofInt(value)); }

void ProfileStore::setFloat(const std::string& key, float value) { set(key, ProfileValue::ofFloat(value)); }

void ProfileStore::set(const std::string& key, const ProfileValue& value) {
    // Memory changes before the disk, so if the write fails the new value is already in the map
    // that a later catch-up writes out.
    values_[key] = value;
    save([&](std::string& reason) { return database_->write(key, value, reason); });
}

void ProfileStore::setGroup(const std::vector<ProfileEntry>& entries) {
    for (const ProfileEntry& entry : entries) {
        // When a key appears twice in the group, the later entry wins in memory.
        values_[entry.key] = entry.value;
    }
    save([&](std::string& reason) { return database_->writeAll(entries, reason); });
}

void ProfileStore::deleteAll() {
    values_.clear();
    // The keys set apart must go too, or the next catch-up would write them back into the emptied
    // file.
    unused_.clear();
    save([&](std::string& reason) { return database_->eraseAll(reason); });
}

void ProfileStore::flush() {
    if (database_ == nullptr) {
        return;
    }
    if (behind_) {
        // The change passed here is not run: with behind_ set, save() writes the whole map
        // instead.
        save([](std::string&) { return true; });
    }
    std::string reason;
    if (!behind_ && !database_->checkpoint(reason)) {
        // The write-ahead log still holds every write, so nothing is lost; worth a line anyway.
        log("profile: cannot fold the write-ahead log into ", path_, ": ", reason);
    }
}

// The caller must have updated values_ already, because the catch-up branch ignores `change` and
// writes what memory holds.
template <typename Change>
void ProfileStore::save(const Change& change) {
    if (database_ == nullptr) {
        return;
    }
    std::string reason;
    bool saved = false;
    if (behind_) {
        // The keys set apart are part of the file too.
        ProfileValues everything = unused_;
        // Laid over the unused keys, so a key present in both maps takes the value the game set.
        for (const auto& [key, value] : values_) {
            everything[key] = value;
        }
        saved = database_->replaceAll(everything, reason);
    } else {
        saved = change(reason);
    }
    // Logs only when the state flips: three failed writes in a row give one line, and the next
    // success gives one more.
    if (saved && behind_) {
        log("profile: writing to ", path_, " again; progress is being saved");
        behind_ = false;
    } else if (!saved && !behind_) {
        logNotSaving(path_, reason);
        behind_ = true;
    }
}

std::vector<ProfileEntry> ProfileStore::entries() const {
    std::vector<ProfileEntry> list;
    list.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        list.push_back({key, value});
    }
    return list;
}

// False as well for stores that never had a database, such as one in memory or one whose file is
// in use elsewhere.
bool ProfileStore::isPersistent() const { return database_ != nullptr && !behind_; }

}  // namespace platform
