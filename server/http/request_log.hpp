#pragma once
// The request log: a line per answer on standard error. The lines of one I/O thread wait until
// its event loop has run the handlers that were ready with them, then leave in one write: under
// load a write carries a batch of answers, and a quiet server's line still goes out at once.

#include <boost/asio/any_io_executor.hpp>
#include <string_view>

namespace velmirano::http::request_log {

/// Adds the line of one answer. `loop` is the event loop the calling thread runs, where the
/// write is queued.
void add(const boost::asio::any_io_executor& loop, std::string_view method, std::string_view path,
         unsigned status, double milliseconds);

/// Writes the lines the calling thread still holds; for a thread whose loop has ended.
void flush();

}  // namespace velmirano::http::request_log
