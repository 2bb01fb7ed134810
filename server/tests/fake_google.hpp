#pragma once
// A stand-in for Google's OAuth, userinfo and Calendar endpoints on 127.0.0.1, for tests of the
// sign-in and the calendar link. Consent is granted at once: the authorization endpoint redirects
// straight back with a code. Switches provoke the failures the server must handle.

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmirano::testing {

class FakeGoogle {
  public:
    FakeGoogle();  // listens on a free loopback port
    ~FakeGoogle();
    FakeGoogle(const FakeGoogle&) = delete;
    FakeGoogle& operator=(const FakeGoogle&) = delete;

    std::string base_url() const;
    /// Server options that point velmirano-server at this fake.
    std::vector<std::string> server_args() const;

    static constexpr const char* kClientId = "fake-client-id";
    static constexpr const char* kClientSecret = "fake-client-secret";

    struct State {
        nlohmann::json identity = {{"sub", "google-sub-1"},
                                   {"email", "maria.google@example.com"},
                                   {"email_verified", true},
                                   {"name", "Maria Google"}};
        // Calendar id → {"summary", "primary", "events": [Google event objects]}
        nlohmann::json calendars = nlohmann::json::object();
        bool refuse_code_exchange = false;  // the token endpoint answers 500 to codes
        bool grant_revoked = false;  // refresh tokens → invalid_grant, access tokens → 401
        std::vector<std::string> issued_refresh_tokens;
        std::vector<std::string> revoked_tokens;
        int refresh_calls = 0;
    };

    /// Reads or changes the fake's state under its lock.
    template <class F>
    auto with_state(F&& f) {
        std::lock_guard lock(mutex_);
        return f(state_);
    }

  private:
    struct Impl;
    std::mutex mutex_;
    State state_;
    std::string secret_file_;
    std::unique_ptr<Impl> impl_;
    friend struct Impl;
};

}  // namespace velmirano::testing
