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
    struct Route;

  public:
    /// A request matched against the table: the route that answers it, or why none does. It is
    /// carried from choosing where the work runs to answering, so a request is matched once.
    class Match {
      public:
        /// Some route, of any method, has the path (a path the API owns).
        bool knows_path() const { return known_path_; }
        /// Where the answer's work runs (quick when no route answers).
        Work work() const;

      private:
        friend class Router;
        const Route* route_ = nullptr;
        std::string allowed_;  // the path's other methods
        bool known_path_ = false;
    };

    explicit Router(TokenVerifier verifier) : verifier_(std::move(verifier)) {}

    void add(std::string_view method, std::string_view pattern, Access access, Handler handler,
             Work work = Work::stores);

    /// Finds the most specific route for the request's method and path. A known path sets the
    /// request's `route` to its pattern; a matched route sets its `params`.
    Match match(Request& request) const;

    /// 404 for a path no route knows, 405 (with Allow) for a known path and another method, 401
    /// for a protected route without a valid token; otherwise the handler's answer.
    Response dispatch(Request& request, const Match& found) const;
    /// Matches and answers in one step.
    Response dispatch(Request& request) const { return dispatch(request, match(request)); }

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

    TokenVerifier verifier_;
    std::vector<Route> routes_;
};

}  // namespace velmirano::http
