#pragma once
// The server's settings, as given on the command line.

#include <filesystem>
#include <string>

namespace velmirano {

struct Config {
    std::string host = "127.0.0.1";
    unsigned short port = 8787;
    std::string database;  // "sqlite:PATH" or "postgres://…"; empty → SQLite in the data folder
    std::filesystem::path data_dir;
    std::filesystem::path jwt_secret_file;  // empty → generated in the data folder
    std::size_t threads = 0;                // 0 → chosen from the machine
};

/// $XDG_DATA_HOME/velmirano-server, else ~/.local/share/velmirano-server.
std::filesystem::path default_data_dir();

}  // namespace velmirano
