/*
 * Runs a table of URLs through `loopback_backend` and compares presence, host and port, with
 * `nullopt` standing for a refusal.
 */
#include "local_server/backend_address.hpp"

#include <gtest/gtest.h>

namespace velmirano::local_server {
namespace {

struct Case {
    const char* url;
    std::optional<LoopbackBackend> expected;
};

TEST(LoopbackBackend, IsFoundOnlyForPlainHttpOnThisMachine) {
    const Case cases[] = {
        {"http://127.0.0.1:8787", LoopbackBackend{"127.0.0.1", 8787}},
        {"http://127.0.0.1:8787/", LoopbackBackend{"127.0.0.1", 8787}},
        {"http://127.0.0.1:47894/api?x=1", LoopbackBackend{"127.0.0.1", 47894}},
        {"http://127.1.2.3", LoopbackBackend{"127.1.2.3", 80}},
        {"http://localhost:9000", LoopbackBackend{"127.0.0.1", 9000}},
        {"http://[::1]:8787", LoopbackBackend{"::1", 8787}},
        {"https://127.0.0.1:8787", std::nullopt},
        {"ftp://127.0.0.1:8787", std::nullopt},
        {"http://10.0.0.1:8787", std::nullopt},
        {"http://api.velmirano.example", std::nullopt},
        {"http://127.0.0.1.example.com:8787", std::nullopt},
        {"http://127.0.0.256:8787", std::nullopt},
        {"http://127.0.0:8787", std::nullopt},
        {"http://user@127.0.0.1:8787", std::nullopt},
        {"http://127.0.0.1:0", std::nullopt},
        {"http://127.0.0.1:65536", std::nullopt},
        {"http://127.0.0.1:80a", std::nullopt},
        {"http://[::1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = loopback_backend(c.url);
        // Presence is compared first and ends the test on a mismatch, because the lines below read
        // both optionals.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.url;
        if (!found) continue;
        EXPECT_EQ(found->host, c.expected->host) << c.url;
        EXPECT_EQ(found->port, c.expected->port) << c.url;
    }
}

}  // namespace
}  // namespace velmirano::local_server
