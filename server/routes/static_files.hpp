#pragma once
// Serves the web build of the UI, so the browser has a home for "/google-callback" and the app
// can run in an ordinary browser.

#include <filesystem>
#include <optional>

#include "http/request.hpp"
#include "http/response.hpp"

namespace velmirano::routes {

class StaticFiles {
  public:
    /// An empty or missing folder serves nothing.
    explicit StaticFiles(std::filesystem::path root);

    /// The page or file for a GET, or nothing when the path is not the web build's.
    std::optional<http::Response> serve(const http::Request& request) const;

  private:
    std::optional<http::Response> file(const std::filesystem::path& relative,
                                       const char* cache_control) const;
    std::filesystem::path root_;
};

}  // namespace velmirano::routes
