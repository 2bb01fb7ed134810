// velmirano-server: the backend API of the Velmirano planner.
#include <sodium.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <thread>

#include "assistant/morphology.hpp"
#include "auth/secrets.hpp"
#include "config.hpp"
#include "http/server.hpp"
#include "routes/api.hpp"
#include "routes/database_deadline.hpp"
#include "routes/static_files.hpp"
#include "storage/database.hpp"

using namespace velmirano;

namespace {

void add_options(CLI::App& app, Config& c) {
    app.add_option("--host", c.host, "Address to listen on")->capture_default_str();
    app.add_option("--port", c.port, "Port to listen on (0 picks a free one)")
        ->capture_default_str();
    app.add_option("--database", c.database,
                   "sqlite:PATH or postgres://user:password@host:port/dbname "
                   "(default: sqlite:DATA_DIR/velmirano.db)");
    app.add_option("--data-dir", c.data_dir,
                   "Folder for the SQLite file and generated secrets "
                   "(default: $XDG_DATA_HOME/velmirano-server)");
    app.add_option("--jwt-secret-file", c.jwt_secret_file,
                   "File holding the access-token signing secret (at least 32 characters); servers "
                   "sharing one database must share it (default: DATA_DIR/jwt-secret, generated on "
                   "first start)");
    app.add_option("--threads", c.threads,
                   "Threads that serve connections, and as many for database work (default: twice "
                   "the processor count, at least 4)");
    app.add_option("--database-timeout", c.database_timeout_ms,
                   "Milliseconds a request's database work may take, connecting included (at "
                   "least 2 s for a new PostgreSQL connection); past it the request is answered "
                   "503 DATABASE_UNAVAILABLE")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--database-wait", c.database_wait_s,
                   "Seconds the server waits at start for a database it cannot reach, trying "
                   "again and logging each attempt, before it gives up (0: no wait)")
        ->capture_default_str();
    app.add_option("--max-connections", c.max_connections,
                   "Connections served at once; further clients wait until one ends")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--list-cache-mb", c.list_cache_mb,
                   "Memory for rendered task, category and schedule lists, in megabytes (0 keeps "
                   "none)")
        ->capture_default_str();
    app.add_option("--waiting-threads", c.waiting_threads,
                   "Threads for requests that wait on the language model or Google")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--waiting-limit", c.waiting_limit,
                   "Requests waiting on the language model or Google held at once (running or "
                   "queued); more are answered 503")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--trusted-proxy", c.trusted_proxies,
                   "IP address of a reverse proxy in front of this server, whose "
                   "X-Forwarded-For header names the client (repeat for each proxy; by default "
                   "the header is ignored)");
    app.add_option("--sign-up-limit", c.sign_up_limit,
                   "Accounts that one client address may create in 15 minutes; more are answered "
                   "429 (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--ui-dir", c.ui_dir,
                   "Web build of the UI to serve at / (an empty text serves none)")
        ->capture_default_str();

    auto& g = c.google;
    app.add_option(
        "--public-url", g.public_url,
        "Address at which browsers reach this server; Google sends the browser back to it "
        "(default: http://HOST:PORT of this server)");
    app.add_option("--google-client-id", g.client_id,
                   "OAuth client id for Google sign-in and Calendar (without it both answer 503)");
    app.add_option("--google-client-secret-file", c.google_client_secret_file,
                   "File holding the OAuth client secret");
    app.add_option("--google-token-key-file", c.google_token_key_file,
                   "File holding the key that encrypts stored Google tokens (default: "
                   "DATA_DIR/google-token-key, generated on first start); servers sharing one "
                   "database must share it");
    app.add_option("--google-auth-url", g.auth_url, "Google's authorization endpoint")
        ->capture_default_str();
    app.add_option("--google-token-url", g.token_url, "Google's token endpoint")
        ->capture_default_str();
    app.add_option("--google-userinfo-url", g.userinfo_url, "Google's userinfo endpoint")
        ->capture_default_str();
    app.add_option("--google-calendar-api-url", g.calendar_api_url,
                   "Google Calendar API base address")
        ->capture_default_str();
    app.add_option(
        "--assistant-url", c.assistant.url,
        "OpenAI-compatible chat-completions endpoint (or its base address) for the assistant; "
        "without it the assistant answers with its offline engine");
    app.add_option("--assistant-model", c.assistant.model,
                   "Model name sent to the assistant endpoint");
    app.add_option("--assistant-key-file", c.assistant_key_file,
                   "File holding the API key for the assistant endpoint (sent as a bearer token)");
    app.add_option("--dictionary", c.dictionary,
                   "Hunspell pt-BR dictionary the assistant reads words with, as the path of its "
                   ".aff and .dic files without the extension")
        ->capture_default_str();
    app.add_option("--google-revoke-url", g.revoke_url, "Google's token revocation endpoint")
        ->capture_default_str();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"velmirano-server: the backend API of the Velmirano planner"};
    app.set_version_flag("--version", VELMIRANO_VERSION);
    Config config;
    config.ui_dir = VELMIRANO_DEFAULT_UI_DIR;
    add_options(app, config);
    CLI11_PARSE(app, argc, argv);

    if (sodium_init() < 0) {
        std::fprintf(stderr, "velmirano-server: libsodium could not start\n");
        return 1;
    }
    if (config.data_dir.empty()) config.data_dir = default_data_dir();
    if (config.database.empty())
        config.database = "sqlite:" + (config.data_dir / "velmirano.db").string();
    if (config.threads == 0) config.threads = std::max(4u, 2 * std::thread::hardware_concurrency());

    try {
        bool generate = config.jwt_secret_file.empty();
        auto secret_file = generate ? config.data_dir / "jwt-secret" : config.jwt_secret_file;
        auth::TokenSigner tokens(auth::load_or_create_secret(secret_file, generate));
        if (!config.google_client_secret_file.empty())
            config.google.client_secret = auth::read_secret_file(config.google_client_secret_file);
        bool new_key = config.google_token_key_file.empty();
        auto key_file =
            new_key ? config.data_dir / "google-token-key" : config.google_token_key_file;
        google::GoogleService google(config.google, google::TokenBox::from_file(key_file, new_key));
        if (!config.assistant_key_file.empty())
            config.assistant.api_key = auth::read_secret_file(config.assistant_key_file);
        // Slow work (model, Google, password hashing) runs on pools of its own but holds a
        // connection only for its short transactions, never across an outbound call.
        auto db = storage::open_database_waiting(
            config.database, config.threads + 4,
            std::chrono::milliseconds(config.database_timeout_ms),
            std::chrono::seconds(config.database_wait_s), [](int attempt, const std::string& why) {
                std::fprintf(stderr, "Database not reachable (attempt %d): %s; trying again\n",
                             attempt, why.c_str());
            });
        // The dictionary takes about a second to load: pay it now, not in the first request.
        const double dictionary_ms = assistant::load_dictionary(config.dictionary);
        if (!assistant::shared_morphology().loaded()) {
            std::fprintf(stderr,
                         "Warning: dictionary %s not found; the assistant reads words as typed\n",
                         config.dictionary.c_str());
        } else {
            std::fprintf(stderr, "Assistant dictionary loaded in %.0f ms\n", dictionary_ms);
        }

        http::BodyCache lists(config.list_cache_mb * 1024 * 1024);
        app::UserVersions versions(*db);
        routes::Api api{
            *db, tokens, google, config.assistant, lists, versions, config.sign_up_limit};
        auto router = routes::make_router(api);
        routes::StaticFiles web_build(config.ui_dir);
        // A path the API does not own is the web build's; the match is made once and answers too.
        auto route = [&](http::Request& request) -> http::Answer {
            auto match = router.match(request);
            return routes::with_database_deadline(
                {match.work(),
                 [&router, &web_build, match](http::Request& r) {
                     if (!match.knows_path())
                         if (auto page = web_build.serve(r)) return std::move(*page);
                     return router.dispatch(r, match);
                 }},
                std::chrono::milliseconds(config.database_timeout_ms));
        };
        http::Server server({.host = config.host,
                             .port = config.port,
                             .threads = config.threads,
                             .max_connections = config.max_connections,
                             .storing_threads = config.threads,
                             .waiting_threads = config.waiting_threads,
                             .waiting_limit = config.waiting_limit,
                             .computing_threads = std::max(1u, std::thread::hardware_concurrency()),
                             .trusted_proxies = http::TrustedProxies(config.trusted_proxies)},
                            route);
        server.listen();
        if (app.count("--public-url") == 0)
            google.set_public_url("http://" + config.host + ":" + std::to_string(server.port()));
        std::printf("velmirano-server listening on http://%s:%u\n", config.host.c_str(),
                    server.port());
        std::fflush(stdout);
        server.run();
        std::fprintf(stderr, "velmirano-server stopped\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmirano-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
