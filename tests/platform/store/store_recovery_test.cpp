// A damaged file is set aside and a fresh store starts; a place that cannot be written leaves
// the store in memory with one clear line on the log; nothing crashes and nothing is deleted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>

#include "platform/store/profile_store.h"
#include "store_test_support.h"

using platform::ProfileStore;
using store_test::LogRecorder;
using store_test::TempDir;

namespace {

// Feeds ProfileStore::open files it must refuse and places it cannot write, and checks the outcome
// through the store's getters, the bytes left on disk and the lines LogRecorder caught.
// Parameterised cases supply a function that prepares the bad file or place, and one test body
// then runs the same checks for each of them. In the corrupt-file cases the bytes are read before
// the open and compared with the set-aside copy after it. The disk-full scenario runs in a child
// process and reports through its exit code, because it changes limits that hold for a whole
// process.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store with enough keys to span several pages, then a page overwritten with noise.
void writeDamagedStore(const std::string& path) {
    {
        // The inner block destroys the store before the bytes are read back, so the damage is not
        // done underneath an open store.
        auto store = ProfileStore::open(path);
        for (int i = 0; i < 400; ++i) {
            store->setInt("TotalKills" + std::to_string(i), i);
        }
        store->flush();
    }
    std::string bytes = store_test::readBytes(path);
    // The file must be longer than 12288 bytes, so the range damaged below, 8192 to 8791, lies
    // wholly inside it and the index never runs past the end.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // With 4096-byte pages, offset 8192 is the start of the third page. The first page and its
    // database header stay intact, so the file still looks like SQLite and the damage is left for
    // the integrity check to find.
    for (size_t i = 2 * 4096; i < 2 * 4096 + 600; ++i) {
        bytes[i] = static_cast<char>(0xA5);
    }
    store_test::writeBytes(path, bytes);
}

// A database written by SQLite whose last changes are still in its write-ahead log, as a crash
// or a copy taken while it was open leaves it.
void writeWithLiveLog(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Normally the last connection to close copies the log into the database and deletes it. This
    // setting keeps the log file there after the close below.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // WAL mode has to be on before the caller's SQL runs, or its changes would go straight into
    // the main file. An autocheckpoint of 0 stops commits from copying the log back once it grows.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    // A missing log makes file_size throw and an empty one fails the assertion, so a case cannot
    // go on without the log it is about.
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
}

// The name becomes the test's suffix, so it must be letters, digits or underscores; make receives
// the path at which to leave the bad file.
struct CorruptCase {
    const char* name;
    std::function<void(const std::string&)> make;
};

class CorruptFile : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    GetParam().make(path);
    const std::string original = store_test::readBytes(path);
    // readBytes gives an empty string for a file it cannot open, so without this check a missing
    // original could compare equal to a missing copy.
    ASSERT_FALSE(original.empty());
    const bool hadLog = std::filesystem::exists(path + "-wal");
    const std::string originalLog = hadLog ? store_test::readBytes(path + "-wal") : "";

    LogRecorder log;
    auto store = ProfileStore::open(path);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->entries().empty());

    // Companion files are left out of the count, since a log moved along with its database would
    // otherwise look like a second set-aside file.
    const auto aside = store_test::mainFilesStartingWith(dir.path(), "profile.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(store_test::readBytes(aside[0]) == original) << "the set-aside file changed";
    if (hadLog) {
        // SQLite finds a log by the database's name plus "-wal", so the log has to take the new
        // name too or its changes are cut off from the moved file.
        EXPECT_TRUE(store_test::readBytes(aside[0] + "-wal") == originalLog) << "the set-aside file's write-ahead log changed";
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path + " is not a valid profile store"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("moved it to " + aside[0]), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << "one line: " << log.lines[0];

    // The fresh store has to save as well as open: the value is read by a second store after the
    // first is destroyed, and neither step may add a log line.
    store->setInt("OstrelCoins", 2);
    store.reset();
    EXPECT_EQ(ProfileStore::open(path)->getInt("OstrelCoins"), 2);
    EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CorruptFile,
    ::testing::Values(
        CorruptCase{"Text", [](const std::string& p) { store_test::writeBytes(p, "not a profile\n"); }},
        CorruptCase{"TruncatedHeader", [](const std::string& p) { store_test::writeBytes(p, "SQLite format 3"); }},
        CorruptCase{"OtherProgramsDatabase", [](const std::string& p) { runSql(p, "CREATE TABLE songs (title TEXT)"); }},
        CorruptCase{"WrongLayout",
                    [](const std::string& p) { runSql(p, "CREATE TABLE profile (name TEXT); PRAGMA user_version = 1"); }},
        CorruptCase{"ImpossibleRow",
                    [](const std::string& p) {
                        // The temporary store is destroyed at the end of this statement, so runSql
                        // changes the file after the store has let go of it.
                        ProfileStore::open(p)->setInt("a", 1);
                        runSql(p, "UPDATE profile SET value = 'text'");
                    }},
        CorruptCase{"DamagedPage", writeDamagedStore},
        CorruptCase{"OneByte", [](const std::string& p) { store_test::writeBytes(p, "x"); }},
        CorruptCase{"ShorterThanAHeader", [](const std::string& p) { store_test::writeBytes(p, std::string(99, '\0')); }},
        CorruptCase{"OtherProgramsDatabaseWithItsLog",
                    [](const std::string& p) {
                        writeWithLiveLog(p,
                                         "CREATE TABLE songs (title TEXT);"
                                         "INSERT INTO songs VALUES ('one'), ('two')");
                    }},
        CorruptCase{"ImpossibleRowInTheLog",
                    [](const std::string& p) {
                        ProfileStore::open(p)->setInt("a", 1);
                        // The bad value is in the log and has not been copied into the main file,
                        // so a check that looked at the main file alone would miss it.
                        writeWithLiveLog(p, "UPDATE profile SET value = 'text'");
                    }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CorruptFile, ADamagedPageIsToldInOneLineNamingTheFileAndTheFirstProblem) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    writeDamagedStore(path);
    LogRecorder log;
    ProfileStore::open(path);
    ASSERT_EQ(log.lines.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // It stops after "Page " and leaves the rest of SQLite's wording open.
    EXPECT_EQ(log.lines[0].rfind("profile: " + path + " is not a valid profile store (integrity check failed: Page ", 0), 0u)
        << log.lines[0];
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
}

TEST(CorruptFile, EarlierSetAsideFilesAreNeverOverwritten) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    LogRecorder log;
    // Three rounds on one path follow each other quickly, so the set-aside names must differ even
    // when the files are moved at nearly the same moment.
    for (const char* garbage : {"first bad file", "second bad file", "third bad file"}) {
        store_test::writeBytes(path, garbage);
        ProfileStore::open(path);
    }
    std::vector<std::string> contents;
    for (const auto& file : store_test::filesStartingWith(dir.path(), "profile.db.corrupt-")) {
        contents.push_back(store_test::readBytes(file));
    }
    // A directory iterator gives no fixed order, so the contents are sorted before they are
    // compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file", "third bad file"}));
}

struct UnwritableCase {
    const char* name;
    std::function<std::string(const TempDir&)> makePath;
};

class UnwritablePlace : public ::testing::TestWithParam<UnwritableCase> {};

// Tests run as root in CI, and root ignores permission bits: these places stay unwritable
// for root too.
TEST_P(UnwritablePlace, KeepsValuesInMemoryAndSaysSoOnce) {
    TempDir dir;
    const std::string path = GetParam().makePath(dir);
    LogRecorder log;
    auto store = ProfileStore::open(path);
    EXPECT_FALSE(store->isPersistent());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("profile: cannot write " + path + ": ", 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find("; progress is not being saved"), std::string::npos);

    // Writes, a wipe and a flush all go on working in memory, and none of them may repeat the
    // warning: the count below is still one.
    store->setInt("OstrelCoins", 5);
    store->setFloat("HighScore", 10.5f);
    store->deleteAll();
    store->setInt("Vibration", 1);
    store->flush();
    EXPECT_EQ(store->getInt("Vibration"), 1);
    EXPECT_FALSE(store->hasKey("OstrelCoins"));
    EXPECT_EQ(log.lines.size(), 1u);
    // A folder or a pipe at the path is not a damaged store, so nothing may be renamed out of the
    // way.
    EXPECT_TRUE(store_test::filesStartingWith(dir.path(), "profile.db.corrupt-").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnwritablePlace,
    ::testing::Values(UnwritableCase{"ParentIsAFile",
                                     [](const TempDir& d) {
                                         // A regular file in the middle of a path makes creating
                                         // folders below it fail, whatever rights the user has.
                                         store_test::writeBytes(d.file("blocker"), "a file, not a folder");
                                         return d.file("blocker/ostrel/profile.db");
                                     }},
                      UnwritableCase{"PathIsAFolder",
                                     [](const TempDir& d) {
                                         std::filesystem::create_directory(d.file("profile.db"));
                                         return d.file("profile.db");
                                     }},
                      UnwritableCase{"PathIsAPipe",
                                     [](const TempDir& d) {
                                         mkfifo(d.file("profile.db").c_str(), 0600);
                                         return d.file("profile.db");
                                     }},
                      UnwritableCase{"InsideProc", [](const TempDir&) { return std::string("/proc/ostrel-test/profile.db"); }}),
    [](const auto& test) { return std::string(test.param.name); });

// Long keys, so that a hundred of them are more than the file may hold.
std::string numbered(int i) {
    // The number comes before the padding, so keys stay distinct. "k7" plus 600 gives 602
    // characters; a hundred such keys are about 60 KB of text before SQLite's own overhead,
    // against a limit of 65536 bytes.
    std::string key = "k";
    key += std::to_string(i);  // (not "k" + ...: g++ 12 warns falsely about that at -O3)
    key.append(600, 'x');
    return key;
}

// Runs in a child process: the file-size limit stands in for a full disk.
int diskFullScenario(const std::string& path) {
    LogRecorder log;
    auto store = ProfileStore::open(path);
    store->setInt("before", 1);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
    // Just the soft limit is lowered. The hard one stays unlimited, because an unprivileged
    // process could not raise it again for the second half of the scenario.
    rlimit limit{64 * 1024, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        // The parent sees nothing but the exit code, so each failed check returns its own number,
        // 10 to 16, and 0 means success.
        return 10;
    }
    for (int i = 0; i < 100; ++i) {
        store->setInt(numbered(i), i);
    }
    if (store->isPersistent()) {
        return 11;  // the limit never bit
    }
    if (log.lines.size() != 1 || log.lines[0].find("profile: cannot write " + path + ": ") != 0 ||
        log.lines[0].find("progress is not being saved") == std::string::npos) {
        return 12;
    }
    for (int i = 0; i < 100; ++i) {
        if (store->getInt(numbered(i)) != i) {
            return 13;
        }
    }
    // Room again: the next write catches the file up with everything kept in memory.
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    store->setInt("after", 2);
    // Two lines in all: the first failure, and one more when saving works again.
    if (!store->isPersistent() || log.lines.size() != 2) {
        return 14;
    }
    // The store is destroyed first, so the values below come from the file and not from its
    // memory.
    store.reset();
    auto reopened = ProfileStore::open(path);
    for (int i = 0; i < 100; ++i) {
        if (reopened->getInt(numbered(i)) != i) {
            return 15;
        }
    }
    return reopened->getInt("before") == 1 && reopened->getInt("after") == 2 ? 0 : 16;
}

TEST(StoreDiskFull, FailedWritesLogOnceKeepValuesAndCatchUpLater) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    // The limit and the ignored signal stay in the child. _Exit skips destructors there, so the
    // temporary folder is left for the parent to remove.
    EXPECT_EXIT(std::_Exit(diskFullScenario(path)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
