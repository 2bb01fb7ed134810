#pragma once
// What the main window shows when the app has no server to talk to: what went wrong and what
// the person can do, in their language.

#include <string>

#include "local_server/local_server.hpp"

namespace velmirano::local_server {

struct FailureText {
    std::string title;
    std::string message;
    std::string detail;  ///< shown as is (a path, the server's last line); may be empty
};

FailureText failure_text(const StartFailure& failure);

/// A complete page (HTML) showing `failure_text(failure)`.
std::string failure_page(const StartFailure& failure);

}  // namespace velmirano::local_server
