import { ChevronDownIcon } from "@/foundation/widgets/icons";

/** A section's title and count; pressing it collapses or expands the section. */
export function SectionHeader({
  title,
  count,
  collapsed,
  onToggle,
}: {
  title: string;
  count: number | null;
  collapsed: boolean;
  onToggle(): void;
}) {
  return (
    <button
      type="button"
      aria-expanded={!collapsed}
      onClick={onToggle}
      className="flex w-full cursor-pointer items-center gap-[0.4rem] rounded-md px-[0.25rem] py-[0.3rem] text-left text-[0.8rem] font-semibold tracking-wide text-muted uppercase hover:text-white"
    >
      <span className={`transition-transform ${collapsed ? "-rotate-90" : ""}`}>
        <ChevronDownIcon size={12} />
      </span>
      <span>{title}</span>
      {count !== null && <span className="text-muted-strong">{count}</span>}
    </button>
  );
}
