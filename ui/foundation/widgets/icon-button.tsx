import type { ButtonHTMLAttributes, ReactNode, Ref } from "react";

export interface IconButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "title"> {
  /** Hover text and accessible name at once, so people and screen readers find the same words. */
  label: string;
  children: ReactNode;
  ref?: Ref<HTMLButtonElement>;
  /** "ghost" (default): grey until hovered; "plain": only the caller's classes. */
  tone?: "ghost" | "plain";
}

const TONES = {
  ghost:
    "rounded-md text-muted transition-colors hover:bg-white/10 hover:text-white disabled:opacity-40",
  plain: "",
} as const;

/** A button that shows only an icon. */
export function IconButton({
  label,
  children,
  tone = "ghost",
  className = "",
  type = "button",
  ref,
  ...rest
}: IconButtonProps) {
  return (
    <button
      {...rest}
      ref={ref}
      type={type}
      title={label}
      aria-label={label}
      className={`inline-flex shrink-0 cursor-pointer items-center justify-center focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none ${TONES[tone]} ${className}`}
    >
      {children}
    </button>
  );
}
