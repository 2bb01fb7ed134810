#pragma once
// Where Google lives and who we are to it. The endpoints are settings so tests can point them at a
// fake Google on loopback.

#include <string>

namespace velmirano::google {

struct GoogleSettings {
    std::string public_url = "http://127.0.0.1:8787";  // how browsers reach this server
    std::string client_id;                             // empty: Google is not configured
    std::string client_secret;
    std::string auth_url = "https://accounts.google.com/o/oauth2/v2/auth";
    std::string token_url = "https://oauth2.googleapis.com/token";
    std::string userinfo_url = "https://openidconnect.googleapis.com/v1/userinfo";
    std::string calendar_api_url = "https://www.googleapis.com/calendar/v3";
    std::string revoke_url = "https://oauth2.googleapis.com/revoke";

    bool configured() const { return !client_id.empty(); }
    std::string login_redirect_uri() const { return public_url + "/user/auth/google/callback"; }
    std::string calendar_redirect_uri() const { return public_url + "/schedules/google/callback"; }
};

}  // namespace velmirano::google
