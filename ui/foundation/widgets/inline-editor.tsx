import { useLayoutEffect, useRef, useState, type InputHTMLAttributes, type Ref } from "react";

export interface InlineEditorProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  "value" | "onChange" | "defaultValue"
> {
  /** The text the line starts with. */
  initialValue: string;
  /** Called once, with the text as typed, when the line is left (Enter leaves it). */
  onCommit: (text: string) => void;
  /** Called instead of `onCommit` when Escape is pressed. */
  onCancel: () => void;
  /** Follows each keystroke, for owners that keep the text themselves. */
  onDraftChange?: (text: string) => void;
  ref?: Ref<HTMLInputElement>;
}

/**
 * A line of text edited in place. It takes the focus with the caret at the end; Enter commits by
 * leaving the line, Escape cancels, and leaving it any other way commits too.
 */
export function InlineEditor({
  initialValue,
  onCommit,
  onCancel,
  onDraftChange,
  onKeyDown,
  className = "",
  ref,
  ...rest
}: InlineEditorProps) {
  const [text, setText] = useState(initialValue);
  const input = useRef<HTMLInputElement | null>(null);
  const settled = useRef(false);

  useLayoutEffect(() => {
    const element = input.current;
    if (!element) return;
    element.focus({ preventScroll: true });
    element.setSelectionRange(element.value.length, element.value.length);
  }, []);

  return (
    <input
      {...rest}
      ref={(element) => {
        input.current = element;
        if (typeof ref === "function") ref(element);
        else if (ref) ref.current = element;
      }}
      value={text}
      onChange={(event) => {
        setText(event.target.value);
        onDraftChange?.(event.target.value);
      }}
      onKeyDown={(event) => {
        onKeyDown?.(event);
        if (event.defaultPrevented) return;
        if (event.key === "Enter" && !event.shiftKey) {
          event.preventDefault();
          event.currentTarget.blur();
        } else if (event.key === "Escape") {
          event.preventDefault();
          event.stopPropagation();
          settled.current = true;
          onCancel();
        }
      }}
      onBlur={() => {
        if (settled.current) return;
        settled.current = true;
        onCommit(text);
      }}
      className={`min-w-0 bg-transparent outline-none ${className}`}
    />
  );
}
