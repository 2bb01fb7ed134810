import { Icon, type IconProps } from "@/foundation/widgets/icons";

// The assistant's own icons, in the kit's line style; they load with the assistant's code.
export const SpeechBubbleIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M2.5 4.2c0-1 .8-1.7 1.7-1.7h7.6c1 0 1.7.8 1.7 1.7v4.9c0 1-.8 1.7-1.7 1.7H7l-3 2.7v-2.7h.2c-1 0-1.7-.8-1.7-1.7z" />
  </Icon>
);

export const EyeIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M1.5 8S4 3.5 8 3.5 14.5 8 14.5 8 12 12.5 8 12.5 1.5 8 1.5 8z" />
    <circle cx="8" cy="8" r="1.8" />
  </Icon>
);

export const SendIcon = ({ size }: IconProps) => (
  <Icon size={size}>
    <path d="M8 13V3.5M4 7.5l4-4 4 4" />
  </Icon>
);
