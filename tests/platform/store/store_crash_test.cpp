// A writer killed with SIGKILL at random moments: the store must open, pass SQLite's integrity
// check and hold every write the writer had seen return.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>

#include "platform/store/profile_store.h"
#include "store_test_support.h"

using platform::ProfileStore;
using platform::ProfileValue;
using platform::ProfileValueType;

namespace {

constexpr int kKeyCount = 37;

// Write number i goes to one of a few keys, alternating types, so keys are overwritten and
// change type while the writer is killed.
std::string keyOf(int64_t i) { return "key" + std::to_string(i % kKeyCount); }
ProfileValue valueOf(int64_t i) {
    return i % 2 == 0 ? ProfileValue::ofInt(static_cast<int32_t>(i)) : ProfileValue::ofFloat(static_cast<float>(i) + 0.5f);
}

bool sameValue(const ProfileValue& a, const ProfileValue& b) {
    return a.type == b.type && (a.type == ProfileValueType::Int ? a.intValue == b.intValue : a.floatValue == b.floatValue);
}

// Runs in the child: writes forever, acknowledging each write once it has returned.
[[noreturn]] void writeUntilKilled(const std::string& path, int64_t first, int ackFd) {
    auto store = ProfileStore::open(path);
    for (int64_t i = first;; ++i) {
        const ProfileValue value = valueOf(i);
        if (value.type == ProfileValueType::Int) {
            store->setInt(keyOf(i), value.intValue);
        } else {
            store->setFloat(keyOf(i), value.floatValue);
        }
        if (write(ackFd, &i, sizeof i) != sizeof i) {
            _exit(3);
        }
    }
}

// Reads acknowledgements until `delay` has passed, then kills the writer and drains the rest.
// With `afterFirstWrite` the delay starts once the writer has a write done, so a slow start on
// a loaded machine cannot use up every round before the store is even open.
int64_t lastAcknowledged(pid_t child, int ackFd, std::chrono::microseconds delay, bool afterFirstWrite) {
    int64_t last = -1;
    if (afterFirstWrite) {
        pollfd first{ackFd, POLLIN, 0};
        int64_t ack = 0;
        if (poll(&first, 1, 10000) > 0 && read(ackFd, &ack, sizeof ack) == sizeof ack) last = ack;
    }
    const auto deadline = std::chrono::steady_clock::now() + delay;
    auto drain = [&](int timeoutMs) {
        pollfd fd{ackFd, POLLIN, 0};
        while (poll(&fd, 1, timeoutMs) > 0) {
            int64_t ack = 0;
            const ssize_t got = read(ackFd, &ack, sizeof ack);
            if (got != sizeof ack) {
                return;  // the writer is gone (a partial ack is not an ack)
            }
            last = ack;
            if (std::chrono::steady_clock::now() >= deadline && timeoutMs == 0) {
                return;
            }
        }
    };
    while (std::chrono::steady_clock::now() < deadline) {
        drain(0);
        usleep(200);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    drain(-1);
    return last;
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        result.clear();
        const int rc = sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "";
                return 0;
            },
            &result, nullptr);
        if (rc != SQLITE_OK) {
            result = std::string("error: ") + sqlite3_errmsg(db);
        }
    }
    sqlite3_close(db);
    return result;
}

TEST(StoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
    store_test::TempDir dir;
    const std::string path = dir.file("profile.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::map<std::string, ProfileValue> expected;  // what the store held after the last round
    int64_t acknowledged = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int64_t first = int64_t{round} * 1'000'000;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(path, first, fds[1]);
        }
        close(fds[1]);
        // Round 0 is killed almost at once, often while the store is still being created.
        const int delayUs = round == 0 ? 300 : std::uniform_int_distribution<int>(0, 40000)(random);
        const int64_t last = lastAcknowledged(child, fds[0], std::chrono::microseconds(delayUs), round > 0);
        close(fds[0]);

        if (last >= 0) {
            acknowledged += last - first + 1;
            for (int64_t i = first; i <= last; ++i) {
                expected[keyOf(i)] = valueOf(i);
            }
        }
        if (!std::filesystem::exists(path)) {
            ASSERT_LT(last, 0) << "writes were acknowledged but there is no file";
            continue;
        }
        ASSERT_EQ(integrityCheck(path), "ok");

        store_test::LogRecorder log;
        auto store = ProfileStore::open(path);
        ASSERT_TRUE(store->isPersistent());
        ASSERT_TRUE(log.lines.empty()) << log.lines.front();
        // The write in flight at the kill may or may not have landed; nothing else may differ.
        const int64_t inFlight = last >= 0 ? last + 1 : first;
        for (const auto& entry : store->entries()) {
            const auto it = expected.find(entry.key);
            const bool asAcknowledged = it != expected.end() && sameValue(it->second, entry.value);
            const bool landedInFlight = entry.key == keyOf(inFlight) && sameValue(valueOf(inFlight), entry.value);
            EXPECT_TRUE(asAcknowledged || landedInFlight) << entry.key;
        }
        for (const auto& [key, value] : expected) {
            EXPECT_TRUE(store->hasKey(key)) << key;
        }
        for (const auto& entry : store->entries()) {
            expected[entry.key] = entry.value;
        }
    }
    EXPECT_GT(acknowledged, 0) << "the writer never got a write done";
}

}  // namespace

namespace {

constexpr int kGroupSize = 6;

std::string groupKey(int k) { return "group" + std::to_string(k); }

// Runs in the child: writes the same number under every key of a group, one group write at a
// time, acknowledging each once it has returned.
[[noreturn]] void writeGroupsUntilKilled(const std::string& path, int64_t first, int ackFd) {
    auto store = ProfileStore::open(path);
    for (int64_t i = first;; ++i) {
        std::vector<platform::ProfileEntry> group;
        for (int k = 0; k < kGroupSize; ++k) {
            group.push_back({groupKey(k), ProfileValue::ofInt(static_cast<int32_t>(i))});
        }
        store->setGroup(group);
        if (write(ackFd, &i, sizeof i) != sizeof i) {
            _exit(3);
        }
    }
}

TEST(StoreCrash, AWriterKilledInsideAGroupWriteLeavesTheWholeGroupOrNone) {
    store_test::TempDir dir;
    const std::string path = dir.file("profile.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int64_t previous = 0;  // the group's value after the last round (absent keys read 0)
    int torn = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int64_t first = int64_t{round + 1} * 1'000'000;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeGroupsUntilKilled(path, first, fds[1]);
        }
        close(fds[1]);
        const int delayUs = std::uniform_int_distribution<int>(500, 30000)(random);
        const int64_t last = lastAcknowledged(child, fds[0], std::chrono::microseconds(delayUs), round > 0);
        close(fds[0]);
        if (!std::filesystem::exists(path)) {
            ASSERT_LT(last, 0);
            continue;
        }
        ASSERT_EQ(integrityCheck(path), "ok");
        auto store = ProfileStore::open(path);
        const int32_t value = store->getInt(groupKey(0));
        for (int k = 1; k < kGroupSize; ++k) {
            if (store->getInt(groupKey(k)) != value) ++torn;
        }
        // The group in flight at the kill may or may not have landed; an acknowledged one has.
        const int64_t floor = last >= 0 ? last : previous;
        EXPECT_TRUE(value == floor || value == (last >= 0 ? last + 1 : first)) << value << " after " << last;
        previous = value;
    }
    EXPECT_EQ(torn, 0) << "keys of one group written apart";
}

}  // namespace
