/*
 * Gives each test its own database file in a new temporary directory, holding one user, and
 * removes both when the object goes out of scope.
 */
#pragma once
// A fresh SQLite database with one user, for use-case tests that need real storage but no server.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "domain/users.hpp"
#include "storage/database.hpp"

namespace velmirano::app::test_support {

class TestDatabase {
  public:
    TestDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmirano-app-XXXXXX");
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // buffer.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
        dir_ = pattern;
        db_ = storage::open_database("sqlite:" + path().string(), 1);
        db_->write([&](storage::Session& s) {
            domain::insert_user(s, {kUser, "Ana", "ana@example.com", std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                    "2030-01-01T00:00:00.000Z", "2030-01-01T00:00:00.000Z"});
        });
    }
    ~TestDatabase() {
        // The database is closed before its directory is deleted; the error code keeps a failed
        // removal from throwing out of the destructor.
        db_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // A copy would share the directory, and the first destructor would delete it under the other.
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    storage::Database& db() { return *db_; }
    std::filesystem::path path() const { return dir_ / "test.db"; }

    // Reads the stored version directly, past any cache under test. kUser must still exist.
    long long data_version() {
        long long v = 0;
        db_->read([&](storage::Session& s) { v = *domain::data_version(s, kUser); });
        return v;
    }

    static constexpr const char* kUser = "11111111-1111-4111-8111-111111111111";

  private:
    std::filesystem::path dir_;
    std::unique_ptr<storage::Database> db_;
};

}  // namespace velmirano::app::test_support
