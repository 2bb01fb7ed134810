#include "app/user_versions.hpp"

#include <mutex>

#include "domain/users.hpp"

namespace velmirano::app {
namespace {

std::optional<long long> read_version(storage::Database& db, const std::string& user_id) {
    std::optional<long long> version;
    db.read_single([&](storage::Session& s) { version = domain::data_version(s, user_id); });
    return version;
}

}  // namespace

std::optional<long long> UserVersions::current(const std::string& user_id) {
    // The mark is taken before the version is read: a commit in between moves the mark, so the
    // version is never kept under a mark older than what it saw.
    auto mark = db_.change_mark();
    if (!mark) return read_version(db_, user_id);
    {
        std::shared_lock lock(mutex_);
        if (mark_ == *mark)
            if (auto it = versions_.find(user_id); it != versions_.end()) return it->second;
    }
    auto version = read_version(db_, user_id);
    if (!version) return version;
    std::unique_lock lock(mutex_);
    if (mark_ != *mark) {
        versions_.clear();
        mark_ = *mark;
    }
    if (versions_.size() >= capacity_) versions_.clear();
    versions_.insert_or_assign(user_id, *version);
    return version;
}

std::size_t UserVersions::size() const {
    std::shared_lock lock(mutex_);
    return versions_.size();
}

}  // namespace velmirano::app
