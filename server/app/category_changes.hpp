#pragma once
// Making and changing categories, whose names are unique per user.

#include <optional>
#include <string>
#include <string_view>

#include "app/result.hpp"
#include "domain/categories.hpp"
#include "domain/tasks.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

enum class CategoryError {
    category_not_found,  // the category is not the user's
    name_taken,          // another category of the user has the name
    stale,               // the category changed since the caller read it (If-Match)
};

/// Validated fields; when creating, the name is required.
struct CategoryFields {
    std::optional<std::string> name;
    domain::Change<std::string> color;
    std::optional<bool> is_default;
    bool empty() const { return !name && !color.present && !is_default; }
};

/// Makes a category; making it the default makes the others not.
Result<domain::Category, CategoryError> create_category(storage::Database& db,
                                                        const std::string& user_id,
                                                        const CategoryFields& fields, Instant now);

/// Changes name, colour or default flag. A new name goes to the category's tasks too; making one
/// category the default makes the others not. With an `if_match` (an If-Match header's value),
/// only when the category's ETag is still one it lists.
Result<domain::Category, CategoryError> change_category(storage::Database& db,
                                                        const std::string& user_id,
                                                        const std::string& id,
                                                        const CategoryFields& changes, Instant now,
                                                        std::string_view if_match = {});

}  // namespace velmirano::app
