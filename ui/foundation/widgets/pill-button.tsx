import type { ButtonHTMLAttributes, ReactNode, Ref } from "react";

export type PillTone = "primary" | "light" | "neutral" | "ghost" | "danger";

export interface PillButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  tone?: PillTone;
  size?: "sm" | "md";
  children: ReactNode;
  ref?: Ref<HTMLButtonElement>;
}

const TONES: Record<PillTone, string> = {
  primary: "bg-primary-fill text-white hover:bg-primary-fill-hover",
  light: "bg-white text-planner hover:bg-bright",
  neutral: "bg-surface-raised text-ink hover:bg-surface-hover",
  ghost: "bg-transparent text-muted hover:bg-white/10 hover:text-white",
  danger: "bg-danger-fill text-white hover:bg-danger-fill-hover",
};

const SIZES = {
  sm: "h-[1.75rem] px-[0.75rem] text-[0.8rem]",
  md: "h-[2.25rem] px-[1rem] text-[0.9rem]",
} as const;

/** A rounded text button; `aria-pressed` highlights it as the current choice. */
export function PillButton({
  tone = "neutral",
  size = "md",
  className = "",
  type = "button",
  children,
  ref,
  ...rest
}: PillButtonProps) {
  return (
    <button
      {...rest}
      ref={ref}
      type={type}
      className={`inline-flex shrink-0 cursor-pointer items-center justify-center gap-[0.4rem] rounded-full font-medium whitespace-nowrap transition-colors focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none disabled:cursor-default disabled:opacity-50 aria-pressed:ring-1 aria-pressed:ring-primary ${SIZES[size]} ${TONES[tone]} ${className}`}
    >
      {children}
    </button>
  );
}
