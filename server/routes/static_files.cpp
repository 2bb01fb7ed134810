/*
 * Answers GET and HEAD requests from a folder holding the web build. serve sorts the request path
 * into a UI screen, a hashed asset or a top-level file; file then checks the location, reads the
 * bytes and sets type and caching. An empty root_ turns all serving off.
 */
#include "routes/static_files.hpp"

#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

namespace velmirano::routes {
namespace {

// The screens the router of the UI knows; each is the same page.
constexpr std::array<std::string_view, 5> kPages = {"/", "/calendar", "/auth", "/task-window",
                                                    "/google-callback"};

const char* mime_type(const std::filesystem::path& file) {
    static const std::array<std::pair<std::string_view, const char*>, 12> types = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".txt", "text/plain; charset=utf-8"},
        {".map", "application/json"},
        {".webmanifest", "application/manifest+json"},
    }};
    // Only the last suffix counts, so "app.js.map" gives ".map" and application/json. Case
    // matters: ".PNG" gets the default type.
    auto ext = file.extension().string();
    for (const auto& [e, type] : types)
        if (ext == e) return type;
    return "application/octet-stream";
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) {
    std::error_code ec;
    // root_ has to be canonical because file compares it part by part with a canonical path. If
    // resolving fails, it ends up empty.
    if (!root.empty() && std::filesystem::is_directory(root, ec))
        root_ = std::filesystem::canonical(root, ec);
}

std::optional<http::Response> StaticFiles::file(const std::filesystem::path& relative,
                                                const char* cache) const {
    std::error_code ec;
    // Links are resolved too, so one that leads out of the root is refused below. Whole parts are
    // compared: with root /srv/web, the path /srv/web-old/a.js differs at "web-old".
    auto path = std::filesystem::weakly_canonical(root_ / relative, ec);
    // Whatever the request spelled, the file must lie inside the web build.
    auto [end, _] = std::mismatch(root_.begin(), root_.end(), path.begin(), path.end());
    if (ec || end != root_.end() || !std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    http::Response r;
    r.body = body.str();
    r.content_type = mime_type(path);
    r.headers.emplace_back("Cache-Control", cache);
    return r;
}

std::optional<http::Response> StaticFiles::serve(const http::Request& request) const {
    if (root_.empty() || (request.method != "GET" && request.method != "HEAD")) return std::nullopt;
    const std::string& path = request.path;
    for (auto page : kPages)
        if (path == page) return file("index.html", "no-cache");
    // An empty path must stop here, since substr(1) below would throw on it.
    if (path.find("..") != std::string::npos || path.size() < 2) return std::nullopt;
    // Built asset names carry a content hash, so they never change under the same name.
    if (path.starts_with("/assets/"))
        return file(path.substr(1), "public, max-age=31536000, immutable");
    // "/favicon.ico" passes, "/img/a.png" does not. The leading slash is dropped because joining
    // an absolute path would replace the root.
    if (path.find('/', 1) == std::string::npos) return file(path.substr(1), "no-cache");
    return std::nullopt;
}

}  // namespace velmirano::routes
