import { useMemo, useState } from "react";
import type { Series, SeriesChanges } from "@/api/records/series-records";
import type { Task } from "@/api/records/task-records";
import { lazyComponent } from "@/foundation/shell/lazy-component";
import { ModalDialog } from "@/foundation/widgets/modal-dialog";
import type { OperationDeps } from "../operations/operation-deps";
import {
  changeSeries,
  localTimeText,
  makeRepeating,
  type RepeatChoice,
} from "../operations/series-operations";
import { formFrom, type RepeatForm } from "./repeat-form";
import { sameRule } from "./rule-parts";
import { seriesOf } from "./series-of";
import { useScopeQuestion } from "./use-scope-question";

// The editor is opened seldom; its code stays out of the planner's first load.
const RepeatEditor = lazyComponent(async () => (await import("./repeat-editor")).RepeatEditor);

/** The local date of a task: its slot's day, its occurrence's day, or today. */
export function dayOfTask(task: Task, now: Date): Date {
  if (task.schedule) return new Date(task.schedule.startDate);
  const match = task.occurrenceDate ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(task.occurrenceDate) : null;
  return match ? new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3])) : now;
}

/**
 * "Repetir" from any menu: a task of its own becomes a series; a change to an occurrence's rule
 * or time asks which occurrences it reaches. The owner renders `dialog`.
 */
export function useRepeatFlow(deps: OperationDeps, series: readonly Series[]) {
  const { ask, dialog: scopeDialog } = useScopeQuestion();
  const [editing, setEditing] = useState<{ task: Task; form: RepeatForm } | null>(null);

  // Stable while the planner's series and dependencies are: the grid's handlers are built on it.
  const actions = useMemo(() => {
    const current = (task: Task) => {
      const found = seriesOf(series, task);
      return found ? { rule: found.rule, time: found.time, startDate: found.startDate } : null;
    };

    async function apply(task: Task, choice: RepeatChoice) {
      if (!task.seriesId) {
        await makeRepeating(deps, task, choice);
        return;
      }
      const found = seriesOf(series, task);
      const changes: SeriesChanges = {};
      if (!found || !sameRule(found.rule, choice.rule)) changes.rule = choice.rule;
      if (choice.time !== undefined && choice.time !== (found?.time ?? null)) {
        changes.time = choice.time;
      }
      if (Object.keys(changes).length === 0) return;
      const picked = await ask({
        title: "Alterar repetição",
        // One occurrence has no rule of its own.
        scopes: changes.rule !== undefined ? ["following", "all"] : undefined,
      });
      if (picked) await changeSeries(deps, task, picked, changes);
    }

    return {
      /** The repetition a task has now, for the menu; null for a task of its own. */
      current,
      apply,
      choosePreset: (task: Task, rule: string) => void apply(task, { rule }),
      openEditor(task: Task) {
        const found = current(task);
        const start = task.schedule ? new Date(task.schedule.startDate) : null;
        const time = found ? found.time : start ? localTimeText(start) : null;
        const day = dayOfTask(task, deps.now());
        setEditing({ task, form: formFrom(found?.rule ?? null, day, time) });
      },
      /** Asks which occurrences a change or deletion reaches. */
      askScope: ask,
    };
  }, [deps, series, ask]);

  const close = () => setEditing(null);
  const dialog = (
    <>
      {scopeDialog}
      {editing && (
        <ModalDialog isOpen onClose={close} title="Repetir" size="sm">
          <RepeatEditor
            initial={editing.form}
            onCancel={close}
            onSave={(choice) => {
              close();
              void actions.apply(editing.task, choice);
            }}
          />
        </ModalDialog>
      )}
    </>
  );

  return { actions, dialog };
}

export type RepeatActions = ReturnType<typeof useRepeatFlow>["actions"];
