/*
 * Turns a change of group into lessons: both names are folded and compared, and only a real
 * difference stores the title's teaching lemmas under the task's category id.
 */
#include "app/category_lessons.hpp"

#include "assistant/category.hpp"
#include "assistant/text.hpp"
#include "domain/learned_categories.hpp"

namespace velmirano::app {

void learn_from_category_choice(storage::Session& s, const domain::Task& task,
                                const std::string& previous_group, Instant now) {
    if (!task.category_id || assistant::fold(task.group) == assistant::fold(previous_group)) {
        return;
    }
    domain::learn_categories(s, task.user_id, assistant::teaching_lemmas(task.title),
                             *task.category_id, format_instant(now));
}

}  // namespace velmirano::app
