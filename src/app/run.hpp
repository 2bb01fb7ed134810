#pragma once

#include "app/app_context.hpp"

namespace velmirano {

/// Builds and runs the desktop application; returns the process exit status once the event loop
/// has ended.
int run(int argc, char** argv, const app::BuildSettings& build);

}  // namespace velmirano
