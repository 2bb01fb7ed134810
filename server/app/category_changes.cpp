/*
 * Creates and edits categories while keeping names unique per user and the default flag on one
 * category at most. Each operation looks for a name clash inside its write and also catches the
 * store's UniqueViolation, so both ways of losing a name give the same error. The catch sits
 * outside write_for_user, where the failed write has already ended.
 */
#include "app/category_changes.hpp"

#include "app/user_write.hpp"
#include "util/etag.hpp"
#include "util/ids.hpp"

namespace velmirano::app {

using Answer = Result<domain::Category, CategoryError>;

Answer create_category(storage::Database& db, const std::string& user_id,
                       const CategoryFields& fields, Instant now) {
    std::string stamp = format_instant(now);
    domain::Category c{new_uuid(),
                       user_id,
                       fields.name.value_or(""),
                       fields.color.value,
                       fields.is_default.value_or(false),
                       stamp,
                       stamp};
    try {
        return write_for_user(db, user_id, [&](storage::Session& s) -> Answer {
            if (domain::find_category_by_name(s, user_id, c.name))
                return fail(CategoryError::name_taken);
            // The new id is passed as the one to spare, and the others lose the flag in the same
            // write that adds this category.
            if (c.is_default) domain::clear_other_defaults(s, user_id, c.id, stamp);
            domain::insert_category(s, c);
            return c;
        });
    } catch (const storage::UniqueViolation&) {
        // Another request made the name between the check and the write.
        return fail(CategoryError::name_taken);
    }
}

Answer change_category(storage::Database& db, const std::string& user_id, const std::string& id,
                       const CategoryFields& changes, Instant now, std::string_view if_match) {
    std::string stamp = format_instant(now);
    try {
        return write_for_user(db, user_id, [&](storage::Session& s) -> Answer {
            auto c = domain::find_category(s, user_id, id);
            if (!c) return fail(CategoryError::category_not_found);
            // The ETag is computed from the row just read inside this write, and a mismatch
            // returns before anything is changed.
            if (!if_match_allows(if_match, domain::category_etag(*c)))
                return fail(CategoryError::stale);
            // Kept before the name is overwritten, because save_category needs the old one to
            // carry a rename to the tasks.
            std::string old_name = c->name;
            if (changes.name) {
                auto holder = domain::find_category_by_name(s, user_id, *changes.name);
                // Finding the category itself is no clash, so sending its present name again is
                // accepted.
                if (holder && holder->id != c->id) return fail(CategoryError::name_taken);
                c->name = *changes.name;
            }
            if (changes.color.present) c->color = changes.color.value;
            // Turning the flag off touches no other category, so the user may be left without a
            // default.
            if (changes.is_default) {
                c->is_default = *changes.is_default;
                if (c->is_default) domain::clear_other_defaults(s, user_id, c->id, stamp);
            }
            c->updated_at = stamp;
            domain::save_category(s, *c, old_name);
            return std::move(*c);
        });
    } catch (const storage::UniqueViolation&) {
        return fail(CategoryError::name_taken);
    }
}

}  // namespace velmirano::app
