/*
 * Gives parameterised tests HTTP helpers against a running server. SetUp starts the server for the
 * engine in GetParam on first use and keeps it in a static map, and get and send reach it through
 * server_. Tearing down the suite empties the map, so the next suite begins with new servers.
 */
#pragma once
// One server per engine, shared by the tests of a suite: tests keep apart by using their own users.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "test_server.hpp"

namespace velmirano::testing {

class ApiTest : public ::testing::TestWithParam<EngineName> {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so server_ is not used while
        // still null.
        if (auto why = engine_unavailable(GetParam())) GTEST_SKIP() << *why;
        auto& slot = servers()[GetParam()];
        // If the constructor throws, the slot stays empty and the next test tries again.
        if (!slot) slot = std::make_unique<TestServer>(GetParam());
        server_ = slot.get();
    }
    static void TearDownTestSuite() { servers().clear(); }

    const TestServer& server() const { return *server_; }
    HttpReply get(const std::string& target, const std::string& token) const {
        return server_->request("GET", target, std::nullopt, token);
    }
    HttpReply send(const std::string& method, const std::string& target, const nlohmann::json& body,
                   const std::string& token = {}) const {
        return server_->request(method, target, body, token);
    }

  private:
    static std::map<EngineName, std::unique_ptr<TestServer>>& servers() {
        static std::map<EngineName, std::unique_ptr<TestServer>> s;
        return s;
    }
    TestServer* server_ = nullptr;
};

// The lambda makes the engine's name the test's suffix, so it may hold only letters, digits and
// underscores.
#define VELMIRANO_ON_EVERY_ENGINE(Suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(::velmirano::testing::engines()), \
                             [](const auto& info) { return info.param; })

}  // namespace velmirano::testing
