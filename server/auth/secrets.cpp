/*
 * Makes random tokens and digests, and reads secrets from files, creating one on request. A new
 * secret is written to a temporary file, linked into place and then read back, so processes
 * starting together settle on the same value. Surrounding whitespace is stripped on reading.
 */
#include "auth/secrets.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "auth/jwt.hpp"

namespace velmirano::auth {
namespace {

std::string trim(std::string s) {
    auto first = s.find_first_not_of(" \t\r\n");
    auto last = s.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string{} : s.substr(first, last - first + 1);
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return trim(text.str());
}

void write_new_file(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    // Replaces the mode of the directory even if it already existed, so the secret should live in
    // a directory of its own.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // The process id keeps two processes from writing to the same temporary file.
    auto tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + tmp.string());
    // A short write counts as failure, and the data is flushed before the final name appears, so
    // readers do not find a half-written secret.
    bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
              ::fsync(fd) == 0;
    ::close(fd);
    // link() fails when another process created the file first; its value then wins.
    if (!ok || (::link(tmp.c_str(), file.c_str()) != 0 && errno != EEXIST)) {
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write " + file.string());
    }
    ::unlink(tmp.c_str());
}

}  // namespace

std::string random_token() {
    // 32 bytes encode to 43 characters, enough for the 32-character minimum in
    // load_or_create_secret.
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return base64url(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string sha256_hex(std::string_view text) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // Two hex digits per byte plus the terminating NUL: 65 for a 32-byte digest.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string read_secret_file(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file))
        throw std::runtime_error("secret file " + file.string() + " does not exist");
    std::string secret = read_file(file);
    // Unlike load_or_create_secret, this sets no minimum length beyond not being empty.
    if (secret.empty()) throw std::runtime_error("secret file " + file.string() + " is empty");
    return secret;
}

std::string load_or_create_secret(const std::filesystem::path& file, bool create) {
    if (!std::filesystem::exists(file)) {
        if (!create) throw std::runtime_error("secret file " + file.string() + " does not exist");
        write_new_file(file, random_token() + "\n");
    }
    // Read back instead of keeping the generated value, since another process may have created the
    // file first.
    std::string secret = read_file(file);
    if (secret.size() < 32)
        throw std::runtime_error("secret file " + file.string() +
                                 " holds fewer than 32 characters");
    return secret;
}

}  // namespace velmirano::auth
