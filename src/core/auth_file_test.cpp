/*
 * Checks which path the credential file gets and how saving, loading and clearing it behave on a
 * real folder. The path cases pass `get_auth_file_path` a map in place of the process environment,
 * so the results don't depend on the machine. The fault cases put an obstacle where the file
 * should go, then save, load and clear the same path and compare the error texts. Tests that touch
 * the disk work in their own `TempDir`, so none sees another's files.
 */
#include "core/auth_file.hpp"

#include <gtest/gtest.h>

#include <map>

#include "core/test_support.hpp"

namespace velmirano {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// An environment and the path it must lead to. `PrintTo` makes GoogleTest show the case name
// instead of the raw bytes of the struct.
struct PathCase {
    const char* name;
    std::map<std::string, std::string> env;
    const char* path;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class AuthFilePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(AuthFilePath, FollowsTheEnvironment) {
    const auto& env = GetParam().env;
    // A name absent from the map answers nullopt, meaning an unset variable, which differs from
    // one set to an empty string.
    auto lookup = [&](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(get_auth_file_path(lookup), fs::path(GetParam().path));
}

#if !defined(__APPLE__)
// A relative `XDG_DATA_HOME` such as "data" is passed over, so the path falls back to .local/share
// under `HOME`. With neither variable set, the file goes straight into `TMPDIR`, or /tmp when that
// is unset too, without the application folder. macOS has another data folder, so these paths are
// not expected there.
INSTANTIATE_TEST_SUITE_P(
    Linux, AuthFilePath,
    ::testing::Values(
        PathCase{"XdgDataHome",
                 {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ana"}},
                 "/data/com.zandrel.dev/auth_data.json"},
        PathCase{"RelativeXdgIsIgnored",
                 {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ana"}},
                 "/home/ana/.local/share/com.zandrel.dev/auth_data.json"},
        PathCase{"Home",
                 {{"HOME", "/home/ana"}},
                 "/home/ana/.local/share/com.zandrel.dev/auth_data.json"},
        PathCase{"NoFolderUsesTmpdir", {{"TMPDIR", "/var/tmp"}}, "/var/tmp/auth_data.json"},
        PathCase{"NoFolderNoTmpdir", {}, "/tmp/auth_data.json"}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

// Neither folder exists beforehand, so both modes come from the save itself. A temporary file left
// behind would raise the entry count to 2.
TEST(AuthFile, SaveCreatesOwnerOnlyFolderAndFile) {
    TempDir tmp;
    auto file = tmp.path() / "share" / "com.zandrel.dev" / "auth_data.json";
    ASSERT_TRUE(save_auth_data_to_file(file, {"a", "r", {"1", "n", "e"}}).ok());
    EXPECT_EQ(testing::mode_of(tmp.path() / "share"), 0700u);
    EXPECT_EQ(testing::mode_of(file.parent_path()), 0700u);
    EXPECT_EQ(testing::mode_of(file), 0600u);
    // Nothing but the record is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST(AuthFile, SaveReplacesALongerRecordWhole) {
    TempDir tmp;
    auto file = tmp.path() / "auth_data.json";
    // The first record is over 5000 bytes and the second under 100, so overwriting in place
    // without truncating would leave a tail of x after the closing brace.
    ASSERT_TRUE(save_auth_data_to_file(file, {std::string(5000, 'x'), "r", {"1", "n", "e"}}).ok());
    ASSERT_TRUE(save_auth_data_to_file(file, {"short", "r", {"1", "n", "e"}}).ok());
    // Comparing the full text also fixes the key order and the compact form without spaces.
    EXPECT_EQ(read_text(file),
              R"({"token":"short","refresh_token":"r","user":{"id":"1","name":"n","email":"e"}})");
}

// An obstacle on disk and the text each operation must answer. `arrange` is a plain function
// pointer, so the lambdas given for it cannot capture anything.
struct FileFault {
    const char* name;
    // Prepares the folder and answers the credential file's path inside it.
    fs::path (*arrange)(const fs::path& root);
    const char* save_error;
    const char* load_error;   // nullptr: the load answers none
    const char* clear_error;  // nullptr: the clear succeeds
    friend void PrintTo(const FileFault& c, std::ostream* os) { *os << c.name; }
};

class FileFaults : public ::testing::TestWithParam<FileFault> {};

// Tests run as root, for whom permission bits do not stop writes; these faults stop root too.
TEST_P(FileFaults, AreReportedWithTheirTexts) {
    TempDir tmp;
    const auto& c = GetParam();
    auto file = c.arrange(tmp.path());

    // The save comes first, so the load and clear below also show that a failed save left no
    // record behind.
    auto saved = save_auth_data_to_file(file, {"a", "r", {"1", "n", "e"}});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), c.save_error);

    auto loaded = load_auth_data_from_file(file);
    if (c.load_error) {
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error(), c.load_error);
    } else {
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        // There are two layers here: `ok()` says that reading did not fail, `has_value()` whether
        // a record was found.
        EXPECT_FALSE(loaded->has_value());
    }

    auto cleared = clear_auth_data_file(file);
    if (c.clear_error) {
        ASSERT_FALSE(cleared.ok());
        EXPECT_EQ(cleared.error(), c.clear_error);
    } else {
        EXPECT_TRUE(cleared.ok()) << cleared.error();
    }
}

// In the first case `share` is a regular file, so no folder can be made below it; load and clear
// take the path as simply absent. In the second the record's own path is a folder, and `keep`
// makes it non-empty, so even a call that deletes empty folders could not remove it.
INSTANTIATE_TEST_SUITE_P(
    AuthFile, FileFaults,
    ::testing::Values(FileFault{"ParentIsAFile",
                                [](const fs::path& root) {
                                    write_text(root / "share", "not a folder");
                                    return root / "share" / "com.zandrel.dev" / "auth_data.json";
                                },
                                "Failed to create directory: Not a directory", nullptr, nullptr},
                      FileFault{"FileIsAFolder",
                                [](const fs::path& root) {
                                    write_text(root / "auth_data.json" / "keep", "x");
                                    return root / "auth_data.json";
                                },
                                "Failed to write auth data: Is a directory",
                                "Failed to read auth data: Is a directory",
                                "Failed to remove auth data file: Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parent folder is absent as well, so clearing must accept a path of which no part below the
// temporary folder exists.
TEST(AuthFile, ClearWithoutAFileSucceeds) {
    TempDir tmp;
    EXPECT_TRUE(clear_auth_data_file(tmp.path() / "missing" / "auth_data.json").ok());
}

}  // namespace
}  // namespace velmirano
