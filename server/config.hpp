#pragma once
// The server's settings, as given on the command line.

#include <filesystem>
#include <string>
#include <vector>

#include "assistant/model_client.hpp"
#include "assistant/morphology.hpp"
#include "google/google_settings.hpp"

namespace velmirano {

struct Config {
    std::string host = "127.0.0.1";
    unsigned short port = 8787;
    std::string database;  // "sqlite:PATH" or "postgres://…"; empty → SQLite in the data folder
    std::filesystem::path data_dir;
    std::filesystem::path jwt_secret_file;  // empty → generated in the data folder
    std::size_t threads = 0;                // 0 → chosen from the machine
    unsigned database_timeout_ms = 5000;    // a request's database work, and a connection's
    unsigned database_wait_s = 60;          // how long start-up waits for the database
    std::size_t max_connections = 1024;
    std::size_t list_cache_mb = 64;            // rendered list answers kept in memory
    std::size_t waiting_threads = 16;          // for requests that wait on the model or Google
    std::size_t waiting_limit = 64;            // such requests held at once; more are answered 503
    std::filesystem::path ui_dir;              // the web build to serve; empty → none
    std::vector<std::string> trusted_proxies;  // whose X-Forwarded-For names the client
    long long sign_up_limit = 30;              // accounts per client address in 15 minutes
    google::GoogleSettings google;
    std::filesystem::path google_client_secret_file;
    std::filesystem::path google_token_key_file;
    assistant::ModelSettings assistant;
    std::filesystem::path assistant_key_file;  // empty → generated in the data folder
    std::string dictionary{assistant::default_dictionary};  // Hunspell files, no extension
};

/// $XDG_DATA_HOME/velmirano-server, else ~/.local/share/velmirano-server.
std::filesystem::path default_data_dir();

}  // namespace velmirano
