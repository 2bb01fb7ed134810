#pragma once
// Method + path pattern → handler. Patterns are literal segments and {name} captures.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/request.hpp"
#include "http/response.hpp"

namespace velmirano::http {

using Handler = std::function<Response(Request&)>;

enum class Access { anyone, signed_in };

/// Answers the user id carried by a bearer token, or nothing for a missing, forged or expired one.
using TokenVerifier = std::function<std::optional<std::string>(std::string_view token)>;

class Router {
  public:
    explicit Router(TokenVerifier verifier) : verifier_(std::move(verifier)) {}

    void add(std::string_view method, std::string_view pattern, Access access, Handler handler,
             Work work = Work::quick);

    /// 404 for a path no route knows, 405 (with Allow) for a known path and another method, 401
    /// for a protected route without a valid token; otherwise the handler's answer. A known path
    /// sets the request's `route` to its pattern.
    Response dispatch(Request& request) const;

    /// True when some route, of any method, matches the path (for paths the API owns).
    bool knows_path(std::string_view path) const;

    /// The work of the route that would answer the request (quick for a path no route knows).
    Work work_of(const Request& request) const;

  private:
    struct Route {
        std::string method;
        std::string pattern;
        std::vector<std::string> segments;
        Access access;
        Handler handler;
        Work work;
    };
    static bool match(const Route& route, const std::vector<std::string_view>& segments,
                      Request* capture);
    /// The most specific route for the method and path; also collects the other methods.
    const Route* find(std::string_view method, const std::vector<std::string_view>& segments,
                      std::string* allowed) const;

    TokenVerifier verifier_;
    std::vector<Route> routes_;
};

}  // namespace velmirano::http
