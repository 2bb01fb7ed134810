/*
 * Reads, writes and serialises a user's tasks. Reads share one SELECT that joins the category and
 * the current slot and leaves out occurrences marked skipped or removed; `from_row` turns each row
 * into a `Task`. An edit usually runs from `find_task` through `apply_task_changes`, which changes
 * only the object in memory, to `save_task`, which stores it. Replies are built either as a JSON
 * tree by `task_json` or, for whole lists, directly as text by `tasks_json_text`, and the two must
 * offer the same fields.
 */
#include "domain/tasks.hpp"

#include "domain/users.hpp"
#include "util/etag.hpp"
#include "util/text.hpp"

namespace velmirano::domain {
namespace {

// Both joins are LEFT so that tasks without a category or slot still appear. The test for
// cancelled slots belongs in the join: in the WHERE clause it would drop every task that has no
// current slot. As a task has at most one current slot, it yields one row. The text ends inside
// the WHERE clause, so callers append further conditions or an ORDER BY.
constexpr const char* kSelect =
    "SELECT t.id AS id, t.user_id AS user_id, t.title AS title, t.group_name AS group_name, "
    "t.category_id AS category_id, t.type AS type, t.estimate AS estimate, t.status AS status, "
    "t.comment AS comment, t.conclusion_date AS conclusion_date, t.created_at AS created_at, "
    "t.updated_at AS updated_at, c.name AS category_name, c.color AS category_color, "
    "s.id AS slot_id, s.start_date AS slot_start, s.end_date AS slot_end, "
    "s.created_at AS slot_created_at, s.updated_at AS slot_updated_at, "
    "t.series_id AS series_id, t.occurrence_date AS occurrence_date "
    "FROM tasks t LEFT JOIN categories c ON c.id = t.category_id "
    "LEFT JOIN schedules s ON s.task_id = t.id AND s.is_canceled = 0 "
    "WHERE t.user_id = $1 AND t.occurrence_state IS NULL";

// Reads by the aliases given in `kSelect`, so the column order is free but the names must match.
Task from_row(const storage::Row& r) {
    Task t;
    t.id = r.text("id");
    t.user_id = r.text("user_id");
    t.title = r.text("title");
    t.group = r.text("group_name");
    t.category_id = r.at("category_id");
    t.type = r.text("type");
    if (!r.is_null("estimate")) t.estimate = r.integer("estimate");
    t.status = r.text("status");
    t.comment = r.at("comment");
    t.conclusion_date = r.at("conclusion_date");
    t.created_at = r.text("created_at");
    t.updated_at = r.text("updated_at");
    t.series_id = r.at("series_id");
    t.occurrence_date = r.at("occurrence_date");
    // For a task without a category the joined columns are NULL, so they are read only when there
    // is an id.
    if (t.category_id)
        t.category = CategoryRef{*t.category_id, r.text("category_name"), r.at("category_color")};
    // A NULL slot id means the join found no current slot, and `schedule` stays empty.
    if (!r.is_null("slot_id"))
        t.schedule = TaskSlot{r.text("slot_id"), r.text("slot_start"), r.text("slot_end"),
                              r.text("slot_created_at"), r.text("slot_updated_at")};
    return t;
}

nlohmann::json nullable(const std::optional<std::string>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json();
}

std::optional<std::string> estimate_text(const Task& t) {
    if (!t.estimate) return std::nullopt;
    return std::to_string(*t.estimate);
}

void set_status(Task& t, const std::string& status, const std::string& now) {
    if (status == "Completed") {
        // Completing again keeps the moment it was first completed.
        if (t.status != "Completed" || !t.conclusion_date) t.conclusion_date = now;
    } else {
        // Reopening forgets the moment of completion: a task completed on Monday, reopened and
        // completed again on Friday carries Friday's date.
        t.conclusion_date.reset();
    }
    // Assigned last, because the test above needs the old status to tell a first completion from a
    // repeated one.
    t.status = status;
}

// A JSON writer for the task list; the same fields as task_json.
class JsonText {
  public:
    // Keeps a reference, so the string must outlive the writer. Callers may append to the same
    // string between calls, as `tasks_json_text` does.
    explicit JsonText(std::string& out) : out_(out) {}

    // Writes the comma that separates this key from the one before it. The key itself is not
    // escaped, so it must be a plain literal.
    void key(std::string_view k) {
        out_ += first_ ? "\"" : ",\"";
        out_ += k;
        out_ += "\":";
        first_ = false;
    }
    void text(std::string_view s) {
        out_ += '"';
        // Copies runs of plain characters whole; only quotes, backslashes and control characters
        // are written escaped.
        std::size_t plain = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Without the cast, bytes of 0x80 and above could be negative as `char`, fall below
            // 0x20 and be escaped as control characters. As unsigned values they pass, and UTF-8
            // text is copied unchanged.
            auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            // For the text a"b the loop stops at index 1, copies a, writes the escaped quote and
            // sets `plain` to 2; the append after the loop then copies b.
            out_.append(s, plain, i - plain);
            escape(c);
            plain = i + 1;
        }
        // When the last character was escaped, `plain` equals the size, which is still a valid
        // position and appends nothing.
        out_.append(s, plain);
        out_ += '"';
    }
    void nullable_text(const std::optional<std::string>& s) {
        if (s)
            text(*s);
        else
            out_ += "null";
    }
    void field(std::string_view k, std::string_view v) {
        key(k);
        text(v);
    }
    void nullable_field(std::string_view k, const std::optional<std::string>& v) {
        key(k);
        nullable_text(v);
    }
    // Writes the value as it stands, without quotes or escaping: for numbers, true, false and null
    // only.
    void raw(std::string_view k, std::string_view literal) {
        key(k);
        out_ += literal;
    }
    void open() {
        out_ += '{';
        first_ = true;
    }
    // One flag is enough for nested objects: an object that has just closed is itself a member of
    // the outer one, so the next key there needs a comma. The next task in a list starts afresh
    // through `open`.
    void close() {
        out_ += '}';
        first_ = false;
    }

  private:
    void escape(unsigned char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                out_ += "\\u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 0xF];
        }
    }

    std::string& out_;
    bool first_ = true;
};

// Must carry the same fields and null rules as `task_json`; a field added to one belongs in the
// other. The order of keys may differ, since `nlohmann::json` sorts its keys by default.
void write_task(JsonText& w, const Task& t, bool with_schedule) {
    w.open();
    w.field("id", t.id);
    w.field("userId", t.user_id);
    w.field("title", t.title);
    w.field("group", t.group);
    w.nullable_field("categoryId", t.category_id);
    w.field("type", t.type);
    w.raw("estimate", t.estimate ? std::to_string(*t.estimate) : "null");
    w.field("status", t.status);
    w.nullable_field("comment", t.comment);
    w.nullable_field("conclusionDate", t.conclusion_date);
    w.raw("completed", t.status == "Completed" ? "true" : "false");
    w.field("createdAt", t.created_at);
    w.field("updatedAt", t.updated_at);
    w.field("etag", task_etag(t));
    w.nullable_field("seriesId", t.series_id);
    w.nullable_field("occurrenceDate", t.occurrence_date);
    if (t.category) {
        w.key("category");
        w.open();
        w.field("id", t.category->id);
        w.field("name", t.category->name);
        w.nullable_field("color", t.category->color);
        w.close();
    }
    if (with_schedule) {
        if (t.schedule) {
            w.key("schedule");
            w.open();
            w.field("id", t.schedule->id);
            w.field("startDate", t.schedule->start_date);
            w.field("endDate", t.schedule->end_date);
            // The slot shows the task's category, so moving the task to another category moves its
            // slot along.
            w.nullable_field("categoryId", t.category_id);
            w.field("createdAt", t.schedule->created_at);
            w.field("updatedAt", t.schedule->updated_at);
            w.close();
        } else {
            w.raw("schedule", "null");
        }
    }
    w.close();
}

}  // namespace

bool is_task_status(std::string_view status) {
    return status == "ToDo" || status == "InProgress" || status == "Completed";
}

bool is_task_type(std::string_view type) {
    return type == "standard" || type == "quick";
}

// From one minute to a full day: 1 and 1440 pass, 0 and 1441 do not.
bool is_estimate(long long minutes) {
    return minutes >= 1 && minutes <= 24 * 60;
}

// Covers neither `updated_at` nor the slot, so saving a task unchanged or moving its slot keeps
// the tag. The word put before a free group's name keeps it from matching a category id with the
// same text. Adding a field or changing the order alters the tag of every task, and tags that
// clients still hold stop matching.
std::string task_etag(const Task& t) {
    // The task's own content: a category's new name reaches its tasks' `group` but is no edit of
    // them, so a filed task is tagged by its category's id instead.
    return EtagBuilder()
        .add(t.id)
        .add(t.title)
        .add(t.category_id ? *t.category_id : "group " + t.group)
        .add(t.type)
        .add(estimate_text(t))
        .add(t.status)
        .add(t.comment)
        .add(t.conclusion_date)
        .tag();
}

nlohmann::json task_json(const Task& t, bool with_schedule) {
    nlohmann::json j = {{"id", t.id},
                        {"userId", t.user_id},
                        {"title", t.title},
                        {"group", t.group},
                        {"categoryId", nullable(t.category_id)},
                        {"type", t.type},
                        {"estimate", t.estimate ? nlohmann::json(*t.estimate) : nlohmann::json()},
                        {"status", t.status},
                        {"comment", nullable(t.comment)},
                        {"conclusionDate", nullable(t.conclusion_date)},
                        {"completed", t.status == "Completed"},
                        {"createdAt", t.created_at},
                        {"updatedAt", t.updated_at},
                        {"etag", task_etag(t)},
                        {"seriesId", nullable(t.series_id)},
                        {"occurrenceDate", nullable(t.occurrence_date)}};
    if (t.category) j["category"] = category_ref_json(*t.category);
    // A reply without the key means slots were not asked for; null means the task has no current
    // slot.
    if (with_schedule) {
        if (t.schedule)
            j["schedule"] = {{"id", t.schedule->id},
                             {"startDate", t.schedule->start_date},
                             {"endDate", t.schedule->end_date},
                             {"categoryId", nullable(t.category_id)},
                             {"createdAt", t.schedule->created_at},
                             {"updatedAt", t.schedule->updated_at}};
        else
            j["schedule"] = nullptr;
    }
    return j;
}

std::string tasks_json_text(const std::vector<Task>& tasks, bool with_schedule) {
    std::string out;
    // An estimate of the final size that saves repeated growth: 3 tasks reserve 64 + 3 * 640 =
    // 1984 bytes. Longer output still fits, as the string grows when needed.
    out.reserve(64 + tasks.size() * 640);
    JsonText w(out);
    out += '[';
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // The writer handles only commas between keys, so those between array elements are written
        // here.
        if (i > 0) out += ',';
        write_task(w, tasks[i], with_schedule);
    }
    out += ']';
    return out;
}

// A shorter reply for a status change: it has no comment, type, category object or slot.
nlohmann::json task_status_json(const Task& t) {
    nlohmann::json j = {{"id", t.id},
                        {"title", t.title},
                        {"group", t.group},
                        {"categoryId", nullable(t.category_id)},
                        {"status", t.status},
                        {"conclusionDate", nullable(t.conclusion_date)},
                        {"completed", t.status == "Completed"},
                        {"createdAt", t.created_at},
                        {"updatedAt", t.updated_at},
                        {"etag", task_etag(t)}};
    // The reply's estimate is a number when present, never null.
    if (t.estimate) j["estimate"] = *t.estimate;
    return j;
}

void lock_user_planner(storage::Session& s, const std::string& user_id) {
    // A refused batch rolls the new number back with everything else.
    bump_data_version(s, user_id);
}

std::vector<Task> list_tasks(storage::Session& s, const std::string& user_id, TaskQuery q) {
    // Built once, on the first call. The id settles the order of tasks that share a position, so
    // the list comes out the same each time.
    static const std::string all = std::string(kSelect) + " ORDER BY t.position, t.id";
    static const std::string pending =
        std::string(kSelect) + " AND t.status <> 'Completed' ORDER BY t.position, t.id";
    std::vector<Task> out;
    for (const auto& row : s.query(q.pending_only ? pending : all, {user_id}))
        out.push_back(from_row(row));
    // The query joins the slots either way; they are dropped here when the caller did not ask for
    // them.
    if (!q.with_schedules)
        for (auto& t : out) t.schedule.reset();
    return out;
}

// The user's id is part of the condition, so another user's task gives nullopt just as an unknown
// id does.
std::optional<Task> find_task(storage::Session& s, const std::string& user_id,
                              const std::string& id) {
    auto row = s.query_one(std::string(kSelect) + " AND t.id = $2", {user_id, id});
    if (!row) return std::nullopt;
    return from_row(*row);
}

// Writes no series or day: occurrences are inserted by `make_occurrence` in series.cpp. The
// position is one above the highest in use, not the number of tasks, so deletions in the middle
// cause no duplicates.
void insert_task(storage::Session& s, const Task& t) {
    s.execute(
        "INSERT INTO tasks (id, user_id, title, group_name, group_key, category_id, type, "
        "estimate, status, comment, conclusion_date, position, created_at, updated_at) VALUES "
        "($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
        "(SELECT COALESCE(MAX(position), 0) + 1 FROM tasks WHERE user_id = $2), $12, $13)",
        {t.id, t.user_id, t.title, t.group, name_key(t.group), t.category_id, t.type,
         estimate_text(t), t.status, t.comment, t.conclusion_date, t.created_at, t.updated_at});
}

// `group_key` is derived anew from the group at each save, so the two stay in step. Position,
// creation time and the tie to a series are not written, and changes to them in `t` are not
// stored.
void save_task(storage::Session& s, const Task& t) {
    s.execute(
        "UPDATE tasks SET title = $3, group_name = $4, group_key = $5, category_id = $6, "
        "type = $7, estimate = $8, status = $9, comment = $10, conclusion_date = $11, "
        "updated_at = $12 WHERE user_id = $1 AND id = $2",
        {t.user_id, t.id, t.title, t.group, name_key(t.group), t.category_id, t.type,
         estimate_text(t), t.status, t.comment, t.conclusion_date, t.updated_at});
}

// An occurrence of a series is only marked as removed: its row must stay to hold the day, or the
// series could make it again. Its slots are deleted by hand, since no cascade runs. Other tasks
// are deleted outright by the second statement. An occurrence already skipped or removed matches
// neither statement and gives false.
bool delete_task(storage::Session& s, const std::string& user_id, const std::string& id) {
    if (s.execute("UPDATE tasks SET occurrence_state = 'removed' WHERE user_id = $1 AND id = $2 "
                  "AND series_id IS NOT NULL AND occurrence_state IS NULL",
                  {user_id, id}) > 0) {
        s.execute("DELETE FROM schedules WHERE task_id = $1", {id});
        return true;
    }
    return s.execute(
               "DELETE FROM tasks WHERE user_id = $1 AND id = $2 AND occurrence_state IS "
               "NULL",
               {user_id, id}) > 0;
}

bool apply_task_changes(storage::Session& s, Task& t, const TaskChanges& c,
                        const std::string& now) {
    // A category id wins over a group name sent along with it, and a group name wins over an
    // explicit null category. An unknown id returns false before any field has changed, so `t` is
    // still as it was read.
    if (c.category_id.present && c.category_id.value) {
        auto category = find_category(s, t.user_id, *c.category_id.value);
        if (!category) return false;
        t.category_id = category->id;
        t.group = category->name;
        t.category = CategoryRef{category->id, category->name, category->color};
    } else if (c.group) {
        auto category = category_for_group(s, t.user_id, *c.group, now);
        // Without a matching category the trimmed name is kept as a free group and the old
        // category is dropped.
        t.group = category ? category->name : trim(*c.group);
        t.category_id = category ? std::optional(category->id) : std::nullopt;
        t.category = category
                         ? std::optional(CategoryRef{category->id, category->name, category->color})
                         : std::nullopt;
    } else if (c.category_id.present) {
        // A null category without a group name unfiles the task, and the group goes too, as it
        // held the category's name.
        t.category_id.reset();
        t.category.reset();
        t.group.clear();
    }
    if (c.title) t.title = *c.title;
    if (c.type) t.type = *c.type;
    // `present` tells a field that was sent from one left out: sent as null it clears the
    // estimate, left out it keeps the old one. The comment works the same way.
    if (c.estimate.present) t.estimate = c.estimate.value;
    if (c.comment.present) t.comment = c.comment.value;
    if (c.status) set_status(t, *c.status, now);
    // Set even when no field was given; the caller stores the result with `save_task`.
    t.updated_at = now;
    return true;
}

}  // namespace velmirano::domain
