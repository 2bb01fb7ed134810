#include "http/request_log.hpp"

#include <unistd.h>

#include <boost/asio/post.hpp>
#include <cerrno>
#include <cstdio>
#include <string>

namespace velmirano::http::request_log {
namespace {

// Each I/O thread runs one loop, so the lines a loop's handlers add stay with its thread.
struct Pending {
    std::string text;
    bool write_queued = false;
};
thread_local Pending pending;

}  // namespace

void add(const boost::asio::any_io_executor& loop, std::string_view method, std::string_view path,
         unsigned status, double milliseconds) {
    char numbers[48];
    int n = std::snprintf(numbers, sizeof numbers, " %u %.1fms\n", status, milliseconds);
    pending.text.append(method).append(1, ' ').append(path).append(numbers, n);
    if (!pending.write_queued) {
        pending.write_queued = true;
        boost::asio::post(loop, [] { flush(); });
    }
}

void flush() {
    pending.write_queued = false;
    std::string_view left = pending.text;
    while (!left.empty()) {
        ssize_t written = ::write(STDERR_FILENO, left.data(), left.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;  // a log that cannot be written must not stop the answers
        left.remove_prefix(static_cast<std::size_t>(written));
    }
    pending.text.clear();
}

}  // namespace velmirano::http::request_log
