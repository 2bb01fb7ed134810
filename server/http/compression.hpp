#pragma once
// gzip for answers: JSON compresses to a tenth or less, which matters for a remote server.

#include <string>
#include <string_view>

#include "http/request.hpp"

namespace velmirano::http {

/// Bodies shorter than this go as they are: compressing them saves less than it costs.
constexpr std::size_t kCompressFrom = 1024;
/// zlib's own default: most of the size saving at a fraction of level 9's time.
constexpr int kGzipLevel = 6;

/// The whole text as one gzip member. `level` is zlib's, 1 (fastest) to 9 (smallest).
std::string gzip(std::string_view text, int level);

/// True when Accept-Encoding lists gzip (or "*") without refusing it with q=0.
bool accepts_gzip(const Request& request);

}  // namespace velmirano::http
