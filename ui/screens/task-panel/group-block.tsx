import { AddTaskRow } from "./add-task-row";
import { GroupHeader } from "./group-header";
import { useTaskPanel } from "./panel-context";
import type { PanelGroup } from "./panel-sections";
import { TaskRow } from "./task-row";

/** One category's tasks in a section; in the Backlog it takes tasks dropped from other groups. */
export function GroupBlock({
  group,
  section,
  today,
}: {
  group: PanelGroup;
  section: "backlog" | "overdue";
  today: Date;
}) {
  const panel = useTaskPanel();
  const category = group.categoryId
    ? panel.categories.find((candidate) => candidate.id === group.categoryId)
    : undefined;
  const addRowOpen = section === "backlog" && panel.quickAdd.entry.groupRow === group.name;
  const dropTarget = section === "backlog" && category !== undefined;
  const highlighted = dropTarget && panel.dropGroup === group.name;

  return (
    <section
      aria-label={`Grupo ${group.name}`}
      onDragOver={dropTarget ? (event) => panel.groupDragOver(group, event) : undefined}
      onDragLeave={dropTarget ? () => panel.groupDragLeave(group) : undefined}
      onDrop={dropTarget ? (event) => panel.dropOnGroup(group, event) : undefined}
      className="flex flex-col gap-[0.2rem]"
    >
      <GroupHeader
        group={group}
        section={section}
        category={category}
        canAdd={section === "backlog" && !addRowOpen}
      />
      <ul
        className={`m-0 flex list-none flex-col gap-[0.25rem] rounded-lg p-0 transition-colors ${highlighted ? "bg-primary/15" : ""}`}
      >
        {group.entries.map((entry) => (
          <TaskRow key={entry.task.id} entry={entry} today={today} />
        ))}
      </ul>
      {addRowOpen && <AddTaskRow bottom={false} />}
    </section>
  );
}
