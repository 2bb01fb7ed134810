import type { ReactNode } from "react";

/** The small upper-case words over the digits ("restante", "próxima", …). */
export function CardLabel({ children }: { children: ReactNode }) {
  return (
    <span className="text-[0.65rem] font-semibold tracking-[0.14em] text-muted uppercase">
      {children}
    </span>
  );
}
