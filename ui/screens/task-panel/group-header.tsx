import { useRef } from "react";
import type { Category } from "@/api/records/category-records";
import { ColorDot } from "@/foundation/widgets/color-dot";
import { IconButton } from "@/foundation/widgets/icon-button";
import { PlusIcon } from "@/foundation/widgets/icons";
import { InlineEditor } from "@/foundation/widgets/inline-editor";
import { resolveCategoryColor } from "@/planner/helpers/category-palette";
import { ColorPicker } from "./color-picker";
import { useTaskPanel } from "./panel-context";
import type { PanelGroup } from "./panel-sections";

/** A group's dot, name and counts; a category group's name and colour can be changed here. */
export function GroupHeader({
  group,
  section,
  category,
  canAdd,
}: {
  group: PanelGroup;
  section: "backlog" | "overdue";
  category: Category | undefined;
  canAdd: boolean;
}) {
  const panel = useTaskPanel();
  const editing = panel.categoryEditing;
  const color = resolveCategoryColor(group.categoryId, group.name, category?.color).accent;
  const scope = category ? `${section}:${category.id}` : null;
  const pickerKey = category ? `${section}:${category.id}` : null;
  const renaming = scope !== null && editing.editing?.scope === scope;
  const swatch = useRef<HTMLButtonElement>(null);

  return (
    <div className="group/header relative flex items-center gap-[0.45rem] px-[0.25rem] py-[0.2rem]">
      {category ? (
        <IconButton
          ref={swatch}
          tone="plain"
          label="Mudar cor da categoria"
          onClick={() => pickerKey && editing.toggle(pickerKey)}
          className="h-[1rem] w-[1rem] rounded-full hover:bg-white/10"
        >
          <ColorDot color={color} />
        </IconButton>
      ) : (
        <ColorDot color={color} />
      )}
      {category && (
        <ColorPicker
          open={editing.openFor === pickerKey}
          anchorRef={swatch}
          category={category}
          onPick={(picked) => {
            editing.close();
            editing.pickColor(category, picked);
          }}
          onClose={editing.close}
        />
      )}
      {renaming && category ? (
        <InlineEditor
          key={`${scope}:${editing.editing?.error ?? ""}`}
          initialValue={editing.editing?.draft ?? category.name}
          aria-label="Nome da categoria"
          onDraftChange={editing.setDraft}
          onCommit={(text) => void editing.commitRename(category, text)}
          onCancel={editing.cancelEdit}
          className="max-w-[160px] text-[0.8rem] font-semibold text-ink"
        />
      ) : category ? (
        <span
          title="Clique para renomear a categoria"
          onClick={() => scope && editing.startEdit(scope, category)}
          className="cursor-text truncate text-[0.8rem] font-semibold text-ink"
        >
          {group.name}
        </span>
      ) : (
        <span className="truncate text-[0.8rem] font-semibold text-ink">{group.name}</span>
      )}
      {renaming && editing.editing?.error ? (
        <span role="alert" className="text-[0.7rem] text-danger-soft">
          {editing.editing.error}
        </span>
      ) : (
        <span className="text-[0.7rem] text-muted-strong">
          {group.completed}/{group.entries.length}
        </span>
      )}
      {canAdd && (
        <IconButton
          label="Adicionar tarefa rápida"
          onClick={() => panel.quickAdd.openGroupRow(group.name)}
          className="ml-auto h-[1.3rem] w-[1.3rem] opacity-0 group-hover/header:opacity-100 focus-visible:opacity-100"
        >
          <PlusIcon size={12} />
        </IconButton>
      )}
    </div>
  );
}
