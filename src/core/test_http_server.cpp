/*
 * Runs a small HTTP server on its own thread so that tests can exercise a real client. The
 * constructor opens a listening socket and a wake pipe, then starts a loop that accepts a
 * connection, reads one request, records it and answers. Test threads and the server thread share
 * the request queue, the counter and the hold and stop flags under one mutex, with one condition
 * variable announcing changes. The pipe covers the waits in `poll`, which the condition variable
 * cannot interrupt.
 */
#include "core/test_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace velmirano::testing {
namespace {

std::uint16_t bind_loopback(int fd) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so tests running in parallel do not collide;
    // `getsockname` then reads back the number chosen.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind failed");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void send_all(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // One `send` may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
        // that has hung up into an error return instead of a SIGPIPE that would end the test
        // process.
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

TestHttpServer::TestHttpServer(Reply reply) : reply_(std::move(reply)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    port_ = bind_loopback(listen_fd_);
    if (::listen(listen_fd_, 16) != 0) throw std::runtime_error("listen failed");
    if (::pipe(wake_pipe_) != 0) throw std::runtime_error("pipe failed");
    // The thread starts last because it uses the listening socket and the pipe at once.
    thread_ = std::thread([this] { serve(); });
}

// The server thread can be blocked in two ways, so both are ended: the flag with the notification
// frees a held reply, and the pipe byte frees a `poll`. The descriptors are closed only after the
// join, since the thread uses them until then.
TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    char byte = 0;
    (void)!::write(wake_pipe_[1], &byte, 1);
    thread_.join();
    ::close(listen_fd_);
    ::close(wake_pipe_[0]);
    ::close(wake_pipe_[1]);
}

std::string TestHttpServer::base_url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void TestHttpServer::hold_replies() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void TestHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
    }
    changed_.notify_all();
}

TestHttpServer::Request TestHttpServer::wait_request() {
    std::unique_lock lock(mutex_);
    // Has no time limit: a test that calls this without a request on its way blocks.
    changed_.wait(lock, [&] { return !unclaimed_.empty(); });
    Request r = std::move(unclaimed_.front());
    unclaimed_.pop_front();
    return r;
}

std::size_t TestHttpServer::request_count() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void TestHttpServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // The wake byte is never read, so the pipe stays readable and stops this loop even if
        // `handle` saw it first.
        if (fds[1].revents) return;
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        handle(fd);
        ::close(fd);
    }
}

void TestHttpServer::handle(int fd) {
    std::string data;
    char buf[4096];
    std::size_t header_end = std::string::npos;
    std::size_t content_length = 0;
    Request request;
    for (;;) {
        // The request is complete once the headers, the 4-byte blank-line separator and the body
        // are in. With `header_end` at 50 and a body of 10 bytes, that takes 64 bytes.
        if (header_end != std::string::npos && data.size() >= header_end + 4 + content_length)
            break;
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (fds[1].revents) return;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        data.append(buf, static_cast<std::size_t>(n));
        // The headers are parsed once, when the separator first shows up; it may arrive split over
        // two reads, so the whole buffer is searched.
        if (header_end == std::string::npos && (header_end = data.find("\r\n\r\n")) != data.npos) {
            std::size_t line_end = data.find("\r\n");
            std::string line = data.substr(0, line_end);
            request.method = line.substr(0, line.find(' '));
            // "POST /user/refresh HTTP/1.1" loses its method here and its version on the next
            // line, leaving "/user/refresh".
            request.target = line.substr(line.find(' ') + 1);
            request.target = request.target.substr(0, request.target.find(' '));
            std::size_t pos = line_end + 2;
            while (pos < header_end) {
                std::size_t eol = data.find("\r\n", pos);
                std::string h = data.substr(pos, eol - pos);
                std::size_t colon = h.find(':');
                std::string value = h.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                request.headers[lower(h.substr(0, colon))] = value;
                pos = eol + 2;
            }
            // Without this header the length stays 0 and the request counts as complete after its
            // headers.
            if (auto it = request.headers.find("content-length"); it != request.headers.end())
                content_length = std::stoul(it->second);
        }
    }
    request.body = data.substr(header_end + 4, content_length);
    {
        std::unique_lock lock(mutex_);
        // Recording comes before the wait below, so a test can see a request whose reply is still
        // held.
        unclaimed_.push_back(std::move(request));
        ++received_;
        changed_.notify_all();
        // Waiting gives up the mutex, which lets `release`, `wait_request` and the destructor go
        // on meanwhile.
        changed_.wait(lock, [&] { return !holding_ || stopping_; });
        if (stopping_) return;
    }
    send_all(fd, "HTTP/1.1 " + reply_.status_line +
                     "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                     std::to_string(reply_.body.size()) + "\r\n\r\n" + reply_.body);
}

RefusingPort::RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    port_ = bind_loopback(fd_);
}

RefusingPort::~RefusingPort() {
    ::close(fd_);
}

std::string RefusingPort::base_url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace velmirano::testing
