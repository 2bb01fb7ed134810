import { useId, useState, type ReactNode } from "react";
import { formProblem, ruleOf, type RepeatForm } from "./repeat-form";
import type { Frequency, Weekday } from "./rule-parts";
import { describeRule, MONTHS } from "./rule-text";

const UNITS: Array<[Frequency, string, string]> = [
  ["DAILY", "dia", "dias"],
  ["WEEKLY", "semana", "semanas"],
  ["MONTHLY", "mês", "meses"],
  ["YEARLY", "ano", "anos"],
];

const DAYS: Array<[Weekday, string, string]> = [
  ["MO", "S", "segunda-feira"],
  ["TU", "T", "terça-feira"],
  ["WE", "Q", "quarta-feira"],
  ["TH", "Q", "quinta-feira"],
  ["FR", "S", "sexta-feira"],
  ["SA", "S", "sábado"],
  ["SU", "D", "domingo"],
];

const ORDINALS: Array<[number, string]> = [
  [1, "primeira"],
  [2, "segunda"],
  [3, "terceira"],
  [4, "quarta"],
  [-1, "última"],
];

const field =
  "rounded-md border border-line bg-planner px-[0.4rem] py-[0.25rem] text-[0.85rem] text-ink focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none";
const button =
  "cursor-pointer rounded-lg px-[0.9rem] py-[0.45rem] text-[0.85rem] focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none disabled:cursor-default disabled:opacity-50";

function Choice(props: {
  name: string;
  checked: boolean;
  onCheck(): void;
  label: string;
  children?: ReactNode;
}) {
  return (
    <div className="flex flex-wrap items-center gap-[0.4rem]">
      <label className="flex cursor-pointer items-center gap-[0.4rem]">
        <input type="radio" name={props.name} checked={props.checked} onChange={props.onCheck} />
        {props.label}
      </label>
      {props.children}
    </div>
  );
}

export interface RepeatEditorProps {
  initial: RepeatForm;
  onSave(choice: { rule: string; time: string | null }): void;
  onCancel(): void;
}

/** The custom repetition: interval, days, the day of the month, the time and the end. */
export function RepeatEditor({ initial, onSave, onCancel }: RepeatEditorProps) {
  const [form, setForm] = useState(initial);
  const names = useId();
  const set = (changes: Partial<RepeatForm>) => setForm((current) => ({ ...current, ...changes }));
  const problem = formProblem(form);
  const rule = ruleOf(form);
  // An emptied field stays empty while the person types; the rule reads it as 1.
  const number = (text: string) => {
    const value = Number.parseInt(text, 10);
    return Number.isNaN(value) ? 0 : value;
  };
  const toggleDay = (day: Weekday) =>
    set({
      weekdays: form.weekdays.includes(day)
        ? form.weekdays.filter((item) => item !== day)
        : DAYS.map(([code]) => code).filter((code) => code === day || form.weekdays.includes(code)),
    });

  return (
    <form
      className="flex flex-col gap-[1rem] text-[0.85rem] text-ink"
      onSubmit={(event) => {
        event.preventDefault();
        if (!problem) onSave({ rule, time: form.time === "" ? null : form.time });
      }}
    >
      <div className="flex items-center gap-[0.4rem]">
        <span>A cada</span>
        <input
          type="number"
          min={1}
          max={99}
          aria-label="Intervalo"
          value={form.interval || ""}
          onChange={(event) => set({ interval: number(event.target.value) })}
          className={`${field} w-[4rem]`}
        />
        <select
          aria-label="Frequência"
          value={form.freq}
          onChange={(event) => set({ freq: event.target.value as Frequency })}
          className={field}
        >
          {UNITS.map(([freq, one, many]) => (
            <option key={freq} value={freq}>
              {form.interval <= 1 ? one : many}
            </option>
          ))}
        </select>
      </div>

      {form.freq === "WEEKLY" && (
        <div role="group" aria-label="Dias da semana" className="flex gap-[0.3rem]">
          {DAYS.map(([code, letter, name]) => (
            <button
              key={code}
              type="button"
              aria-label={name}
              title={name}
              aria-pressed={form.weekdays.includes(code)}
              onClick={() => toggleDay(code)}
              className={`h-[2rem] w-[2rem] cursor-pointer rounded-full text-[0.8rem] focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none ${
                form.weekdays.includes(code) ? "bg-primary text-white" : "bg-white/5 text-muted"
              }`}
            >
              {letter}
            </button>
          ))}
        </div>
      )}

      {form.freq === "MONTHLY" && (
        <fieldset className="m-0 flex flex-col gap-[0.4rem] border-0 p-0">
          <legend className="mb-[0.3rem] text-muted">No mês</legend>
          <Choice
            name={`${names}-month`}
            label="No dia"
            checked={form.monthly === "day"}
            onCheck={() => set({ monthly: "day" })}
          >
            <input
              type="number"
              min={1}
              max={31}
              aria-label="Dia do mês"
              value={form.monthDay || ""}
              onChange={(event) => set({ monthly: "day", monthDay: number(event.target.value) })}
              className={`${field} w-[4rem]`}
            />
          </Choice>
          <Choice
            name={`${names}-month`}
            label="Na"
            checked={form.monthly === "weekday"}
            onCheck={() => set({ monthly: "weekday" })}
          >
            <select
              aria-label="Semana do mês"
              value={form.ordinal}
              onChange={(event) => set({ monthly: "weekday", ordinal: Number(event.target.value) })}
              className={field}
            >
              {ORDINALS.map(([value, label]) => (
                <option key={value} value={value}>
                  {label}
                </option>
              ))}
            </select>
            <select
              aria-label="Dia da semana"
              value={form.weekday}
              onChange={(event) =>
                set({ monthly: "weekday", weekday: event.target.value as Weekday })
              }
              className={field}
            >
              {DAYS.map(([code, , name]) => (
                <option key={code} value={code}>
                  {name}
                </option>
              ))}
            </select>
          </Choice>
          <Choice
            name={`${names}-month`}
            label="No último dia do mês"
            checked={form.monthly === "last-day"}
            onCheck={() => set({ monthly: "last-day" })}
          />
        </fieldset>
      )}

      {form.freq === "YEARLY" && (
        <div className="flex items-center gap-[0.4rem]">
          <span>Em</span>
          <input
            type="number"
            min={1}
            max={31}
            aria-label="Dia"
            value={form.monthDay || ""}
            onChange={(event) => set({ monthDay: number(event.target.value) })}
            className={`${field} w-[4rem]`}
          />
          <select
            aria-label="Mês"
            value={form.month}
            onChange={(event) => set({ month: Number(event.target.value) })}
            className={field}
          >
            {MONTHS.map((name, index) => (
              <option key={name} value={index + 1}>
                {name}
              </option>
            ))}
          </select>
        </div>
      )}

      <label className="flex items-center gap-[0.4rem]">
        Horário
        <input
          type="time"
          aria-label="Horário"
          value={form.time}
          onChange={(event) => set({ time: event.target.value })}
          className={field}
        />
        <span className="text-muted">(opcional)</span>
      </label>

      <fieldset className="m-0 flex flex-col gap-[0.4rem] border-0 p-0">
        <legend className="mb-[0.3rem] text-muted">Termina</legend>
        <Choice
          name={`${names}-end`}
          label="Nunca"
          checked={form.end === "never"}
          onCheck={() => set({ end: "never" })}
        />
        <Choice
          name={`${names}-end`}
          label="Em uma data"
          checked={form.end === "until"}
          onCheck={() => set({ end: "until" })}
        >
          <input
            type="date"
            aria-label="Data do fim"
            value={form.until}
            onChange={(event) => set({ end: "until", until: event.target.value })}
            className={field}
          />
        </Choice>
        <Choice
          name={`${names}-end`}
          label="Após"
          checked={form.end === "count"}
          onCheck={() => set({ end: "count" })}
        >
          <input
            type="number"
            min={1}
            max={999}
            aria-label="Número de vezes"
            value={form.count || ""}
            onChange={(event) => set({ end: "count", count: number(event.target.value) })}
            className={`${field} w-[4.5rem]`}
          />
          <span>vezes</span>
        </Choice>
      </fieldset>

      <p aria-live="polite" className="m-0 rounded-lg bg-white/5 px-[0.7rem] py-[0.5rem]">
        {problem ?? describeRule(rule, { time: form.time || null })}
      </p>

      <div className="flex justify-end gap-[0.5rem]">
        <button
          type="button"
          onClick={onCancel}
          className={`${button} text-muted hover:text-white`}
        >
          Cancelar
        </button>
        <button
          type="submit"
          disabled={problem !== null}
          className={`${button} bg-primary text-white hover:bg-primary/80`}
        >
          Salvar
        </button>
      </div>
    </form>
  );
}
