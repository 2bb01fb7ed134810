import { MenuHeading, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import { repeatPresets } from "./repeat-presets";
import { sameRule } from "./rule-parts";
import { describeRule } from "./rule-text";

export interface RepeatItemsProps {
  /** The day the task falls on: the presets repeat on it. */
  day: Date;
  /** The rule the task repeats by now, if it does. */
  current: { rule: string; time: string | null; startDate: string } | null;
  onPreset(rule: string): void;
  onCustom(): void;
}

/** The entries of "Repetir": the presets, the one in force checked, and the custom editor. */
export function RepeatItems({ day, current, onPreset, onCustom }: RepeatItemsProps) {
  return (
    <>
      <MenuHeading>Repetir</MenuHeading>
      {current && (
        <p className="m-0 px-[0.75rem] pb-[0.3rem] text-[0.78rem] text-muted">
          {describeRule(current.rule, current)}
        </p>
      )}
      {repeatPresets(day).map((preset) => (
        <MenuItem
          key={preset.label}
          checked={current !== null && sameRule(current.rule, preset.rule)}
          onClick={() => onPreset(preset.rule)}
        >
          {preset.label}
        </MenuItem>
      ))}
      <MenuSeparator />
      <MenuItem onClick={onCustom}>Personalizar…</MenuItem>
    </>
  );
}
