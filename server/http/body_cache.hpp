#pragma once
// Rendered answers kept in memory, least recently used first out, within a byte budget. An entry
// holds the data version it was rendered at; a lookup for any other version misses.

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace velmirano::http {

class BodyCache {
  public:
    struct Entry {
        long long version = 0;
        std::shared_ptr<const std::string> plain;
        std::shared_ptr<const std::string> gzip;  // may be missing: compressed when first asked
    };

    explicit BodyCache(std::size_t max_bytes) : max_bytes_(max_bytes) {}

    /// The entry for `key` rendered at `version`. An entry of another version is dropped.
    std::optional<Entry> find(const std::string& key, long long version);
    /// Keeps the entry, unless one of a newer version is already there or it alone exceeds the
    /// budget; the least recently used entries go until the budget holds.
    void store(const std::string& key, Entry entry);

    std::size_t bytes() const;
    std::size_t entries() const;

  private:
    struct Node {
        std::string key;
        Entry entry;
        std::size_t bytes;
    };
    static std::size_t cost(const std::string& key, const Entry& entry);
    void erase(std::list<Node>::iterator it);

    const std::size_t max_bytes_;
    mutable std::mutex mutex_;
    std::list<Node> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Node>::iterator> index_;
    std::size_t bytes_ = 0;
};

}  // namespace velmirano::http
