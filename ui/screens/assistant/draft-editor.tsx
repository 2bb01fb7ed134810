import { useEffect, useState } from "react";
import type { TaskDraft } from "@/api/records/conversation-records";
import { useServices } from "@/foundation/services/use-services";
import { IconButton } from "@/foundation/widgets/icon-button";
import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { shownEstimate } from "./assistant-labels";
import { DraftActions } from "./draft-actions";
import { DraftCategoryPicker } from "./draft-category-picker";
import { DraftEstimatePicker } from "./draft-estimate-picker";
import { DraftTypeToggle } from "./draft-type-toggle";
import { loadTaskGroups } from "./task-groups";

export interface DraftEditorProps {
  /** Copied once: later changes to the message do not reach an editor already shown. */
  drafts: readonly TaskDraft[];
  onApprove(drafts: TaskDraft[], startingDate?: string): Promise<void>;
  onDiscard(): void;
  disabled: boolean;
  restrictToToday: boolean;
}

interface Card {
  key: number;
  draft: TaskDraft;
}

/** The assistant's proposal as editable cards, then the choice of what to do with them. */
export function DraftEditor({
  drafts,
  onApprove,
  onDiscard,
  disabled,
  restrictToToday,
}: DraftEditorProps) {
  const { tasks } = useServices();
  const [cards, setCards] = useState<Card[]>(() =>
    drafts.map((draft, key) => ({ key, draft: { ...draft } })),
  );
  const [names, setNames] = useState<string[]>([]);

  useEffect(() => {
    let current = true;
    loadTaskGroups(tasks).then(
      (loaded) => current && setNames(loaded),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [tasks]);

  const change = (key: number, fields: Partial<TaskDraft>) =>
    setCards((all) =>
      all.map((card) =>
        card.key === key ? { ...card, draft: { ...card.draft, ...fields } } : card,
      ),
    );

  if (cards.length === 0) {
    return (
      <p className="mt-[0.5rem] text-[0.8rem] text-muted italic">
        Todas as tarefas foram removidas.
      </p>
    );
  }
  return (
    <div className="mt-[0.5rem]">
      <ul aria-label="Tarefas propostas" className="m-0 flex list-none flex-col gap-[0.4rem] p-0">
        {cards.map(({ key, draft }) => (
          <li
            key={key}
            aria-label={draft.title}
            className="rounded-lg border border-line bg-surface px-[0.6rem] py-[0.45rem]"
          >
            <div className="flex items-center gap-[0.4rem]">
              <input
                aria-label="Título da tarefa"
                value={draft.title}
                onChange={(event) => change(key, { title: event.target.value })}
                className="min-w-0 flex-1 rounded bg-transparent px-[0.2rem] text-[0.85rem] text-ink outline-none focus:bg-planner"
              />
              <IconButton
                label="Remover"
                onClick={() => setCards((all) => all.filter((card) => card.key !== key))}
                className="h-[1.5rem] w-[1.5rem]"
              >
                <CrossIcon size={12} />
              </IconButton>
            </div>
            <div className="mt-[0.35rem] flex flex-wrap items-center gap-[0.35rem]">
              <DraftCategoryPicker
                value={draft.group}
                names={names}
                onChange={(group) => change(key, { group })}
              />
              <DraftTypeToggle value={draft.type} onChange={(type) => change(key, { type })} />
              <DraftEstimatePicker
                minutes={shownEstimate(draft)}
                onChange={(estimate) => change(key, { estimate })}
              />
            </div>
          </li>
        ))}
      </ul>
      <DraftActions
        onApprove={(startingDate) =>
          onApprove(
            cards.map((card) => card.draft),
            startingDate,
          )
        }
        onDiscard={onDiscard}
        disabled={disabled}
        hasDrafts={cards.length > 0}
        restrictToToday={restrictToToday}
      />
    </div>
  );
}
