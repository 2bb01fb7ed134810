#include "update/updater.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "update/test_support.hpp"

namespace velmirano::update {
namespace {

using testing::FileServer;
using testing::TempDir;

constexpr const char* kPlatform = "linux-x86_64";

// Each braced pair that starts with a string becomes an object member, so the nested lists give
// the same layout as a published manifest, with a single platform.
std::string manifest(const std::string& version, const std::string& url,
                     const std::string& signature) {
    return nlohmann::json{{"version", version},
                          {"notes", "Correções"},
                          {"pub_date", "2026-12-16T10:00:00Z"},
                          {"platforms", {{kPlatform, {{"url", url}, {"signature", signature}}}}}}
        .dump();
}

// Records what the download reports. The callbacks hold `this`, so the object has to stay in place
// until the download has returned.
struct Seen {
    std::vector<std::string> events;
    std::optional<std::uint64_t> length;
    std::size_t received = 0;
    DownloadObserver observer() {
        return {[this](std::optional<std::uint64_t> l) {
                    events.push_back("Started");
                    length = l;
                },
                [this](std::size_t n) {
                    // Repeated progress calls are folded into one event, because the number of
                    // pieces is not fixed; the byte count still adds up each one. back() needs an
                    // earlier event, so the start must be reported first.
                    if (events.back() != "Progress") events.push_back("Progress");
                    received += n;
                }};
    }
};

class UpdaterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Downloads land in the temporary folder; point it into this test's own folder so
        // what is left there can be seen.
        if (const char* tmp = std::getenv("TMPDIR")) saved_tmpdir_ = tmp;
        // Created before an updater runs, because temp_directory_path fails when TMPDIR names a
        // folder that does not exist.
        std::filesystem::create_directories(dir_.path() / "tmp");
        ::setenv("TMPDIR", (dir_.path() / "tmp").c_str(), 1);
        key_ = testing::make_key_pair(dir_.path(), "channel");
        const auto built = dir_.path() / "built";
        testing::write_text(built, new_program_);
        // Signs a file with the same bytes as new_program_. The signature does not depend on the
        // file's name, so it also fits the body served by the tests.
        signature_ = testing::sign(key_, built);
        installed_ = dir_.path() / "bin" / "velmirano";
        std::filesystem::create_directories(installed_.parent_path());
        testing::write_text(installed_, "old program");
    }
    // The environment belongs to the whole process, so later tests would otherwise get a deleted
    // folder. A variable that was not set before is removed, not set to empty.
    void TearDown() override {
        if (saved_tmpdir_)
            ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Updater holds a mutex and cannot be copied or moved; returning it works because it is built
    // directly in the caller's object.
    Updater updater(const std::string& manifest_url) {
        return Updater({{manifest_url}, key_.configured}, "0.1.9", installed_, kPlatform);
    }
    // Counts whatever lies beside the program and the regular files in the download folder. The
    // program itself is not counted, so 0 means that an install or a failed attempt left nothing
    // behind.
    std::size_t leftover_downloads() const {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(installed_.parent_path()))
            n += entry.path() != installed_;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "tmp"))
            n += entry.is_regular_file();
        return n;
    }

    TempDir dir_;
    std::optional<std::string> saved_tmpdir_;
    testing::KeyPair key_;
    // 300005 bytes, more than four 64 KiB blocks, so hashing takes several reads.
    std::string new_program_ = std::string(300000, 'n') + "#!new";
    std::string signature_;
    std::filesystem::path installed_;
};

TEST_F(UpdaterTest, AnUnconfiguredChannelHasNoUpdate) {
    // No endpoints, one empty endpoint, and an endpoint without a key. The last one names an
    // address where no server is started: success shows that it was not contacted.
    for (const Channel& channel : {Channel{{}, key_.configured}, Channel{{""}, key_.configured},
                                   Channel{{"http://127.0.0.1:1/latest.json"}, ""}}) {
        Updater u(channel, "0.1.9", installed_, kPlatform);
        auto found = u.check();
        ASSERT_TRUE(found) << found.error();
        EXPECT_FALSE(found->has_value());
    }
}

TEST_F(UpdaterTest, ChecksTheChannel) {
    // A check reads just the manifest, so the package url need not lead anywhere. The version is
    // the difference between the two entries.
    FileServer server({{"/newer/latest.json", manifest("0.2.0", "http://x/p", signature_)},
                       {"/same/latest.json", manifest("0.1.9", "http://x/p", signature_)}});
    auto newer = updater(server.url("/newer/latest.json")).check();
    ASSERT_TRUE(newer) << newer.error();
    ASSERT_TRUE(newer->has_value());
    EXPECT_EQ((*newer)->version, "0.2.0");
    EXPECT_EQ((*newer)->current_version, "0.1.9");

    auto same = updater(server.url("/same/latest.json")).check();
    ASSERT_TRUE(same) << same.error();
    EXPECT_FALSE(same->has_value());

    // A configured channel that does not answer is a real failure.
    auto missing = updater(server.url("/gone/latest.json")).check();
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("Failed to fetch the update manifest: "))
        << missing.error();
}

TEST_F(UpdaterTest, DownloadsVerifiesAndReplacesTheProgram) {
    for (bool announce : {true, false}) {
        // The first pass leaves the new program installed; without this reset the second could
        // succeed without replacing anything.
        testing::write_text(installed_, "old program");
        FileServer packages({{"/velmirano-0.2.0", new_program_}}, announce);
        FileServer channel(
            {{"/latest.json", manifest("0.2.0", packages.url("/velmirano-0.2.0"), signature_)}});
        Updater u = updater(channel.url("/latest.json"));
        // Stores the offer that download_and_install uses below, so this test covers the path with
        // an earlier check.
        ASSERT_TRUE(u.check());

        Seen seen;
        bool finished = false;
        auto done = u.download_and_install(seen.observer(), [&] { finished = true; });
        ASSERT_TRUE(done) << done.error();
        EXPECT_EQ(seen.events, (std::vector<std::string>{"Started", "Progress"}));
        // The announced size is passed on when the server sends one; otherwise the observer gets
        // no length, though the byte count must still come out whole.
        EXPECT_EQ(seen.length,
                  announce ? std::optional<std::uint64_t>(new_program_.size()) : std::nullopt);
        EXPECT_EQ(seen.received, new_program_.size());
        EXPECT_TRUE(finished);
        EXPECT_EQ(testing::read_text(installed_).value(), new_program_);
        struct stat st {};
        ASSERT_EQ(::stat(installed_.c_str(), &st), 0);
        // mkstemp creates its file readable and writable by the owner alone, so 0755 shows that
        // the mode was set on the way to the program file.
        EXPECT_EQ(st.st_mode & 0777, 0755u);
        EXPECT_EQ(leftover_downloads(), 0u);
    }
}

TEST_F(UpdaterTest, APackageThatFailsVerificationIsNeitherInstalledNorKept) {
    std::string tampered = new_program_;
    // Changes one 'n' to 'N'. The size stays the same, so the download succeeds and the signature
    // has to catch it.
    tampered[10] ^= 0x20;
    FileServer packages({{"/velmirano-0.2.0", tampered}});
    FileServer channel(
        {{"/latest.json", manifest("0.2.0", packages.url("/velmirano-0.2.0"), signature_)}});

    Seen seen;
    // No check was made before, so the call has to fetch the manifest itself. The empty function
    // also shows that `finished` may be left out.
    auto done = updater(channel.url("/latest.json")).download_and_install(seen.observer(), {});
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(),
              "Failed to verify the update: the update's signature does not match its content");
    EXPECT_EQ(testing::read_text(installed_).value(), "old program");
    EXPECT_EQ(leftover_downloads(), 0u);
}

TEST_F(UpdaterTest, InstallsWhatPackagingPublishWrites) {
    const auto built = dir_.path() / "velmirano-built";
    testing::write_text(built, new_program_);
    const auto out = dir_.path() / "published";
    // The paths are put in single quotes for the shell, which works as long as they contain none
    // themselves.
    const std::string command = std::string(VELMIRANO_SOURCE_DIR) + "/packaging/publish -k '" +
                                key_.secret_file.string() +
                                "' -u http://127.0.0.1:1/base -v 0.3.0 -p " + kPlatform + " '" +
                                built.string() + "' '" + out.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string name = std::string("velmirano-0.3.0-") + kPlatform;
    // Parsing the script's output with the updater's own parser shows that both agree on the
    // format and the file name.
    auto published = parse_manifest(testing::read_text(out / "latest.json").value());
    ASSERT_TRUE(published) << published.error();
    EXPECT_EQ(published->platforms.at(kPlatform).url, "http://127.0.0.1:1/base/" + name);
    FileServer server(std::map<std::string, std::string>{
        {"/base/" + name, testing::read_text(out / name).value()}});
    // The same manifest, pointing at where the package is served in this test.
    std::string manifest_text = testing::read_text(out / "latest.json").value();
    const std::string old_base = "http://127.0.0.1:1/base/";
    // The signature covers the package and not the manifest, so the url can be changed without
    // signing again. Only the base is replaced; the file name after it stays as the script wrote
    // it.
    manifest_text.replace(manifest_text.find(old_base), old_base.size(), server.url("/base/"));
    FileServer channel({{"/latest.json", manifest_text}});

    // 0.3.0 is newer than the fixture's 0.1.9, so the update is offered. The observer has no
    // callbacks here, which the download must accept.
    auto done = updater(channel.url("/latest.json")).download_and_install({}, {});
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(testing::read_text(installed_).value(), new_program_);
}

TEST_F(UpdaterTest, AFailedDownloadLeavesTheProgramAlone) {
    // The manifest is served normally, but no server is started for the package, so the check
    // succeeds and the download is the step that fails.
    FileServer channel(
        {{"/latest.json", manifest("0.2.0", "http://127.0.0.1:1/none", signature_)}});
    auto done = updater(channel.url("/latest.json")).download_and_install({}, {});
    ASSERT_FALSE(done);
    EXPECT_TRUE(done.error().starts_with("Failed to download the update: ")) << done.error();
    // Read from disk because the returned error alone does not show whether the program file was
    // touched.
    EXPECT_EQ(testing::read_text(installed_).value(), "old program");
}

}  // namespace
}  // namespace velmirano::update
