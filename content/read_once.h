#pragma once
// Things the game reads or paints once per process and keeps by name (animation controllers,
// layouts, the shop's pictures). Each may be started ahead on a thread of its own, so the level's
// files are read while the menu shows and no frame of the level's load waits on them; one not
// started ahead is read where it is first asked for. Reading must not touch the engine or the
// log: what went wrong comes back in the value, and the one who asks first reports it.
#include <exception>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

// Every cache's way to wait for its readers, so `settleReadsAhead` reaches them all.
inline std::vector<std::pair<const void*, std::function<void()>>>& readerSettlers() {
    static std::vector<std::pair<const void*, std::function<void()>>> settlers;
    return settlers;
}

// Waits for the threads of every read started ahead and ends them, so none outlives the work it
// was started for (the level's last build step calls it; by then every read has been asked for).
inline void settleReadsAhead() {
    for (const auto& [cache, settle] : readerSettlers()) settle();
}

template <typename T>
class ReadOnce {
public:
    using Read = std::function<T(const std::string& name)>;
    // Made once, as a function's static, on the thread that asks first.
    explicit ReadOnce(Read read) : read_(std::move(read)) {
        readerSettlers().emplace_back(this, [this] { settle(); });
    }
    ReadOnce(const ReadOnce&) = delete;
    ReadOnce& operator=(const ReadOnce&) = delete;

    // Waits for the readers started ahead and ends their threads; what they read stays.
    void settle() {
        std::vector<std::future<void>> readers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            readers.swap(readers_);
        }
    }

    // Starts reading the names not read nor being read yet, one after another on a thread of
    // their own.
    void ahead(std::initializer_list<std::string_view> names) {
        std::vector<std::pair<std::string, std::promise<T>>> queue;
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::string_view name : names) {
            if (entries_.find(name) != entries_.end()) continue;
            std::promise<T> promise;
            entries_.emplace(std::string(name), Entry{promise.get_future().share(), false});
            queue.emplace_back(std::string(name), std::move(promise));
        }
        if (queue.empty()) return;
        readers_.push_back(std::async(std::launch::async, [read = read_, queue = std::move(queue)]() mutable {
            for (auto& [name, promise] : queue) {
                try {
                    promise.set_value(read(name));
                } catch (...) {
                    promise.set_exception(std::current_exception());
                }
            }
        }));
    }

    // The value (waited for when it is still being read ahead), and whether this is the first
    // time it is handed out.
    std::pair<T, bool> get(std::string_view name) {
        std::shared_future<T> value;
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = entries_.find(name);
            if (it == entries_.end())
                it = entries_
                         .emplace(std::string(name),
                                  Entry{std::async(std::launch::deferred, read_, std::string(name)).share(), false})
                         .first;
            first = !std::exchange(it->second.handedOut, true);
            value = it->second.value;
        }
        return {value.get(), first};
    }

    // Forgets everything (reads still under way are waited for).
    void clear() {
        std::map<std::string, Entry, std::less<>> gone;
        std::vector<std::future<void>> readers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            gone.swap(entries_);
            readers.swap(readers_);
        }
    }

    ~ReadOnce() {
        clear();
        auto& settlers = readerSettlers();
        std::erase_if(settlers, [this](const auto& settler) { return settler.first == this; });
    }

private:
    struct Entry {
        std::shared_future<T> value;
        bool handedOut = false;
    };
    Read read_;
    std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::future<void>> readers_;  // kept: a reader's end is waited for
};

}  // namespace content
