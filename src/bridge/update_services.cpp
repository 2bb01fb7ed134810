/*
 * Lets pages check for an update and install it through a shared updater. The check answers with
 * the update's details, or null when there is none; the install emits progress events while it
 * runs and answers after the updater returns. Both handlers hold the updater, so it lives at least
 * as long as they do.
 */
#include "bridge/update_services.hpp"

#include <optional>
#include <string>

namespace velmirano::bridge {
namespace {

using nlohmann::json;

/// The window that asked; every window when the page did not say.
std::optional<std::string> caller(const json& args) {
    // A label that is not a string counts as missing rather than as an error.
    if (auto it = args.find("label"); it != args.end() && it->is_string())
        return it->get<std::string>();
    return std::nullopt;
}

}  // namespace

void add_update_services(CommandTable& table, shell::Shell& shell,
                         std::shared_ptr<update::Updater> updater) {
    table.add("shell.update.check", [updater](const json&) -> Expected<json> {
        auto found = updater->check();
        if (!found) return fail(found.error());
        // There are two layers: a failed check was handled above, and an empty inner value means
        // no update.
        if (!*found) return json(nullptr);
        const update::AvailableUpdate& u = **found;
        return json{{"version", u.version},
                    {"currentVersion", u.current_version},
                    {"notes", u.notes},
                    {"date", u.pub_date}};
    });
    table.add("shell.update.downloadAndInstall",
              [&shell, updater](const json& args) -> Expected<json> {
                  const auto target = caller(args);
                  // A failed emit is dropped, so a lost progress event does not stop the download.
                  auto report = [&shell, &target](const json& payload) {
                      (void)shell.emit(target, kUpdateProgressEvent, payload.dump());
                  };
                  update::DownloadObserver observer{
                      [&report](std::optional<std::uint64_t> length) {
                          // An unknown length leaves contentLength out instead of sending zero.
                          json payload{{"event", "Started"}};
                          if (length) payload["contentLength"] = *length;
                          report(payload);
                      },
                      [&report](std::size_t chunk) {
                          report(json{{"event", "Progress"}, {"chunkLength", chunk}});
                      }};
                  auto done = updater->download_and_install(observer, [&report] {
                      report({{"event", "Finished"}});
                  });
                  if (!done) return fail(done.error());
                  return json(nullptr);
              });
}

}  // namespace velmirano::bridge
