// The server on a disk that fills up: a small tmpfs holds its SQLite file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "test_server.hpp"

namespace velmirano::testing {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Writes until the disk refuses even a byte.
void fill_disk(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed ASSERT leaves only this function, so the calling test would go on with the disk
    // still free and fail at its 507 check.
    ASSERT_GE(fd, 0) << std::strerror(errno);
    std::string block(64 * 1024, 'x');
    // A short or failed write ends the inner loop and halves the size: 65536, 32768 and so on down
    // to 1, then 0 stops. The small sizes use up space that a large block no longer fits in.
    for (std::size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

std::vector<std::string> titles(const TestServer& server, const TestUser& user) {
    auto listed = server.request("GET", "/tasks", std::nullopt, user.token);
    EXPECT_EQ(listed.status, 200u) << listed.raw;
    std::vector<std::string> out;
    for (const auto& t : listed.body) out.push_back(t["title"]);
    return out;
}

json task(const std::string& title) {
    return {{"tasks", json::array({{{"title", title}, {"group", "Casa"}}})}};
}

TEST(StorageFull, WritesAnswer507UntilSpaceIsFreedAndNothingAcknowledgedIsLost) {
    const fs::path disk = fs::temp_directory_path() / ("velmirano-full-" + unique_email("d"));
    fs::create_directories(disk);
    // Mounting needs privileges, so a refusal skips the test. The still empty directory is removed
    // first, as the guard below does not exist yet.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8m") != 0) {
        fs::remove(disk);
        GTEST_SKIP() << "a tmpfs cannot be mounted here (the fault suite runs as root): "
                     << std::strerror(errno);
    }
    // Declared before the server, so it is destroyed after it: the process ends and its folder
    // goes before the disk is detached.
    struct Unmount {
        fs::path disk;
        ~Unmount() {
            ::umount2(disk.c_str(), MNT_DETACH);
            std::error_code ignored;
            fs::remove(disk, ignored);
        }
    } unmount{disk};
    // The test server keeps its folder, database included, under TMPDIR.
    ::setenv("TMPDIR", disk.c_str(), 1);

    // The constructor asks temp_directory_path(), which reads TMPDIR, so the variable must be set
    // before this line.
    TestServer server("sqlite");
    auto user = sign_up(server);
    ASSERT_EQ(server.request("POST", "/tasks", task("Antes"), user.token).status, 201u);

    fill_disk(disk / "filler");
    auto refused = server.request("POST", "/tasks", task("Cheio"), user.token);
    EXPECT_EQ(refused.status, 507u) << refused.raw;
    EXPECT_EQ(refused.body["code"], "STORAGE_FULL");
    EXPECT_TRUE(refused.body["message"].is_string());
    EXPECT_EQ(titles(server, user), std::vector<std::string>{"Antes"}) << "reads keep working";

    fs::remove(disk / "filler");
    auto after = server.request("POST", "/tasks", task("Depois"), user.token);
    EXPECT_EQ(after.status, 201u) << "writes resume without a restart: " << after.raw;
    // "Cheio" must be missing here: a write answered with 507 may not turn up once there is space
    // again.
    EXPECT_EQ(titles(server, user), (std::vector<std::string>{"Antes", "Depois"}));
}

}  // namespace
}  // namespace velmirano::testing
