/*
 * Checks CredentialStore directly, against a real file in a temporary folder. Each table entry
 * runs a lambda on a new World, which owns the folder, the collected warnings and the current
 * store; replacing the store imitates a new process that has only the file to go by. The cases
 * compare what memory answers with what the file holds, and pin down which file failures are
 * merely warned about. The tests at the end break the state lock first, to show which calls then
 * refuse and which still read the file.
 */
#include "core/credential_store.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/test_support.hpp"

namespace velmirano {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::write_text;

const UserData kAna{"u1", "Ana", "ana@example.com"};
const AuthData kStored{"acc", "ref", kAna};
// The exact bytes expected on disk for kStored, including key order and the absence of spaces, so
// the two constants must be changed together.
constexpr const char* kStoredText =
    R"({"token":"acc","refresh_token":"ref","user":{"id":"u1","name":"Ana","email":"ana@example.com"}})";

// One store on a private folder: <tmp>/share/com.zandrel.dev/auth_data.json.
struct World {
    testing::TempDir tmp;
    fs::path data_dir = tmp.path() / "share";
    fs::path file = data_dir / "com.zandrel.dev" / "auth_data.json";
    testing::Warnings warnings;
    // Held by pointer because the store contains a mutex and an atomic and cannot be assigned
    // over. Declared last so that it is destroyed before the warnings and folder it was given.
    std::unique_ptr<CredentialStore> store;

    // The other members are already initialized when the body runs, so restart() can use file and
    // warnings. Warnings outlive a restart, so their lines add up over the whole case.
    World() { restart(); }
    // A new process: memory empty, same file.
    void restart() { store = std::make_unique<CredentialStore>(file, warnings.sink()); }

    // Turns a failed get() into a test failure plus nullopt. Tests that expect an error must
    // therefore call store->get() themselves.
    std::optional<AuthData> get() {
        auto data = store->get();
        EXPECT_TRUE(data.ok()) << data.error();
        return data.ok() ? *data : std::nullopt;
    }
    bool authenticated() {
        auto yes = store->is_authenticated();
        EXPECT_TRUE(yes.ok()) << yes.error();
        return yes.ok() && *yes;
    }
};

struct StoreCase {
    const char* name;
    std::function<void(World&)> run;
    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

class CredentialStoreCases : public ::testing::TestWithParam<StoreCase> {};

TEST_P(CredentialStoreCases, Behave) {
    // An ASSERT inside a case only leaves that case's lambda, which is enough because nothing
    // follows the call.
    World w;
    GetParam().run(w);
}

INSTANTIATE_TEST_SUITE_P(
    CredentialStore, CredentialStoreCases,
    ::testing::Values(
        StoreCase{"FirstStartWithoutFileCreatesNothing",
                  [](World& w) {
                      EXPECT_EQ(w.get(), std::nullopt);
                      EXPECT_FALSE(w.authenticated());
                      // Reading must not create folders; only a save may.
                      EXPECT_FALSE(fs::exists(w.data_dir));
                      EXPECT_TRUE(w.warnings.lines().empty());
                  }},
        StoreCase{"StoreThenGetAnswersTheStoredValues",
                  [](World& w) {
                      ASSERT_TRUE(w.store->store("acc", "ref", kAna).ok());
                      EXPECT_EQ(w.get(), kStored);
                      EXPECT_TRUE(w.authenticated());
                      EXPECT_EQ(read_text(w.file), kStoredText);
                      EXPECT_EQ(testing::mode_of(w.file), 0600u);
                      EXPECT_EQ(testing::mode_of(w.file.parent_path()), 0700u);
                      // Without the restart memory would answer, and the next get() would prove
                      // nothing about the file.
                      w.restart();
                      EXPECT_EQ(w.get(), kStored);
                  }},
        StoreCase{"FileIsReadOnceThenMemoryAnswers",
                  [](World& w) {
                      write_text(w.file, kStoredText);
                      EXPECT_EQ(w.get(), kStored);
                      // With the file gone, a second read from disk would answer none, so the
                      // right answer can only come from the copy the first get() cached.
                      fs::remove(w.file);
                      EXPECT_EQ(w.get(), kStored);
                      EXPECT_TRUE(w.authenticated());
                  }},
        StoreCase{"IsAuthenticatedAlsoLoadsTheFile",
                  [](World& w) {
                      write_text(w.file, kStoredText);
                      EXPECT_TRUE(w.authenticated());
                      fs::remove(w.file);
                      EXPECT_EQ(w.get(), kStored);
                  }},
        StoreCase{"FileWithoutUserIsWarnedAboutAndLeftAlone",
                  [](World& w) {
                      const char* text = R"({"token":"acc","refresh_token":"ref"})";
                      write_text(w.file, text);
                      EXPECT_EQ(w.get(), std::nullopt);
                      EXPECT_FALSE(w.authenticated());
                      // A failed load caches nothing, so get() and is_authenticated() each read
                      // the file again and each add a warning.
                      ASSERT_EQ(w.warnings.lines().size(), 2u);
                      EXPECT_EQ(w.warnings.lines()[0],
                                "Warning: Failed to load auth data from file: Failed to parse auth "
                                "data: missing field `user`");
                      EXPECT_EQ(read_text(w.file), text);
                  }},
        StoreCase{"CorruptFileIsReplacedByTheNextStore",
                  [](World& w) {
                      write_text(w.file, R"({"token":"secret-value","refresh)");
                      EXPECT_EQ(w.get(), std::nullopt);
                      ASSERT_EQ(w.warnings.lines().size(), 1u);
                      // The parse warning must not quote the file's content, since that would put
                      // a token into the log.
                      EXPECT_EQ(w.warnings.lines()[0].find("secret-value"), std::string::npos);
                      ASSERT_TRUE(w.store->store("acc", "ref", kAna).ok());
                      EXPECT_EQ(read_text(w.file), kStoredText);
                  }},
        StoreCase{"UpdateBeforeAnyLoadFindsNothing",
                  [](World& w) {
                      write_text(w.file, kStoredText);
                      // Memory is still empty because nothing has called get(), and the update
                      // does not load the file, so valid credentials on disk are neither found nor
                      // changed.
                      auto updated = w.store->update_access_token("new");
                      ASSERT_FALSE(updated.ok());
                      EXPECT_EQ(updated.error(), "No auth data found");
                      EXPECT_EQ(read_text(w.file), kStoredText);
                  }},
        StoreCase{"UpdateAfterStoreKeepsRefreshTokenAndUser",
                  [](World& w) {
                      ASSERT_TRUE(w.store->store("acc", "ref", kAna).ok());
                      ASSERT_TRUE(w.store->update_access_token("new").ok());
                      AuthData expected{"new", "ref", kAna};
                      EXPECT_EQ(w.get(), expected);
                      // Shows that the update was saved too, and not only applied in memory.
                      w.restart();
                      EXPECT_EQ(w.get(), expected);
                  }},
        StoreCase{"ClearWithoutFileIsSilent",
                  [](World& w) {
                      // Deleting a file that is not there counts as success, so there is no
                      // warning and no folder is created.
                      EXPECT_TRUE(w.store->clear().ok());
                      EXPECT_TRUE(w.warnings.lines().empty());
                      EXPECT_FALSE(fs::exists(w.data_dir));
                  }},
        StoreCase{"ClearEmptiesMemoryAndDeletesTheFile",
                  [](World& w) {
                      ASSERT_TRUE(w.store->store("acc", "ref", kAna).ok());
                      ASSERT_TRUE(w.store->clear().ok());
                      EXPECT_FALSE(fs::exists(w.file));
                      // The store was change 1 and the clear change 2. Once the clear returns, the
                      // settled version is 2 as well, so get() no longer treats memory as ahead of
                      // the file and looks on disk, where the deleted file yields none.
                      EXPECT_EQ(w.get(), std::nullopt);
                      auto updated = w.store->update_access_token("new");
                      EXPECT_EQ(updated.error(), "No auth data found");
                  }},
        StoreCase{"UnwritableFolderStillStoresInMemory",
                  [](World& w) {
                      // Root ignores read-only bits; a regular file where the folder should be
                      // stops every user.
                      write_text(w.data_dir, "in the way");
                      // A failed save is only warned about: store() reports success because memory
                      // already holds the credentials.
                      ASSERT_TRUE(w.store->store("acc", "ref", kAna).ok());
                      EXPECT_EQ(w.get(), kStored);
                      // One line, from the save alone; get() was answered from memory and never
                      // touched the blocked path.
                      ASSERT_EQ(w.warnings.lines().size(), 1u);
                      EXPECT_EQ(w.warnings.lines()[0],
                                "Warning: Failed to save auth data to file: Failed to create "
                                "directory: Not a directory");
                  }},
        StoreCase{"UnwritableFileStillStoresInMemory",
                  [](World& w) {
                      // Creating an entry below w.file makes that path a folder, so the parent
                      // folder is usable but the file itself can be neither written nor removed.
                      write_text(w.file / "keep", "a folder where the file should be");
                      ASSERT_TRUE(w.store->store("acc", "ref", kAna).ok());
                      ASSERT_TRUE(w.store->update_access_token("new").ok());
                      EXPECT_EQ(w.get(), (AuthData{"new", "ref", kAna}));
                      auto lines = w.warnings.lines();
                      // One warning for the store and one for the update, as each change tries its
                      // own save.
                      ASSERT_EQ(lines.size(), 2u);
                      for (const auto& line : lines)
                          EXPECT_EQ(line,
                                    "Warning: Failed to save auth data to file: Failed to write "
                                    "auth data: Is a directory");
                      // clear() also succeeds when the file step fails, and adds the third line.
                      ASSERT_TRUE(w.store->clear().ok());
                      ASSERT_EQ(w.warnings.lines().size(), 3u);
                      EXPECT_EQ(w.warnings.lines()[2],
                                "Warning: Failed to clear auth data file: Failed to remove auth "
                                "data file: Is a directory");
                  }},
        StoreCase{"RefreshTokenComesFromMemoryOnly",
                  [](World& w) {
                      write_text(w.file, kStoredText);
                      // The file holds a refresh token, but this call looks at memory alone. The
                      // get() below loads and caches the credentials, after which the same call
                      // answers "ref".
                      EXPECT_EQ(w.store->refresh_token().error(), "No auth data found");
                      EXPECT_EQ(w.get(), kStored);
                      auto token = w.store->refresh_token();
                      ASSERT_TRUE(token.ok());
                      EXPECT_EQ(*token, "ref");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// An operation that throws while holding the lock leaves the credentials suspect.
void break_lock(CredentialStore& store) {
    // The explicit int gives the lambda a result type although it never returns; deduced from a
    // body that only throws, it would be void.
    EXPECT_THROW(
        (void)store.state().with([](AuthState::Slot&) -> int { throw std::runtime_error("boom"); }),
        std::runtime_error);
    EXPECT_TRUE(store.state().broken());
}

TEST(CredentialStoreBrokenLock, RefusesEveryChange) {
    World w;
    ASSERT_TRUE(w.store->store("acc", "ref", kAna).ok());
    break_lock(*w.store);
    EXPECT_EQ(w.store->store("x", "y", kAna).error(), "Failed to lock auth state");
    EXPECT_EQ(w.store->clear().error(), "Failed to lock auth state");
    EXPECT_EQ(w.store->update_access_token("x").error(), "Failed to lock auth state");
    EXPECT_EQ(w.store->refresh_token().error(), "Failed to lock auth state");
    // Each refused call returns before its file step, so the file still holds what was saved
    // before the lock broke.
    EXPECT_EQ(read_text(w.file), kStoredText);
}

TEST(CredentialStoreBrokenLock, ReadsFallBackToTheFileButCannotCache) {
    World w;
    break_lock(*w.store);
    // Nothing on disk: the answer is simply none.
    EXPECT_EQ(w.get(), std::nullopt);
    // Also not an error: get() finds no file and returns none before it would need the lock again.
    EXPECT_FALSE(w.authenticated());
    // Credentials on disk would have to be cached, which needs the lock.
    write_text(w.file, kStoredText);
    // The file loads well this time, but get() then reports the broken lock instead of handing out
    // credentials it cannot cache, and is_authenticated() passes that error on rather than
    // answering false.
    EXPECT_EQ(w.store->get().error(), "Failed to lock auth state");
    EXPECT_EQ(w.store->is_authenticated().error(), "Failed to lock auth state");
}

}  // namespace
}  // namespace velmirano
