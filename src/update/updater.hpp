#pragma once
// The update service behind "shell.update.*": asks the channel for a newer version, downloads
// its package, verifies it against the trusted key and only then installs it.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.hpp"
#include "update/http_get.hpp"
#include "update/manifest.hpp"

namespace velmirano::update {

struct Channel {
    std::vector<std::string> endpoints;  ///< manifest URLs, tried in order
    std::string public_key;              ///< minisign public key, Base64 of the key file
};

class Updater {
  public:
    /// `install_path` is the program file an update replaces.
    Updater(Channel channel, std::string current_version, std::filesystem::path install_path,
            std::string platform = current_platform());

    /// Nothing when the channel has no newer version, and also when the build configured no
    /// manifest URL or no key: such a build has no channel to ask.
    Expected<std::optional<AvailableUpdate>> check();

    /// Downloads the update found by the last `check` (checking again when there was none),
    /// verifies it and replaces the program file. `finished` runs when the download is complete.
    Expected<void> download_and_install(const DownloadObserver& observer,
                                        const std::function<void()>& finished);

  private:
    bool configured() const;
    std::string user_agent() const;

    Channel channel_;
    std::string current_version_;
    std::filesystem::path install_path_;
    std::string platform_;
    std::mutex mutex_;
    std::optional<AvailableUpdate> pending_;
};

}  // namespace velmirano::update
