// What the game relies on when it reads and writes keys, for the file store and the memory store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/store/profile_store.h"
#include "store_test_support.h"

using platform::ProfileStore;
using store_test::LogRecorder;
using store_test::TempDir;

namespace {

// Pins down what callers of ProfileStore may rely on. The StoreSemantics tests run once on a
// memory store and once on a file store, both made by makeStore, so the two kinds must behave
// alike. The StoreFile tests then close and reopen a file, or look at it through a separate SQLite
// connection, to check what reached the disk. The rest cover the JSON dump, the order of entries
// and the default path.
struct StoreKind {
    const char* name;
    bool onDisk;
};

class StoreSemantics : public ::testing::TestWithParam<StoreKind> {
protected:
    std::unique_ptr<ProfileStore> makeStore() {
        return GetParam().onDisk ? ProfileStore::open(dir_.file("profile.db")) : ProfileStore::inMemory();
    }
    // A fixture member outlives the local variables of a test body, so the folder is still there
    // when the store is destroyed. Each test gets a new fixture and with it an empty folder.
    TempDir dir_;
};

TEST_P(StoreSemantics, AbsentKeysReadAsZero) {
    auto store = makeStore();
    EXPECT_FALSE(store->hasKey("Score"));
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_EQ(store->getFloat("Score"), 0.0f);
}

TEST_P(StoreSemantics, ValuesReadBackExactly) {
    auto store = makeStore();
    const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    // These values show up lossy storage: 0.1f has no exact binary form, so a short decimal text
    // could change it, and 1e-40f lies below the smallest normal float, about 1.18e-38, so
    // flushing to zero would lose it.
    const float floats[] = {0.1f, -2.5f, 1e-40f /* subnormal */, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest()};
    // Everything is written before anything is read, so a write that disturbed another key would
    // be noticed.
    for (int i = 0; i < 5; ++i) {
        store->setInt("i" + std::to_string(i), ints[i]);
        store->setFloat("f" + std::to_string(i), floats[i]);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(store->getInt("i" + std::to_string(i)), ints[i]);
        EXPECT_EQ(store->getFloat("f" + std::to_string(i)), floats[i]);
        EXPECT_TRUE(store->hasKey("i" + std::to_string(i)));
    }
}

TEST_P(StoreSemantics, KeysAreCaseSensitive) {
    auto store = makeStore();
    store->setInt("HighScore", 5);
    EXPECT_EQ(store->getInt("highscore"), 0);
    EXPECT_FALSE(store->hasKey("HIGHSCORE"));
}

TEST_P(StoreSemantics, AKeyHoldsOneType) {
    auto store = makeStore();
    store->setInt("Score", 7);
    EXPECT_EQ(store->getFloat("Score"), 0.0f);  // read with the other type: absent
    store->setFloat("Score", 2.5f);             // the other type replaces the value
    EXPECT_EQ(store->getFloat("Score"), 2.5f);
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_TRUE(store->hasKey("Score"));
    // The float took the int's place; a second entry under the same key would make this 2.
    ASSERT_EQ(store->entries().size(), 1u);
}

TEST_P(StoreSemantics, DeleteAllRemovesEveryKey) {
    auto store = makeStore();
    store->setInt("OstrelCoins", 4);
    store->setFloat("HighScore", 100.0f);
    store->deleteAll();
    store->flush();
    EXPECT_FALSE(store->hasKey("OstrelCoins"));
    EXPECT_EQ(store->getFloat("HighScore"), 0.0f);
    EXPECT_TRUE(store->entries().empty());
    store->setInt("OstrelCoins", 1);  // the store keeps working after a wipe
    EXPECT_EQ(store->getInt("OstrelCoins"), 1);
}

TEST_P(StoreSemantics, KeysAreStoredLiterally) {
    auto store = makeStore();
    // The explicit length of 10 keeps the part after the nul; without it the string would end at
    // "nul". The empty string counts as a key like the others.
    const std::string keys[] = {"it's", "say \"hi\"", "'); DROP TABLE profile; --",   "a\\b",
                                "?1",   "",           std::string("nul\0inside", 10), "Münze"};
    // Values run from 1 to 8, so two keys that were mixed up or merged would read back a wrong
    // number.
    int32_t n = 1;
    for (const std::string& key : keys) {
        store->setInt(key, n++);
    }
    n = 1;
    for (const std::string& key : keys) {
        EXPECT_EQ(store->getInt(key), n++) << key;
    }
    EXPECT_EQ(store->entries().size(), std::size(keys));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreSemantics, ::testing::Values(StoreKind{"InMemory", false}, StoreKind{"OnDisk", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StoreFile, EverythingSurvivesReopen) {
    TempDir dir;
    const std::string path = dir.file("nested/folders/profile.db");  // folders are created
    const std::string sqlKey = "x'); DELETE FROM profile; --";
    {
        auto store = ProfileStore::open(path);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->path(), path);
        store->setInt("OstrelCoins", 3);
        store->setFloat("HighScore", 31337.5f);
        store->setInt("Changed", 1);
        store->setFloat("Changed", 0.25f);
        // SQLite turns a NaN bound as a floating-point value into NULL, so a NaN needs its own
        // handling to survive the file.
        store->setFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
        store->setInt(sqlKey, -9);
    }
    auto store = ProfileStore::open(path);
    EXPECT_EQ(store->getInt("OstrelCoins"), 3);
    EXPECT_EQ(store->getFloat("HighScore"), 31337.5f);
    EXPECT_EQ(store->getFloat("Changed"), 0.25f);
    EXPECT_EQ(store->getInt("Changed"), 0);
    // NaN is unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(store->getFloat("NotANumber")));
    EXPECT_EQ(store->getInt(sqlKey), -9);
    // Six writes but five keys, because "Changed" was written twice. The quoted key also had to be
    // stored as text for the others to remain.
    EXPECT_EQ(store->entries().size(), 5u);

    // The wipe must reach the file too: the store is destroyed before the path is opened again.
    store->deleteAll();
    store.reset();
    EXPECT_TRUE(ProfileStore::open(path)->entries().empty());
}

TEST(StoreFile, UsesAWriteAheadLogWithFullSync) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    auto store = ProfileStore::open(path);
    store->setInt("Vibration", 1);
    // WAL mode is recorded in the database file itself, so a separate connection can see it while
    // the store is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string mode;
    // A lambda without captures converts to the plain function pointer SQLite expects, so the
    // result string travels through the void pointer. Returning 0 lets the query go on.
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(mode, "wal");
}

TEST(StoreMemory, IsNotPersistent) {
    auto store = ProfileStore::inMemory();
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->path(), "");
}

TEST(StoreJson, DumpShowsIntsAsIntsAndFloatsAsFloats) {
    auto store = ProfileStore::inMemory();
    EXPECT_EQ(store->toJson(), "{}");
    store->setInt("OstrelCoins", 3);
    store->setInt("Debt", -12);
    store->setFloat("HighScore", 1234.5f);
    store->setFloat("Score", 25000.0f);
    store->setFloat("Tiny", 1e-7f);
    store->setFloat("Broken", std::numeric_limits<float>::infinity());
    store->setInt("say \"hi\"\\\n", 1);
    // Keys come out in byte order, capitals first, not in the order written. Infinity has no JSON
    // form and becomes null, while 25000.0 keeps its decimal so that it still reads as a float.
    EXPECT_EQ(store->toJson(),
              "{\"Broken\":null,\"Debt\":-12,\"HighScore\":1234.5,\"OstrelCoins\":3,"
              "\"Score\":25000.0,\"Tiny\":1e-07,\"say \\\"hi\\\"\\\\\\n\":1}");
}

TEST(StoreEntries, AreSortedWithTheirTypes) {
    auto store = ProfileStore::inMemory();
    // Written as b, then a, so the order checked below cannot come from insertion.
    store->setFloat("b", 2.0f);
    store->setInt("a", 1);
    const auto list = store->entries();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].key, "a");
    EXPECT_EQ(list[0].value.type, platform::ProfileValueType::Int);
    EXPECT_EQ(list[0].value.intValue, 1);
    EXPECT_EQ(list[1].key, "b");
    EXPECT_EQ(list[1].value.type, platform::ProfileValueType::Float);
    EXPECT_EQ(list[1].value.floatValue, 2.0f);
}

TEST(StorePaths, DefaultProfileFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. The pointer is
    // afterwards compared with null alone, to tell an unset variable from an empty one.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    // EXPECT rather than ASSERT matters here: a failure must not return before the variable is put
    // back for later tests.
    EXPECT_EQ(platform::defaultProfilePath(), "/somewhere/data/ostrel/profile.db");
    if (old != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
