#pragma once
// Keeps a second copy of the game off a profile file: two copies writing one profile would each
// overwrite the other's totals with their own. The lock is the operating system's, so a copy that
// dies (even by SIGKILL) releases it at once.
#include <string>

namespace platform {

class ProfileLock {
public:
    enum class State {
        Held,           // this copy owns the file
        HeldElsewhere,  // another copy (or another store in this process) owns it
        Unavailable,    // the file cannot be opened at all; opening the store will say why
    };

    ProfileLock() = default;
    // Takes the lock on `path` without waiting, creating an empty file when there is none.
    explicit ProfileLock(const std::string& path);
    ~ProfileLock();
    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    State state() const { return state_; }
    // Lets go of the file. SQLite's own locks on the same file are dropped by the system when
    // any descriptor of it closes, so this runs only once no connection has the file open.
    void release();

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace platform
