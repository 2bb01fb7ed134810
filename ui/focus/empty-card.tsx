import { CardLabel } from "./card-label";
import { DIGITS_CLASS } from "./time-digits";

/** What the window shows before any task has been started in it. */
export function EmptyCard() {
  return (
    <div className="flex flex-col items-center p-[1rem] text-center">
      <CardLabel>sem tarefa ativa</CardLabel>
      <span className={`${DIGITS_CLASS} text-white/80`}>--:--</span>
    </div>
  );
}
