/*
 * Checks the two steps of finding the server separately. The candidate list is worked out from
 * path text alone, so made-up folders serve for it. The choice among candidates looks at real
 * files, so that test creates them in a temporary folder and changes their permissions between
 * checks.
 */
#include "local_server/server_program.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace velmirano::local_server {
namespace {

namespace fs = std::filesystem;
using velmirano::testing::TempDir;
using velmirano::testing::write_text;

// Creates the missing parent folders first, so a test can name a nested path directly.
void make_program(const fs::path& file, fs::perms perms = fs::perms::owner_all) {
    fs::create_directories(file.parent_path());
    write_text(file, "#!/bin/sh\n");
    fs::permissions(file, perms);
}

TEST(ServerProgram, IsLookedForBesideTheAppThenInItsBuildTree) {
    const fs::path build = "/home/ana/velmirano/build";
    using List = std::vector<fs::path>;
    // The app lies outside the build tree, so a configured build root adds nothing.
    EXPECT_EQ(server_program_candidates("/usr/bin/velmirano", build),
              (List{"/usr/bin/velmirano-server"}));
    EXPECT_EQ(server_program_candidates(build / "src/velmirano", build),
              (List{build / "src/velmirano-server", build / "server/velmirano-server"}));
    // The trailing slash gives the root path an empty last element, which must still count as the
    // same folder.
    EXPECT_EQ(
        server_program_candidates(build / "tests/e2e-desktop/velmirano-e2e",
                                  "/home/ana/velmirano/build/"),
        (List{build / "tests/e2e-desktop/velmirano-server", build / "server/velmirano-server"}));
    // Paths are compared element by element, so "build-other" is not inside "build" although the
    // text starts the same.
    EXPECT_EQ(server_program_candidates("/home/ana/velmirano/build-other/src/velmirano", build),
              (List{"/home/ana/velmirano/build-other/src/velmirano-server"}));
    EXPECT_EQ(server_program_candidates("/opt/velmirano/velmirano", ""),
              (List{"/opt/velmirano/velmirano-server"}));
}

TEST(ServerProgram, IsTheFirstExecutableCandidate) {
    TempDir dir;
    const fs::path beside = dir.path() / "bin/velmirano-server";
    const fs::path built = dir.path() / "build/server/velmirano-server";
    make_program(built);
    EXPECT_EQ(find_server_program({beside, built}), built);

    // The file now exists but has no execute bit, so the search must pass over it.
    make_program(beside, fs::perms::owner_read | fs::perms::owner_write);  // not executable
    EXPECT_EQ(find_server_program({beside, built}), built);

    fs::permissions(beside, fs::perms::owner_all);
    EXPECT_EQ(find_server_program({beside, built}), beside);

    // A folder has execute bits too and would pass the access check; the regular-file check is
    // what rejects it.
    fs::create_directories(dir.path() / "dir/velmirano-server");
    EXPECT_EQ(find_server_program({dir.path() / "dir/velmirano-server"}), std::nullopt);
    EXPECT_EQ(find_server_program({}), std::nullopt);
}

}  // namespace
}  // namespace velmirano::local_server
