/*
 * Turns a JSON body into a TaskChanges, keeping a field that was not sent apart from one sent as
 * null. Bad values are rejected on the body while reading goes on, so callers must check its
 * failure() before using the result.
 */
#include "routes/task_fields.hpp"

#include "routes/refusals.hpp"
#include "util/text.hpp"

namespace velmirano::routes {

domain::TaskChanges read_task_changes(http::JsonBody& in, bool creating) {
    domain::TaskChanges c;
    auto title = in.patch_name("title");
    // When creating, an absent title enters this branch as well and is rejected like a null or
    // blank one.
    if (title.present || creating) {
        if (!title.value || trim(*title.value).empty())
            in.reject("Informe o título da tarefa.", "INVALID_TITLE");
        else
            c.title = trim(*title.value);
    }
    auto group = in.patch_name("group");
    // A null group is stored as empty text, so it still counts as a change.
    if (group.present) c.group = group.value.value_or("");
    auto category_id = in.patch_text("categoryId");
    if (category_id.present) {
        // Null and empty text both give present without a value, which differs from leaving the
        // field out.
        c.category_id.present = true;
        if (category_id.value && !category_id.value->empty())
            c.category_id.value = category_id.value;
    }
    auto estimate = in.patch_integer("estimate");
    if (estimate.present) {
        if (estimate.value && !domain::is_estimate(*estimate.value))
            in.reject(kInvalidEstimate, "INVALID_ESTIMATE");
        // Null passes the check and is kept as a present estimate without a value. A rejected
        // number is copied too, which is harmless only because callers stop on failure().
        c.estimate = {true, estimate.value};
    }
    auto type = in.patch_text("type");
    if (type.present) {
        if (!type.value || !domain::is_task_type(*type.value))
            in.reject("O tipo da tarefa deve ser \"standard\" ou \"quick\".", "INVALID_TYPE");
        else
            c.type = *type.value;
    }
    auto comment = in.patch_text("comment");
    if (comment.present) c.comment = {true, comment.value};
    auto status = in.patch_text("status");
    if (status.present) {
        if (!status.value || !domain::is_task_status(*status.value))
            in.reject(kInvalidStatus, "INVALID_STATUS");
        else
            c.status = *status.value;
    }
    return c;
}

}  // namespace velmirano::routes
