#pragma once

#include <stdexcept>

namespace velmirano::storage {

/// The disk under the database is full: the write was not committed. Reads still work, and
/// writes work again once space is freed.
class StorageFull : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace velmirano::storage
