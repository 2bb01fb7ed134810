#pragma once
// Test helpers for the update service (with the core's temporary folder and file access): keys
// and signatures made by the real minisign tool, and a small HTTP server on 127.0.0.1 that
// serves files by path.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "core/test_support.hpp"

namespace velmirano::update::testing {

using velmirano::testing::read_text;
using velmirano::testing::TempDir;
using velmirano::testing::write_text;

/// A minisign key pair without a password in `dir`, named after `name`.
struct KeyPair {
    std::filesystem::path public_file;
    std::filesystem::path secret_file;
    /// The form the build is configured with: Base64 of the public key file.
    std::string configured;
};
KeyPair make_key_pair(const std::filesystem::path& dir, const std::string& name);

/// Signs `file` with minisign (pre-hashed, or legacy when `legacy`) and returns the signature
/// file's text.
std::string sign(const KeyPair& key, const std::filesystem::path& file, bool legacy = false);

/// Serves the bodies of `files` by exact path; unknown paths get 404. A body is sent without a
/// Content-Length (ending the connection instead) when `announce_length` is false.
class FileServer {
  public:
    FileServer(std::map<std::string, std::string> files, bool announce_length = true);
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;
    std::string url(const std::string& path) const;

  private:
    void serve();
    std::map<std::string, std::string> files_;
    bool announce_length_;
    int listen_fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace velmirano::update::testing
