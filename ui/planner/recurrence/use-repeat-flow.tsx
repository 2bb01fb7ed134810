import { useState } from "react";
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
  const scope = useScopeQuestion();
  const [editing, setEditing] = useState<{ task: Task; form: RepeatForm } | null>(null);

  async function apply(task: Task, choice: RepeatChoice) {
    if (!task.seriesId) {
      await makeRepeating(deps, task, choice);
      return;
    }
    const current = seriesOf(series, task);
    const changes: SeriesChanges = {};
    if (!current || !sameRule(current.rule, choice.rule)) changes.rule = choice.rule;
    if (choice.time !== undefined && choice.time !== (current?.time ?? null)) {
      changes.time = choice.time;
    }
    if (Object.keys(changes).length === 0) return;
    const picked = await scope.ask({
      title: "Alterar repetição",
      // One occurrence has no rule of its own.
      scopes: changes.rule !== undefined ? ["following", "all"] : undefined,
    });
    if (picked) await changeSeries(deps, task, picked, changes);
  }

  const current = (task: Task) => {
    const found = seriesOf(series, task);
    return found ? { rule: found.rule, time: found.time, startDate: found.startDate } : null;
  };

  const close = () => setEditing(null);
  const dialog = (
    <>
      {scope.dialog}
      {editing && (
        <ModalDialog isOpen onClose={close} title="Repetir" size="sm">
          <RepeatEditor
            initial={editing.form}
            onCancel={close}
            onSave={(choice) => {
              close();
              void apply(editing.task, choice);
            }}
          />
        </ModalDialog>
      )}
    </>
  );

  return {
    /** The repetition a task has now, for the menu; null for a task of its own. */
    current,
    choosePreset: (task: Task, rule: string) => void apply(task, { rule }),
    openEditor(task: Task) {
      const found = current(task);
      const start = task.schedule ? new Date(task.schedule.startDate) : null;
      const time = found ? found.time : start ? localTimeText(start) : null;
      setEditing({ task, form: formFrom(found?.rule ?? null, dayOfTask(task, deps.now()), time) });
    },
    /** Asks which occurrences a change or deletion reaches. */
    askScope: scope.ask,
    dialog,
  };
}

export type RepeatFlow = ReturnType<typeof useRepeatFlow>;
