/*
 * Keeps one category per user and lemma in a table: learn_categories writes the rows, and
 * learned_categories reads them back with the category's present name joined in, so a renamed
 * category shows its new name.
 */
#include "domain/learned_categories.hpp"

namespace velmirano::domain {

void learn_categories(storage::Session& s, const std::string& user_id,
                      const std::vector<std::string>& lemmas, const std::string& category_id,
                      const std::string& now) {
    // A lemma repeated in the list just rewrites its row, and an empty list writes nothing.
    for (const std::string& lemma : lemmas) {
        s.execute(
            "INSERT INTO learned_categories (user_id, lemma, category_id, updated_at) VALUES ($1, "
            "$2, $3, $4) ON CONFLICT (user_id, lemma) DO UPDATE SET category_id = "
            "excluded.category_id, updated_at = excluded.updated_at",
            {user_id, lemma, category_id, now});
    }
}

std::unordered_map<std::string, std::string> learned_categories(storage::Session& s,
                                                                const std::string& user_id) {
    std::unordered_map<std::string, std::string> out;
    // The inner join leaves out a lemma whose category row is gone.
    for (const auto& row :
         s.query("SELECT l.lemma, c.name FROM learned_categories l JOIN categories c ON c.id = "
                 "l.category_id WHERE l.user_id = $1",
                 {user_id})) {
        out.emplace(row.text(0), row.text(1));
    }
    return out;
}

}  // namespace velmirano::domain
