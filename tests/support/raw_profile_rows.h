#pragma once
// Writes a row straight into a profile file, past the store's own checks, so tests can plant
// keys the game would never write itself (not valid text, not in the register).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace test_support {

inline void insertRawKey(const std::string& path, const std::string& key, int value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO profile (key, type, value) VALUES (?1, 0, ?2)", -1, &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, value);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

}  // namespace test_support
