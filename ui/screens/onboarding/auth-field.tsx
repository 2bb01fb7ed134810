export interface AuthFieldProps {
  label: string;
  type: "text" | "email" | "password";
  autoComplete: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
  required?: boolean;
}

/** One input of the sign-in card, named for assistive technology by `label`. */
export function AuthField({ label, onChange, ...input }: AuthFieldProps) {
  return (
    <input
      {...input}
      aria-label={label}
      onChange={(event) => onChange(event.target.value)}
      className="w-full rounded-lg border border-line bg-surface px-[0.9rem] py-[0.65rem] text-[0.95rem] text-white transition-colors outline-none placeholder:text-muted-strong hover:border-line-strong focus:border-primary focus:ring-2 focus:ring-primary/30"
    />
  );
}
