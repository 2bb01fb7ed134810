/*
 * Answers the OAuth, userinfo, calendar and revoke requests of the server under test from a single
 * background thread. A sign-in goes through handle() in steps: the auth path issues a code, the
 * token path trades it for an access and a refresh token, and the access token then opens userinfo
 * and the calendars. Tests steer the replies through the shared State, either with with_state() in
 * the same process or by posting to /_control. Both routes take the same mutex, so a callback
 * given to with_state() must not wait for a reply from this fake.
 */
#include "fake_google.hpp"

#include <sodium.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "http/request.hpp"

namespace velmirano::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;
using nlohmann::json;

std::string b64url(const unsigned char* data, std::size_t n) {
    // The encoded length from libsodium counts the closing NUL, which pop_back() then drops. A
    // 32-byte hash gives a length of 44, so 43 characters are left.
    std::string out(sodium_base64_encoded_len(n, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), data, n, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.pop_back();
    return out;
}

// The S256 transform of PKCE: the unpadded base64url form of the verifier's SHA-256, which must
// equal the challenge sent earlier.
std::string s256(const std::string& verifier) {
    unsigned char d[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(d, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
    return b64url(d, sizeof d);
}

// The counter keeps values distinct within the process; the random part keeps apart processes that
// run at once, which matters for the secret file's name in the shared temp directory.
std::string fresh(const char* prefix) {
    static std::atomic<int> n{0};
    return std::string(prefix) + std::to_string(++n) + "-" + std::to_string(randombytes_random());
}

// An empty location means that no Location header is sent.
struct Reply {
    unsigned status = 200;
    std::string body;
    std::string location;
};

Reply json_reply(unsigned status, const json& body) {
    return {status, body.dump(), {}};
}

}  // namespace

struct FakeGoogle::Impl {
    FakeGoogle& owner;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;
    struct Grant {
        std::string challenge, redirect_uri, scope;
    };
    // This map and the two sets below are used only inside handle(), under the owner's mutex.
    std::map<std::string, Grant> codes;    // code → what it was issued for
    std::set<std::string> access_tokens;   // live access tokens
    std::set<std::string> refresh_tokens;  // live refresh tokens

    explicit Impl(FakeGoogle& o) : owner(o) {
        acceptor.open(tcp::v4());
        // Port 0 lets the system pick a free one. The socket is already listening when the
        // constructor returns, so base_url() has a real port and early clients queue up.
        acceptor.bind({asio::ip::make_address("127.0.0.1"), 0});
        acceptor.listen();
        // The first accept must be pending before the thread starts, because run() returns at once
        // when there is no work.
        do_accept();
        thread = std::thread([this] { io.run(); });
    }

    // One connection at a time, answered synchronously: plenty for tests.
    void do_accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            // An accept error ends the chain, as no new accept is started after it.
            if (ec) return;
            answer(socket);
            do_accept();
        });
    }

    void answer(tcp::socket& socket) {
        {
            beast::error_code ec;
            beast::flat_buffer buffer;
            bhttp::request<bhttp::string_body> req;
            bhttp::read(socket, buffer, req, ec);
            if (ec) return;
            Reply r = handle(req);
            // 11 is Beast's notation for HTTP/1.1.
            bhttp::response<bhttp::string_body> res{static_cast<bhttp::status>(r.status), 11};
            res.set(bhttp::field::content_type, "application/json");
            if (!r.location.empty()) res.set(bhttp::field::location, r.location);
            res.body() = r.body;
            // Each connection is read once and then shut down, so the reply must tell the client
            // not to reuse it.
            res.keep_alive(false);
            res.prepare_payload();
            bhttp::write(socket, res, ec);
            socket.shutdown(tcp::socket::shutdown_both, ec);
        }
    }

    std::string bearer(const bhttp::request<bhttp::string_body>& req) {
        std::string h(req[bhttp::field::authorization]);
        // Without a bearer header the result is empty, which never matches an issued token, so the
        // caller ends in the 401 branch.
        return h.starts_with("Bearer ") ? h.substr(7) : std::string{};
    }

    Reply handle(const bhttp::request<bhttp::string_body>& req) {
        std::string target(req.target());
        auto q = target.find('?');
        std::string path = target.substr(0, q);
        auto query = http::parse_query(
            q == std::string::npos ? std::string_view{} : std::string_view(target).substr(q + 1));
        // Held for the whole request, so a test sees the state before or after a request but not
        // halfway through.
        std::lock_guard lock(owner.mutex_);
        auto& st = owner.state_;

        // Lets tests in other languages (the UI's) set the switches and the calendars.
        if (path == "/_control" && req.method() == bhttp::verb::post) {
            // Parsing without exceptions gives a discarded value on bad JSON, which is not an
            // object and so gets the 400 as well.
            auto body = json::parse(req.body(), nullptr, false);
            if (!body.is_object()) return json_reply(400, {{"error", "expected an object"}});
            if (body.contains("identity")) st.identity = body["identity"];
            if (body.contains("calendars")) st.calendars = body["calendars"];
            if (body.contains("grant_revoked")) st.grant_revoked = body["grant_revoked"];
            if (body.contains("refuse_code_exchange"))
                st.refuse_code_exchange = body["refuse_code_exchange"];
            // Keys that are absent keep their values, so posting {} just reads the counters.
            return json_reply(
                200, {{"revoked_tokens", st.revoked_tokens}, {"refresh_calls", st.refresh_calls}});
        }
        if (path == "/o/oauth2/auth") {
            if (query["client_id"] != kClientId || query["code_challenge_method"] != "S256")
                return json_reply(400, {{"error", "invalid_request"}});
            std::string code = fresh("code-");
            // The challenge and the redirect address are kept with the code because the token
            // request has to match both.
            codes[code] = {query["code_challenge"], query["redirect_uri"], query["scope"]};
            return {302, "", query["redirect_uri"] + "?code=" + code + "&state=" + query["state"]};
        }
        if (path == "/token" && req.method() == bhttp::verb::post) {
            auto form = http::parse_query(req.body());
            if (form["client_id"] != kClientId || form["client_secret"] != kClientSecret)
                return json_reply(401, {{"error", "invalid_client"}});
            if (form["grant_type"] == "authorization_code") {
                // Refused before the code is looked up, so the code stays unused and can still be
                // exchanged once the switch is off.
                if (st.refuse_code_exchange) return json_reply(500, {{"error", "server_error"}});
                auto it = codes.find(form["code"]);
                if (it == codes.end() || s256(form["code_verifier"]) != it->second.challenge ||
                    form["redirect_uri"] != it->second.redirect_uri)
                    return json_reply(400, {{"error", "invalid_grant"}});
                // A code works once: a second exchange no longer finds it and gets invalid_grant.
                // A failed check above leaves it in place.
                codes.erase(it);
                std::string access = fresh("access-"), refresh = fresh("refresh-");
                access_tokens.insert(access);
                refresh_tokens.insert(refresh);
                st.issued_refresh_tokens.push_back(refresh);
                return json_reply(200, {{"access_token", access},
                                        {"refresh_token", refresh},
                                        {"expires_in", 3600},
                                        {"token_type", "Bearer"}});
            }
            if (form["grant_type"] == "refresh_token") {
                // Counted before the checks, so refused refreshes show up in the number too.
                ++st.refresh_calls;
                if (st.grant_revoked || !refresh_tokens.count(form["refresh_token"]))
                    return json_reply(400, {{"error", "invalid_grant"}});
                // The refresh token is not replaced and stays valid for further calls. The
                // expires_in value is only reported: nothing here ages tokens out.
                std::string access = fresh("access-");
                access_tokens.insert(access);
                return json_reply(
                    200,
                    {{"access_token", access}, {"expires_in", 3600}, {"token_type", "Bearer"}});
            }
            return json_reply(400, {{"error", "unsupported_grant_type"}});
        }
        if (path == "/revoke") {
            auto form = http::parse_query(req.body());
            // Whatever token is sent gets recorded and answered with 200, known or not. Only
            // refresh tokens are dropped; access tokens already issued keep working.
            st.revoked_tokens.push_back(form["token"]);
            refresh_tokens.erase(form["token"]);
            return json_reply(200, json::object());
        }
        // Everything below needs a live access token.
        if (st.grant_revoked || !access_tokens.count(bearer(req)))
            return json_reply(401, {{"error", "unauthorized"}});
        if (path == "/userinfo") return json_reply(200, st.identity);
        if (path == "/calendar/v3/users/me/calendarList") {
            json items = json::array();
            // A calendar without a summary is listed under its id, and one without the primary
            // flag counts as not primary.
            for (auto& [id, c] : st.calendars.items())
                items.push_back({{"id", id},
                                 {"summary", c.value("summary", id)},
                                 {"primary", c.value("primary", false)}});
            return json_reply(200, {{"items", items}});
        }
        const std::string prefix = "/calendar/v3/calendars/";
        if (path.starts_with(prefix) && path.ends_with("/events")) {
            // The 7 is the length of "/events". With the 23-character prefix, an id sent as
            // "a%40b" makes a path of 35 characters; 35 - 23 - 7 leaves 5, which decode to "a@b".
            std::string id =
                http::percent_decode(path.substr(prefix.size(), path.size() - prefix.size() - 7));
            if (!st.calendars.contains(id)) return json_reply(404, {{"error", "notFound"}});
            if (query["singleEvents"] != "true")
                return json_reply(400, {{"error", "singleEvents expected"}});
            return json_reply(200, {{"items", st.calendars[id].value("events", json::array())}});
        }
        return json_reply(404, {{"error", "not_found"}});
    }
};

FakeGoogle::FakeGoogle() {
    // sodium_init() returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    // The thread starts in here and uses the owner's mutex and state, which are declared before
    // impl_ and so already exist.
    impl_ = std::make_unique<Impl>(*this);
    secret_file_ =
        (std::filesystem::temp_directory_path() / ("fake-google-" + fresh("s") + ".secret"))
            .string();
    std::ofstream(secret_file_) << kClientSecret;
}

FakeGoogle::~FakeGoogle() {
    asio::post(impl_->io, [this] { impl_->acceptor.close(); });
    impl_->io.stop();
    // Has to come before impl_ is destroyed: the thread still uses it, and destroying a joinable
    // std::thread ends the program.
    impl_->thread.join();
    std::filesystem::remove(secret_file_);
}

std::string FakeGoogle::base_url() const {
    return "http://127.0.0.1:" + std::to_string(impl_->acceptor.local_endpoint().port());
}

// Options and values alternate as separate arguments. The paths must stay the same as those
// handle() compares against.
std::vector<std::string> FakeGoogle::server_args() const {
    auto base = base_url();
    return {"--google-client-id",          kClientId,
            "--google-client-secret-file", secret_file_,
            "--google-auth-url",           base + "/o/oauth2/auth",
            "--google-token-url",          base + "/token",
            "--google-userinfo-url",       base + "/userinfo",
            "--google-calendar-api-url",   base + "/calendar/v3",
            "--google-revoke-url",         base + "/revoke"};
}

}  // namespace velmirano::testing
