// Many writers at once, and writers killed mid-save: the file must always be whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <latch>
#include <random>
#include <thread>
#include <vector>

#include "core/auth_file.hpp"
#include "core/credential_store.hpp"
#include "core/test_support.hpp"

namespace velmirano {
namespace {

namespace fs = std::filesystem;

// Every record written by these tests: token and refresh token share a suffix, the user names
// the same writer. A record mixing two writes fails this check.
bool is_consistent(const AuthData& d) {
    auto suffix = [](const std::string& s) { return s.substr(s.find('-') + 1); };
    return d.token.rfind("acc-", 0) == 0 && d.refresh_token.rfind("ref-", 0) == 0 &&
           suffix(d.refresh_token) == d.user.id &&
           (suffix(d.token) == d.user.id || d.token.rfind("acc-updated-", 0) == 0) &&
           d.user.email == d.user.id + "@example.com";
}

AuthData record(const std::string& id, std::size_t padding = 0) {
    return {"acc-" + id, "ref-" + id, {id, std::string(padding, 'n'), id + "@example.com"}};
}

// One random store operation by writer `t`; every result must be a legal answer.
void random_operation(CredentialStore& store, std::mt19937& rng, const std::string& id) {
    switch (rng() % 5) {
        case 0:
        case 1: {
            auto r = record(id, rng() % 2000);
            ASSERT_TRUE(store.store(r.token, r.refresh_token, r.user).ok());
            break;
        }
        case 2:
            ASSERT_TRUE(store.clear().ok());
            break;
        case 3: {
            auto updated = store.update_access_token("acc-updated-" + id);
            if (!updated) {
                ASSERT_EQ(updated.error(), "No auth data found");
            }
            break;
        }
        default: {
            auto got = store.get();
            ASSERT_TRUE(got.ok());
            if (*got) {
                ASSERT_TRUE(is_consistent(**got));
            }
        }
    }
}

// Rounds of writers released together; after each round memory and file must hold the same
// credentials, whichever file step finished last. A reader checks the file all along.
TEST(CredentialStoreConcurrency, MemoryAndFileAgreeAfterManyWriters) {
    testing::TempDir tmp;
    auto file = tmp.path() / "com.zandrel.dev" / "auth_data.json";
    testing::Warnings warnings;
    CredentialStore store(file, warnings.sink());

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            auto loaded = load_auth_data_from_file(file);
            if (!loaded.ok() || (loaded->has_value() && !is_consistent(**loaded))) ++torn;
        }
    });

    constexpr int kRounds = 60;
    constexpr int kThreads = 5;
    constexpr int kOps = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::latch start(kThreads);
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([&, t] {
                std::mt19937 rng(static_cast<unsigned>(round * kThreads + t));
                start.arrive_and_wait();
                for (int i = 0; i < kOps; ++i)
                    random_operation(
                        store, rng,
                        std::to_string(round) + "r" + std::to_string(t) + "t" + std::to_string(i));
            });
        }
        for (auto& w : writers) w.join();

        auto memory = store.get();
        auto on_disk = load_auth_data_from_file(file);
        ASSERT_TRUE(memory.ok());
        ASSERT_TRUE(on_disk.ok()) << on_disk.error();
        ASSERT_EQ(*memory, *on_disk) << "round " << round;
    }
    done = true;
    reader.join();

    EXPECT_EQ(torn.load(), 0);
    EXPECT_TRUE(warnings.lines().empty());
    // A fresh process sees the same credentials.
    CredentialStore restarted(file, warnings.sink());
    EXPECT_EQ(*restarted.get(), *store.get());
}

// The first get reads a large file while a sign-out or a new sign-in happens: what the get read
// must not overwrite the newer memory.
TEST(CredentialStoreConcurrency, ChangesDuringTheFirstLoadAreNotUndone) {
    testing::TempDir tmp;
    auto file = tmp.path() / "auth_data.json";
    for (int round = 0; round < 10; ++round) {
        testing::write_text(file, *serialize_auth_data(record("old", 1'000'000)));
        CredentialStore store(file);
        bool sign_in = round % 2 == 1;
        std::latch start(2);
        std::thread reader([&] {
            start.arrive_and_wait();
            ASSERT_TRUE(store.get().ok());
        });
        start.arrive_and_wait();
        if (sign_in) {
            auto r = record("new");
            ASSERT_TRUE(store.store(r.token, r.refresh_token, r.user).ok());
        } else {
            ASSERT_TRUE(store.clear().ok());
        }
        reader.join();
        auto expected = sign_in ? std::optional<AuthData>(record("new")) : std::nullopt;
        EXPECT_EQ(*store.get(), expected) << "round " << round;
        EXPECT_EQ(*load_auth_data_from_file(file), expected) << "round " << round;
    }
}

TEST(CredentialStoreConcurrency, ConcurrentReadersAfterStartAllSeeTheFile) {
    testing::TempDir tmp;
    auto file = tmp.path() / "auth_data.json";
    ASSERT_TRUE(save_auth_data_to_file(file, record("start")).ok());
    CredentialStore store(file);
    std::vector<std::thread> readers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                auto got = store.get();
                if (!got.ok() || !*got || **got != record("start")) ++wrong;
            }
        });
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A child process stores ever-changing records (some large, so a save takes a while) and
// reports each finished store through a pipe. The parent kills it after a random number of
// stores plus a random few microseconds, so the kill lands anywhere in a save.
TEST(CredentialStoreFaults, KilledWriterNeverLeavesATornFile) {
    testing::TempDir tmp;
    auto file = tmp.path() / "share" / "com.zandrel.dev" / "auth_data.json";
    std::mt19937 rng(20261216);

    for (int round = 0; round < 50; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            CredentialStore store(file, [](const std::string&) {});
            std::mt19937 child_rng(static_cast<unsigned>(round));
            for (int i = 0;; ++i) {
                auto r =
                    record(std::to_string(round) + "n" + std::to_string(i), child_rng() % 200000);
                (void)store.store(r.token, r.refresh_token, r.user);
                char byte = 1;
                if (::write(progress[1], &byte, 1) != 1) ::_exit(1);
            }
        }
        ::close(progress[1]);
        int stores_before_kill = static_cast<int>(rng() % 5);
        for (int i = 0; i < stores_before_kill; ++i) {
            char byte;
            ASSERT_EQ(::read(progress[0], &byte, 1), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ::close(progress[0]);

        auto loaded = load_auth_data_from_file(file);
        ASSERT_TRUE(loaded.ok()) << "round " << round << ": " << loaded.error();
        if (loaded->has_value()) {
            EXPECT_TRUE(is_consistent(**loaded)) << "round " << round;
        }
    }

    // Signing out removes what killed saves left behind along with the record.
    CredentialStore store(file);
    ASSERT_TRUE(store.clear().ok());
    EXPECT_TRUE(fs::is_empty(file.parent_path()));
}

}  // namespace
}  // namespace velmirano
