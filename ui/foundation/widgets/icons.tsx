import type { ReactNode } from "react";

/** Line icons drawn in the text colour, 16 units square. */
export function Icon({ size = 16, children }: { size?: number; children: ReactNode }) {
  return (
    <svg
      viewBox="0 0 16 16"
      width={size}
      height={size}
      fill="none"
      stroke="currentColor"
      strokeWidth="1.6"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}

export type IconProps = { size?: number };

export const ChevronDownIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M4 6l4 4 4-4" />
  </Icon>
);
export const ChevronLeftIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M10 3.5L5.5 8l4.5 4.5" />
  </Icon>
);
export const ChevronRightIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M6 3.5L10.5 8 6 12.5" />
  </Icon>
);
export const PlusIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M8 3v10M3 8h10" />
  </Icon>
);
export const PlayIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M5 3.2v9.6L12.6 8z" fill="currentColor" />
  </Icon>
);
export const CheckIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M3.5 8.5l3 3 6-7" />
  </Icon>
);
export const CalendarIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <rect x="2.5" y="3.5" width="11" height="10" rx="1.5" />
    <path d="M2.5 6.5h11M5.5 2v3M10.5 2v3" />
  </Icon>
);
export const ClockIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <circle cx="8" cy="8" r="5.5" />
    <path d="M8 5v3.2l2 1.3" />
  </Icon>
);
export const DotsVerticalIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <circle cx="8" cy="3.5" r="0.6" fill="currentColor" />
    <circle cx="8" cy="8" r="0.6" fill="currentColor" />
    <circle cx="8" cy="12.5" r="0.6" fill="currentColor" />
  </Icon>
);
export const PencilIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M10.5 3l2.5 2.5L6 12.5H3.5V10z" />
  </Icon>
);
export const SwapIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M3 5.5h9.5L10 3M13 10.5H3.5L6 13" />
  </Icon>
);
export const CommentIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M3 3.5h10v7H7l-3 2.5v-2.5H3z" />
  </Icon>
);
export const ListIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M5.5 4h8M5.5 8h8M5.5 12h8M2.5 4h.01M2.5 8h.01M2.5 12h.01" />
  </Icon>
);
export const GridIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <rect x="2.5" y="2.5" width="11" height="11" rx="1.5" />
    <path d="M2.5 6.5h11M6.5 6.5v7M10 6.5v7" />
  </Icon>
);
export const TrashIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M3 4.5h10M6.5 4.5V3h3v1.5M4.5 4.5l.6 8.5h5.8l.6-8.5" />
  </Icon>
);
export const PanelLeftIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <rect x="2.5" y="2.5" width="11" height="11" rx="1.5" />
    <path d="M6.5 2.5v11" />
  </Icon>
);
/** Two arrows chasing each other: a task that repeats. */
export const RepeatIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M3 7V6a2 2 0 0 1 2-2h7.5M10.5 2l2 2-2 2M13 9v1a2 2 0 0 1-2 2H3.5M5.5 14l-2-2 2-2" />
  </Icon>
);
