#pragma once
// Categories: the coloured groups of a user's tasks. A task names its category by `group`; names
// are unique per user whatever their letter case, and at most one category is the default.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/database.hpp"

namespace velmirano::domain {

struct Category {
    std::string id;
    std::string user_id;
    std::string name;
    std::optional<std::string> color;
    bool is_default = false;
    std::string created_at;
    std::string updated_at;
};

/// The short form of a category that tasks and slots carry.
struct CategoryRef {
    std::string id;
    std::string name;
    std::optional<std::string> color;
};

/// True for the ten colour names of the palette.
bool is_palette_color(std::string_view color);
/// The key under which names are unique: trimmed, letters of Portuguese text lower-cased.
std::string name_key(std::string_view name);

/// The category's ETag: it changes whenever any of the category's own fields does.
std::string category_etag(const Category& c);
nlohmann::json category_json(const Category& c);
nlohmann::json category_ref_json(const CategoryRef& c);

std::vector<Category> list_categories(storage::Session& s, const std::string& user_id);
std::optional<Category> find_category(storage::Session& s, const std::string& user_id,
                                      const std::string& id);
std::optional<Category> find_category_by_name(storage::Session& s, const std::string& user_id,
                                              std::string_view name);

/// Stores a new category (after the user's others) and links the user's tasks that already
/// name it but have no category. Throws storage::UniqueViolation for a name the user has.
void insert_category(storage::Session& s, const Category& c);
/// Stores name, colour and default flag. A new name is also given to the category's tasks, and
/// tasks that already name it without a category join it.
void save_category(storage::Session& s, const Category& c, const std::string& old_name);
/// Makes no other category of the user the default.
void clear_other_defaults(storage::Session& s, const std::string& user_id,
                          const std::string& keep_id, const std::string& now);
/// Its tasks keep their group text and lose the link; false when the user has no such category.
bool delete_category(storage::Session& s, const std::string& user_id, const std::string& id);

/// The category a task with this group belongs to: none for an empty group, else the user's
/// category of that name, made when the user has none.
std::optional<Category> category_for_group(storage::Session& s, const std::string& user_id,
                                           std::string_view group, const std::string& now);

}  // namespace velmirano::domain
