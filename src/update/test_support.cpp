/*
 * Makes key pairs and signatures by running the minisign program through the shell, and serves
 * fixed bodies over HTTP from a background thread. The signing helpers read back the files that
 * the tool writes, so a key pair's files must still exist when sign is called. The server listens
 * before its constructor returns and answers one connection at a time. Its destructor stops the
 * thread, so it must outlive the requests made to it.
 */
#include "update/test_support.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace velmirano::update::testing {
namespace {

// Single quotes keep the shell from interpreting the path. A quote inside is written by closing,
// escaping and reopening: it's becomes 'it'\''s'.
std::string quote(const std::filesystem::path& p) {
    std::string out = "'";
    for (char c : p.string()) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

void run(const std::string& command) {
    // With empty input the tool cannot wait for an answer at a prompt. Its output is dropped, so
    // the exception's command text is what a failed test has to show.
    if (std::system((command + " >/dev/null 2>&1 </dev/null").c_str()) != 0)
        throw std::runtime_error("command failed: " + command);
}

void send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error result; otherwise SIGPIPE would end the test program.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

KeyPair make_key_pair(const std::filesystem::path& dir, const std::string& name) {
    KeyPair key{dir / (name + ".pub"), dir / (name + ".key"), {}};
    run(std::string(MINISIGN_PATH) + " -G -W -p " + quote(key.public_file) + " -s " +
        quote(key.secret_file));
    const std::string text = read_text(key.public_file).value();
    // The encoded length includes a terminating null, which the resize below removes so that
    // `configured` is pure Base64.
    std::string encoded(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL),
                        '\0');
    sodium_bin2base64(encoded.data(), encoded.size(),
                      reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(encoded.find('\0'));
    key.configured = encoded;
    return key;
}

std::string sign(const KeyPair& key, const std::filesystem::path& file, bool legacy) {
    // The signature lands beside the signed file, so a folder that holds the file gains a second
    // entry.
    const std::filesystem::path sig = file.string() + ".minisig";
    run(std::string(MINISIGN_PATH) + " -S" + (legacy ? " -l" : "") + " -s " +
        quote(key.secret_file) + " -m " + quote(file) + " -x " + quote(sig) +
        " -t 'velmirano test package'");
    return read_text(sig).value();
}

FileServer::FileServer(std::map<std::string, std::string> files, bool announce_length)
    : files_(std::move(files)), announce_length_(announce_length) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one and getsockname reads it back into
    // `addr`. Servers in the same test therefore do not collide.
    socklen_t len = sizeof addr;
    if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(listen_fd_, 8) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("could not listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket and port are ready. The thread reads the members without a
    // lock, which holds as long as they do not change after this.
    thread_ = std::thread([this] { serve(); });
}

FileServer::~FileServer() {
    // Unblocks accept(); the serving thread then ends.
    ::shutdown(listen_fd_, SHUT_RDWR);
    // Joined before the socket is closed, so the thread cannot call accept() on a descriptor
    // number that has been given out again.
    thread_.join();
    ::close(listen_fd_);
}

std::string FileServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void FileServer::serve() {
    for (;;) {
        const int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) return;
        std::string request;
        char buffer[4096];
        // A request may arrive in pieces; the blank line ends its headers. A client that stops
        // early leaves a partial request, which is still looked up below.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const auto first = request.find(' ');
        const auto second = request.find(' ', first + 1);
        // The path lies between the first two spaces: in "GET /latest.json HTTP/1.1" they are at 3
        // and 16, which gives 12 characters from position 4. Without both spaces the path is
        // empty.
        const std::string path = first == std::string::npos || second == std::string::npos
                                     ? std::string()
                                     : request.substr(first + 1, second - first - 1);
        auto it = files_.find(path);
        if (it == files_.end()) {
            send_all(fd,
                     "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
            // Without this header the closed connection marks the end of the body, and the client
            // cannot know the size beforehand.
            if (announce_length_)
                head += "Content-Length: " + std::to_string(it->second.size()) + "\r\n";
            send_all(fd, head + "\r\n" + it->second);
        }
        ::close(fd);
    }
}

}  // namespace velmirano::update::testing
