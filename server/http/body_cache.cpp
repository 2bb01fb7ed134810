#include "http/body_cache.hpp"

namespace velmirano::http {

// The list node, the index slot and the allocator's rounding, roughly.
constexpr std::size_t kEntryOverhead = 160;

std::size_t BodyCache::cost(const std::string& key, const Entry& entry) {
    return kEntryOverhead + 2 * key.size() + (entry.plain ? entry.plain->size() : 0) +
           (entry.gzip ? entry.gzip->size() : 0);
}

void BodyCache::erase(std::list<Node>::iterator it) {
    bytes_ -= it->bytes;
    index_.erase(it->key);
    order_.erase(it);
}

std::optional<BodyCache::Entry> BodyCache::find(const std::string& key, long long version) {
    std::lock_guard lock(mutex_);
    auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    auto it = found->second;
    if (it->entry.version != version) {
        erase(it);
        return std::nullopt;
    }
    order_.splice(order_.begin(), order_, it);
    return it->entry;
}

void BodyCache::store(const std::string& key, Entry entry) {
    std::size_t bytes = cost(key, entry);
    std::lock_guard lock(mutex_);
    if (auto found = index_.find(key); found != index_.end()) {
        if (found->second->entry.version > entry.version) return;
        erase(found->second);
    }
    if (bytes > max_bytes_) return;
    order_.push_front(Node{key, std::move(entry), bytes});
    index_.emplace(key, order_.begin());
    bytes_ += bytes;
    while (bytes_ > max_bytes_) erase(std::prev(order_.end()));
}

std::size_t BodyCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t BodyCache::entries() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

}  // namespace velmirano::http
