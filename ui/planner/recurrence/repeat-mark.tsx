import { RepeatIcon } from "@/foundation/widgets/icons";

/** The small mark of a repeating task; its rule in words is its name and its tooltip. */
export function RepeatMark({ text, size = 11 }: { text: string; size?: number }) {
  return (
    <span role="img" aria-label={text} title={text} className="inline-flex shrink-0 text-muted">
      <RepeatIcon size={size} />
    </span>
  );
}
