#pragma once
// The shell's update service as pages reach it: "shell.update.check" and
// "shell.update.downloadAndInstall", whose progress goes to the calling window as
// "shell.update.progress" events.

#include <memory>

#include "core/command_table.hpp"
#include "shell/shell.hpp"
#include "update/updater.hpp"

namespace velmirano::bridge {

/// The event that carries download progress ({"event": "Started", "contentLength"?},
/// {"event": "Progress", "chunkLength"}, {"event": "Finished"}).
inline constexpr const char* kUpdateProgressEvent = "shell.update.progress";

/// `shell` must outlive `table`.
void add_update_services(CommandTable& table, shell::Shell& shell,
                         std::shared_ptr<update::Updater> updater);

}  // namespace velmirano::bridge
