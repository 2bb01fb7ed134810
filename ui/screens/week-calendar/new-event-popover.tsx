import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { IconButton } from "@/foundation/widgets/icon-button";
import { PillButton } from "@/foundation/widgets/pill-button";
import { Spinner } from "@/foundation/widgets/spinner";
import type { NewEventForm, Selection } from "@/planner/operations/new-event-operations";
import { placeNewEvent, type Point } from "./menu-placement";
import { NewEventCategory } from "./new-event-category";
import { NewEventTimes } from "./new-event-times";

export interface NewEventPopoverProps {
  selection: Selection;
  point: Point;
  form: NewEventForm;
  onForm(change: Partial<NewEventForm>): void;
  creating: boolean;
  categoryNames: readonly string[];
  dotColor(name: string): string;
  onSelection(selection: Selection): void;
  onCreate(): void;
  onClose(): void;
}

/** "Novo evento": names what the selected range becomes, an event or a task pinned to it. */
export function NewEventPopover(props: NewEventPopoverProps) {
  const { form, creating } = props;
  const place = placeNewEvent(props.point, {
    width: window.innerWidth,
    height: window.innerHeight,
  });
  return (
    <>
      <div
        data-testid="new-event-backdrop"
        className="fixed inset-0 z-[300] bg-black/20 backdrop-blur-[2px]"
        onClick={props.onClose}
      />
      <div
        role="dialog"
        aria-label="Novo evento"
        className="fixed z-[310] flex w-[320px] flex-col gap-[0.75rem] overflow-y-auto rounded-xl border border-line bg-surface p-[1rem] text-ink shadow-2xl"
        style={{ left: place.left, top: place.top, maxHeight: place.maxHeight }}
      >
        <div className="flex items-center justify-between">
          <span className="text-[0.8rem] font-semibold tracking-wide text-muted [font-variant:small-caps]">
            Novo evento
          </span>
          <IconButton label="Fechar" onClick={props.onClose} className="h-[1.6rem] w-[1.6rem]">
            <CrossIcon size={11} />
          </IconButton>
        </div>
        <input
          autoFocus
          aria-label="Título"
          placeholder="Título"
          value={form.title}
          onChange={(event) => props.onForm({ title: event.target.value })}
          onKeyDown={(event) => {
            if (event.key === "Enter") event.preventDefault();
          }}
          className="w-full rounded-md border border-line bg-planner px-[0.6rem] py-[0.45rem] text-[0.95rem] text-ink outline-none focus:border-primary"
        />
        <NewEventTimes selection={props.selection} onChange={props.onSelection} />
        <NewEventCategory
          category={form.category}
          names={props.categoryNames}
          dotColor={props.dotColor}
          onCategory={(category) => props.onForm({ category })}
          pinAsTask={form.pinAsTask}
          onPinAsTask={(pinAsTask) => props.onForm({ pinAsTask })}
        />
        <div className="flex justify-end gap-[0.5rem] pt-[0.25rem]">
          <PillButton size="sm" tone="ghost" disabled={creating} onClick={props.onClose}>
            Cancelar
          </PillButton>
          <PillButton
            size="sm"
            tone="primary"
            disabled={!form.title.trim() || creating}
            onClick={props.onCreate}
          >
            {creating ? (
              <>
                <Spinner /> Criando
              </>
            ) : (
              "Criar"
            )}
          </PillButton>
        </div>
      </div>
    </>
  );
}
