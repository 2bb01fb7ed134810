/*
 * Builds a new response around the constant reply, ignoring the requested path.
 */
#include "app/zandrel_scheme.hpp"

#include <string>

namespace velmirano::app {

shell::SchemeResponse zandrel_response(std::string_view) {
    return shell::SchemeResponse{200, "", std::string(kZandrelReply)};
}

}  // namespace velmirano::app
