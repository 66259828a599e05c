// What keeps a profile whole around the game's own use: one copy of the game per file, keys it
// does not know left alone, paths that are only ever file names, files left as they were until
// they are accepted, groups of keys written together, and a nearly full disk.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/store/profile_database.h"
#include "platform/store/profile_store.h"
#include "store_test_support.h"
#include "tests/support/raw_profile_rows.h"

using platform::ProfileDatabase;
using platform::ProfileEntry;
using platform::ProfileStore;
using platform::ProfileValue;
using store_test::LogRecorder;
using store_test::TempDir;

namespace {

// The ASSERTs leave only this helper on failure, not the test that called it.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The keys in the file itself, read past the store.
std::map<std::string, long long> keysInFile(const std::string& path) {
    std::map<std::string, long long> keys;
    sqlite3* db = nullptr;
    // Opened read-only, so looking at the rows cannot change what a test is about to compare.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM profile", -1, &statement, nullptr), SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Read as a blob with its byte count, since some tests store keys that are not valid text.
        const char* key = reinterpret_cast<const char*>(sqlite3_column_blob(statement, 0));
        keys[std::string(key, size_t(sqlite3_column_bytes(statement, 0)))] = sqlite3_column_int64(statement, 1);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return keys;
}

using test_support::insertRawKey;

TEST(StoreLock, ASecondStoreOnTheFileReadsItButNeverWritesIt) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    LogRecorder log;
    // The first store takes the lock on opening and keeps it until it is reset. A second store
    // conflicts with it even inside the same process.
    auto first = ProfileStore::open(path);
    first->setInt("TotalKills", 40);
    ASSERT_FALSE(first->inUseElsewhere());

    auto second = ProfileStore::open(path);
    EXPECT_TRUE(second->inUseElsewhere());
    EXPECT_FALSE(second->isPersistent());
    EXPECT_EQ(second->getInt("TotalKills"), 40) << "the second copy starts from the saved values";
    // These writes must stay in the second store's memory. Closing it must not write them out
    // either, nor log anything.
    second->setInt("TotalKills", 7);
    second->setGroup({{"TotalHeadshots", ProfileValue::ofInt(3)}});
    second->flush();
    second.reset();
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    // The first store writes again after the second has closed, to show that it is still the
    // file's writer.
    first->setInt("TotalBodyshots", 2);
    first.reset();
    auto third = ProfileStore::open(path);
    EXPECT_FALSE(third->inUseElsewhere()) << "the lock goes with the store that held it";
    EXPECT_TRUE(third->isPersistent());
    // Still 40 and not 7, and TotalHeadshots is absent: neither the single write nor the group
    // write of the second store reached the file.
    EXPECT_EQ(third->getInt("TotalKills"), 40);
    EXPECT_EQ(third->getInt("TotalBodyshots"), 2);
    EXPECT_FALSE(third->hasKey("TotalHeadshots"));
}

TEST(StoreLock, AnotherCopysDamagedFileIsNotSetAside) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    store_test::writeBytes(path, "being written by someone else");
    // Takes the lock directly, playing another running copy. These bytes are no database, and
    // without the lock the store would be free to move them to a corrupt- name.
    platform::ProfileLock held(path);
    ASSERT_EQ(held.state(), platform::ProfileLock::State::Held);
    auto store = ProfileStore::open(path);
    EXPECT_TRUE(store->inUseElsewhere());
    EXPECT_TRUE(store->entries().empty());
    EXPECT_EQ(store_test::readBytes(path), "being written by someone else");
    EXPECT_TRUE(store_test::filesStartingWith(dir.path(), "profile.db.corrupt-").empty());
}

TEST(StoreLock, AKilledHolderLeavesTheFileFree) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = ProfileStore::open(path);
        store->setInt("OstrelCoins", 3);
        // Sent only after setInt has returned, so once the parent reads the byte it knows that the
        // store is open and the value saved. The letter tells whether the child owns the file.
        const char byte = store->inUseElsewhere() ? 'n' : 'y';
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        // Holds the store open until the parent's kill arrives.
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    // This temporary store is gone at the end of the statement, so it cannot get in the way of the
    // later open.
    EXPECT_TRUE(ProfileStore::open(path)->inUseElsewhere());
    // SIGKILL lets no destructor run, so the lock has to disappear with the process itself.
    // Waiting for the child makes sure it has ended before the file is opened again.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    auto store = ProfileStore::open(path);
    EXPECT_FALSE(store->inUseElsewhere());
    EXPECT_EQ(store->getInt("OstrelCoins"), 3);
}

// One key that the store must skip, with the text expected in the log. The key is a std::string so
// that it can be built with an explicit length from raw bytes.
struct UnusedKeyCase {
    const char* name;
    std::string key;
    const char* logged;  // how the log line shows it
};

class StoreUnusedKeys : public ::testing::TestWithParam<UnusedKeyCase> {};

TEST_P(StoreUnusedKeys, AreSkippedWithOneLineAndKeptInTheFile) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    // The temporary store closes at the end of this line, giving up the file before the raw row is
    // inserted.
    ProfileStore::open(path)->setInt("TotalKills", 5);
    insertRawKey(path, GetParam().key, 9);
    // The filter accepts any key beginning with "Total". The cases with malformed bytes begin that
    // way too, so they have to be refused for their bytes and not by the filter.
    const auto ours = [](const std::string& key) { return key.rfind("Total", 0) == 0; };

    LogRecorder log;
    auto store = ProfileStore::open(path, ours);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("profile: " + path + ": skipped 1 key ", 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find(GetParam().logged), std::string::npos) << log.lines[0];
    // A line break inside a key must be shown escaped, or one key could spread the message over
    // two log lines.
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_FALSE(store->hasKey(GetParam().key));
    EXPECT_EQ(nlohmann::json::parse(store->toJson()), nlohmann::json({{"TotalKills", 5}}));

    // Kept through writes and through the rewrite that follows a failed write.
    store->setInt("TotalKills", 6);
    // Closed first, so that the direct read below sees the finished file.
    store.reset();
    // The skipped key still has its 9 next to the updated 6, although the store never showed it to
    // the game.
    EXPECT_EQ(keysInFile(path), (std::map<std::string, long long>{{GetParam().key, 9}, {"TotalKills", 6}}));
}

// The explicit lengths count the five letters of "Total" plus the raw bytes: 5 + 2 = 7 and 5 + 3 =
// 8. The lambda at the end uses each case's name as the test name suffix.
INSTANTIATE_TEST_SUITE_P(Kinds, StoreUnusedKeys,
                         ::testing::Values(UnusedKeyCase{"NotValidText", std::string("Total\xff\xfe", 7), "\"Total\\xff\\xfe\""},
                                           UnusedKeyCase{"Overlong", std::string("Total\xc0\xaf", 7), "\\xc0\\xaf"},
                                           UnusedKeyCase{"Surrogate", std::string("Total\xed\xa0\x80", 8), "\\xed\\xa0\\x80"},
                                           UnusedKeyCase{"NotTheGames", "SomeOtherGamesKey", "\"SomeOtherGamesKey\""},
                                           UnusedKeyCase{"LineBreak", "Other\nprofile: forged", "\"Other\\x0aprofile: forged\""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StoreUnusedKeys, ManyAreToldInOneLineAndAWipeRemovesThem) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    ProfileStore::open(path)->setInt("TotalKills", 5);
    for (int i = 0; i < 30; ++i) insertRawKey(path, "Stray" + std::to_string(i), i);
    LogRecorder log;
    // Accepts a single key, so all 30 strays are skipped.
    auto store = ProfileStore::open(path, [](const std::string& key) { return key == "TotalKills"; });
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("skipped 30 keys"), std::string::npos) << log.lines[0];
    // Five keys are named and the rest counted: 30 - 5 = 25. This keeps the line short however
    // many strays there are.
    EXPECT_NE(log.lines[0].find(" and 25 more"), std::string::npos) << log.lines[0];
    EXPECT_LT(log.lines[0].size(), 400u);
    // Unlike ordinary writes, which keep skipped keys, a wipe removes them as well.
    store->deleteAll();
    store.reset();
    EXPECT_TRUE(keysInFile(path).empty()) << "the wipe deletes the whole store";
}

// SQLite would read these as URIs or as no file at all; they are file names like any other.
TEST(StorePaths, NamesThatLookLikeUrisAreFileNames) {
    TempDir dir;
    // The working folder belongs to the whole process, so it is saved here and restored at the end
    // for the tests that follow.
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Passed as relative names, because a folder in front would hide the "file:" or ":memory:"
    // start that SQLite treats specially. In the last name "file:sub" is a folder, and nothing in
    // the test creates it, so opening the store has to.
    for (const std::string name : {"file:profile.db?mode=ro", "file:", ":memory:", "file:sub/profile.db?vfs=none"}) {
        SCOPED_TRACE(name);
        LogRecorder log;
        {
            auto store = ProfileStore::open(name);
            EXPECT_TRUE(store->isPersistent());
            store->setInt("OstrelCoins", 8);
        }
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        // Looks for a file under the literal name, question mark included. A store in memory or a
        // file with a shortened name would fail here.
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(name)));
        EXPECT_EQ(ProfileStore::open(name)->getInt("OstrelCoins"), 8);
    }
    std::filesystem::current_path(previous);
}

TEST(StoreAcceptance, InspectingChangesNothingInTheFileOrItsLog) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    // A profile in the older rollback-journal form: accepting it switches it to a log.
    runSql(path,
           "CREATE TABLE profile (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1)), value);"
           "PRAGMA user_version = 1; INSERT INTO profile VALUES ('OstrelCoins', 0, 4)");
    // Taken after runSql has closed its connection, so it is the file at rest.
    const std::string before = store_test::readBytes(path);
    {
        // The scope ends the inspection before the bytes are compared, so anything written on
        // closing would be noticed too.
        ProfileDatabase::OpenResult inspected = ProfileDatabase::inspect(path);
        ASSERT_EQ(inspected.status, ProfileDatabase::OpenStatus::Ok) << inspected.reason;
        EXPECT_EQ(inspected.values.at("OstrelCoins").intValue, 4);
    }
    // Uses EXPECT_TRUE on a comparison so that a failure does not print two whole binary files.
    EXPECT_TRUE(store_test::readBytes(path) == before) << "inspecting wrote to the file";
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));

    // Opening through the store accepts the profile, and from here on the file may change.
    auto store = ProfileStore::open(path);
    EXPECT_EQ(store->getInt("OstrelCoins"), 4);
    store->setInt("OstrelCoins", 5);
    store.reset();
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << "a writer folds its log in when it closes";
    EXPECT_EQ(ProfileStore::open(path)->getInt("OstrelCoins"), 5);
}

// SQLite would delete a log it finds beside an empty file.
TEST(StoreAcceptance, AnEmptyFileWithALogBesideItIsSetAsideWithTheLog) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    // An empty file alone could pass for a new profile; the log beside it is what makes this one
    // suspect.
    store_test::writeBytes(path, "");
    store_test::writeBytes(path + "-wal", "a log that belongs to some other file");
    LogRecorder log;
    // Both files are moved away and a fresh profile takes their place, so the store still
    // persists.
    auto store = ProfileStore::open(path);
    EXPECT_TRUE(store->isPersistent());
    const auto aside = store_test::mainFilesStartingWith(dir.path(), "profile.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The log must keep its partner's new name plus "-wal", or the two could no longer be matched.
    EXPECT_EQ(store_test::readBytes(aside[0] + "-wal"), "a log that belongs to some other file");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("an empty file with a wal file beside it"), std::string::npos) << log.lines[0];
}

TEST(StoreGroups, AGroupIsWrittenWholeAndReadBackAtOnce) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    auto store = ProfileStore::open(path);
    store->setInt("TotalKills", 1);
    // One call mixes an overwrite (TotalKills from 1 to 7) with two new keys, and integers with a
    // float.
    store->setGroup({{"TotalKills", ProfileValue::ofInt(7)},
                     {"TotalHeadshots", ProfileValue::ofInt(3)},
                     {"Score", ProfileValue::ofFloat(2.5f)}});
    // Read before the store closes, so the group must show at once and not only after reopening.
    EXPECT_EQ(store->getInt("TotalKills"), 7);
    EXPECT_EQ(store->getFloat("Score"), 2.5f);
    store.reset();
    auto reopened = ProfileStore::open(path);
    EXPECT_EQ(reopened->getInt("TotalKills"), 7);
    EXPECT_EQ(reopened->getInt("TotalHeadshots"), 3);
    EXPECT_EQ(reopened->getFloat("Score"), 2.5f);

    // A store without a file has to accept groups in the same way.
    auto memory = ProfileStore::inMemory();
    memory->setGroup({{"TotalKills", ProfileValue::ofInt(2)}, {"GoldGun", ProfileValue::ofInt(1)}});
    EXPECT_EQ(memory->getInt("GoldGun"), 1);
}

// Runs in a child process with a mount of its own: a real file system with 64 KB free.
int smallDiskScenario(const std::string& folder) {
    // The new mount namespace, with propagation made private, keeps the small disk invisible to
    // the rest of the machine. If any of the three calls is refused, 77 tells the parent to skip.
    // The codes 10 to 14 each name the step that failed.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        return 77;
    }
    LogRecorder log;
    const std::string path = folder + "/profile.db";
    const char* keys[] = {"ScorePopUps", "Vibration",  "PostFx",         "WeatherFx",      "Shadows",
                          "OstrelCoins", "TotalKills", "TotalHeadshots", "TotalBodyshots", "GoldGun"};
    {
        auto store = ProfileStore::open(path);
        // 500 writes in all, so a log that grew without limit would fill the 64 KB. Round 49 is
        // the last and leaves 49 * 10 + i, the 490 + i checked below.
        for (int round = 0; round < 50; ++round) {
            for (int i = 0; i < 10; ++i) store->setInt(keys[i], round * 10 + i);
        }
        if (!store->isPersistent() || !log.lines.empty()) return 10;
    }
    auto reopened = ProfileStore::open(path);
    for (int i = 0; i < 10; ++i) {
        if (reopened->getInt(keys[i]) != 490 + i) return 11;
    }
    // Gives the file up, since the next store could not write while this one holds it.
    reopened.reset();

    // The disk fills during a run and is freed again: the store catches up with what it kept.
    auto store = ProfileStore::open(path);
    const std::string filler = folder + "/filler";
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(1024, 'f');
        // Offers up to 256 KB to a 64 KB disk and stops at the first failed write, which leaves
        // the disk full. Leaving the scope closes the stream.
        for (int i = 0; i < 256 && out; ++i) out << block;
    }
    // These writes meet the full disk, so the store has to remember the values itself.
    for (int i = 0; i < 10; ++i) store->setInt(keys[i], 1000 + i);
    std::filesystem::remove(filler);
    // The first write after space is freed. It must carry the ten earlier values to the file along
    // with its own.
    store->setInt("SpentACoin", 1);
    if (!store->isPersistent()) return 12;
    store.reset();
    reopened = ProfileStore::open(path);
    for (int i = 0; i < 10; ++i) {
        if (reopened->getInt(keys[i]) != 1000 + i) return 13;
    }
    return reopened->getInt("SpentACoin") == 1 ? 0 : 14;
}

TEST(StoreSmallDisk, EveryKeyReachesAFileSystemWith64KBFreeAndCatchesUpAfterItFills) {
    TempDir dir;
    const std::string folder = dir.file("disk");
    std::filesystem::create_directory(folder);
    // The scenario changes the mounts of its own process, so it runs in a child and leaves the
    // test program as it was.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::setLogToStderr(false);
        // Ends the child without running destructors or exit handlers. Otherwise its copy of dir
        // could clean up a folder the parent still uses.
        std::_Exit(smallDiskScenario(folder));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "this machine lets no test mount a small file system";
    }
    // A value other than 0 is the code of the step that failed, for example 13 when a key written
    // on the full disk did not come back as 1000 + i.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
