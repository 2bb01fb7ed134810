#include "http/compression.hpp"

#include <zlib.h>

#include <stdexcept>

#include "util/text.hpp"

namespace velmirano::http {

std::string gzip(std::string_view text, int level) {
    z_stream z{};
    // 15 window bits, +16 for the gzip wrapper; memory level 8 is zlib's default.
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2 failed");
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
    return out;
}

bool accepts_gzip(const Request& request) {
    std::string_view header;
    auto it = request.headers.find("accept-encoding");
    if (it == request.headers.end()) return false;
    header = it->second;
    while (!header.empty()) {
        auto comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
        auto semicolon = item.find(';');
        std::string coding = ascii_lower(trim(item.substr(0, semicolon)));
        if (coding != "gzip" && coding != "*") continue;
        if (semicolon == std::string_view::npos) return true;
        // "q=0", "q=0.0", "q=0.000" refuse; any other weight accepts.
        std::string params(trim(item.substr(semicolon + 1)));
        std::string q = ascii_lower(params);
        if (!q.starts_with("q=")) return true;
        return q.find_first_not_of("0.", 2) != std::string::npos;
    }
    return false;
}

}  // namespace velmirano::http
