/*
 * Stores a user's categories in SQL, keeps the tasks that name them in step and renders them as
 * JSON. Names are compared through name_key, which is written beside the name on insert and save
 * and used again for lookups, so letter case and outer spaces do not matter. A task carries both a
 * category id and the group text, which is why inserting or renaming a category also updates
 * tasks. category_for_group joins these steps: it looks a name up and inserts a category when
 * there is none.
 */
#include "domain/categories.hpp"

#include <array>

#include "util/etag.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace velmirano::domain {
namespace {

// from_row reads these columns by position, so a change of order here has to be made there too.
constexpr const char* kColumns = "id, user_id, name, color, is_default, created_at, updated_at";

Category from_row(const storage::Row& r) {
    return Category{r.text(0), r.text(1), r.text(2), r.at(3), r.boolean(4), r.text(5), r.text(6)};
}

nlohmann::json nullable(const std::optional<std::string>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json();
}

}  // namespace

// The match is exact: "blue" passes, "Blue" does not.
bool is_palette_color(std::string_view color) {
    static constexpr std::array<std::string_view, 10> kPalette = {
        "blue", "green", "purple", "orange", "pink", "indigo", "teal", "red", "yellow", "cyan"};
    for (auto name : kPalette)
        if (name == color) return true;
    return false;
}

// Works on UTF-8 bytes and folds only ASCII capitals and the two-byte letters that start with
// 0xC3; other text stays as it is. "SAÚDE" holds Ú as C3 9A, which becomes C3 BA, so it gets the
// same key as "saúde". Accents are kept, so "Saude" remains a different name.
std::string name_key(std::string_view name) {
    std::string key = trim(name);
    for (std::size_t i = 0; i < key.size(); ++i) {
        auto c = static_cast<unsigned char>(key[i]);
        if (c >= 'A' && c <= 'Z') {
            key[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < key.size()) {
            // U+00C0–U+00DE (À…Þ but not ×) fold to U+00E0–U+00FE: á, ç, õ and the rest.
            auto next = static_cast<unsigned char>(key[i + 1]);
            // 0x97 is the second byte of ×; adding 32 would give 0xB7, which is ÷, and two
            // different names would share a key.
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                key[i + 1] = static_cast<char>(next + 32);
            ++i;
        }
    }
    return key;
}

// The timestamps are left out, so a save that changes only updated_at keeps the tag.
std::string category_etag(const Category& c) {
    return EtagBuilder().add(c.id).add(c.name).add(c.color).add(c.is_default ? 1 : 0).tag();
}

nlohmann::json category_json(const Category& c) {
    return {{"id", c.id},
            {"userId", c.user_id},
            {"name", c.name},
            {"color", nullable(c.color)},
            {"isDefault", c.is_default},
            {"createdAt", c.created_at},
            {"updatedAt", c.updated_at},
            {"etag", category_etag(c)}};
}

nlohmann::json category_ref_json(const CategoryRef& c) {
    return {{"id", c.id}, {"name", c.name}, {"color", nullable(c.color)}};
}

std::vector<Category> list_categories(storage::Session& s, const std::string& user_id) {
    std::vector<Category> out;
    // Positions need not be unique for a stable list, since id settles ties.
    for (const auto& row : s.query(std::string("SELECT ") + kColumns +
                                       " FROM categories WHERE user_id = $1 ORDER BY position, id",
                                   {user_id}))
        out.push_back(from_row(row));
    return out;
}

std::optional<Category> find_category(storage::Session& s, const std::string& user_id,
                                      const std::string& id) {
    auto row = s.query_one(
        std::string("SELECT ") + kColumns + " FROM categories WHERE user_id = $1 AND id = $2",
        {user_id, id});
    if (!row) return std::nullopt;
    return from_row(*row);
}

std::optional<Category> find_category_by_name(storage::Session& s, const std::string& user_id,
                                              std::string_view name) {
    auto row = s.query_one(
        std::string("SELECT ") + kColumns + " FROM categories WHERE user_id = $1 AND name_key = $2",
        {user_id, name_key(name)});
    if (!row) return std::nullopt;
    return from_row(*row);
}

namespace {

// Links the user's tasks whose group_key equals the category's key and that have no category yet.
// Their group text takes the category's spelling, so a task with "SAÚDE" joining "Saúde" then
// shows "Saúde".
void adopt_tasks_named(storage::Session& s, const Category& c) {
    s.execute(
        "UPDATE tasks SET category_id = $3, group_name = $4, updated_at = $5 "
        "WHERE user_id = $1 AND category_id IS NULL AND group_key = $2",
        {c.user_id, name_key(c.name), c.id, c.name, c.updated_at});
}

}  // namespace

// The position is the user's highest plus one: 1 for the first category, 5 when the highest is 4.
// Tasks are adopted after the insert, so the row they point to already exists.
void insert_category(storage::Session& s, const Category& c) {
    s.execute(
        "INSERT INTO categories (id, user_id, name, name_key, color, is_default, position, "
        "created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $6, "
        "(SELECT COALESCE(MAX(position), 0) + 1 FROM categories WHERE user_id = $2), $7, $8)",
        {c.id, c.user_id, c.name, name_key(c.name), c.color, c.is_default ? "1" : "0", c.created_at,
         c.updated_at});
    adopt_tasks_named(s, c);
}

void save_category(storage::Session& s, const Category& c, const std::string& old_name) {
    s.execute(
        "UPDATE categories SET name = $3, name_key = $4, color = $5, is_default = $6, "
        "updated_at = $7 WHERE user_id = $1 AND id = $2",
        {c.user_id, c.id, c.name, name_key(c.name), c.color, c.is_default ? "1" : "0",
         c.updated_at});
    // Compares the exact spelling rather than the key, so changing "casa" to "Casa" still reaches
    // the tasks. old_name must be the name stored before this save, or the tasks keep the former
    // text.
    if (c.name == old_name) return;
    s.execute(
        "UPDATE tasks SET group_name = $3, group_key = $4, updated_at = $5 "
        "WHERE user_id = $1 AND category_id = $2",
        {c.user_id, c.id, c.name, name_key(c.name), c.updated_at});
    adopt_tasks_named(s, c);
}

// Only rows that are the default now are touched, so the other categories keep their updated_at.
// The kept category is not made the default here; its own insert or save does that.
void clear_other_defaults(storage::Session& s, const std::string& user_id,
                          const std::string& keep_id, const std::string& now) {
    s.execute(
        "UPDATE categories SET is_default = 0, updated_at = $3 "
        "WHERE user_id = $1 AND id <> $2 AND is_default = 1",
        {user_id, keep_id, now});
}

bool delete_category(storage::Session& s, const std::string& user_id, const std::string& id) {
    return s.execute("DELETE FROM categories WHERE user_id = $1 AND id = $2", {user_id, id}) > 0;
}

// An existing category is returned with its stored spelling, whatever case the group came in. A
// new one has no colour, is not the default and, through insert_category, also adopts the user's
// other unlinked tasks of that name.
std::optional<Category> category_for_group(storage::Session& s, const std::string& user_id,
                                           std::string_view group, const std::string& now) {
    std::string name = trim(group);
    if (name.empty()) return std::nullopt;
    if (auto existing = find_category_by_name(s, user_id, name)) return existing;
    Category made{new_uuid(), user_id, name, std::nullopt, false, now, now};
    insert_category(s, made);
    return made;
}

}  // namespace velmirano::domain
