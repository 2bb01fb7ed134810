import { useEffect, useId, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { CrossIcon } from "./cross-icon";
import { trapTab } from "./focusable";
import { useDialogFocus } from "./use-dialog-focus";

export type ModalSize = "sm" | "md" | "lg" | "xl";

const MAX_WIDTH: Record<ModalSize, string> = {
  sm: "max-w-[24rem]",
  md: "max-w-[28rem]",
  lg: "max-w-[42rem]",
  xl: "max-w-[56rem]",
};

export interface ModalDialogProps {
  isOpen: boolean;
  onClose: () => void;
  title?: string;
  size?: ModalSize;
  showCloseButton?: boolean;
  closeOnBackdropClick?: boolean;
  children?: ReactNode;
}

/** A dialog over the whole window; the owner decides when it is open, it only asks to close. */
export function ModalDialog({
  isOpen,
  onClose,
  title,
  size = "lg",
  showCloseButton = true,
  closeOnBackdropClick = true,
  children,
}: ModalDialogProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const titleId = useId();
  // A press that starts inside the dialog and ends on the backdrop (selecting text) is no click
  // on the backdrop.
  const pressedBackdrop = useRef(false);
  useDialogFocus(isOpen, dialog);

  useEffect(() => {
    if (!isOpen) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [isOpen, onClose]);

  if (!isOpen) return null;
  const hasHeader = Boolean(title) || showCloseButton;

  return createPortal(
    <div
      data-testid="modal-backdrop"
      className="fixed inset-0 z-[300] flex items-center justify-center bg-black/50 p-[1rem] backdrop-blur-[4px]"
      onMouseDown={(event) => {
        pressedBackdrop.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        const onBackdrop = event.target === event.currentTarget && pressedBackdrop.current;
        pressedBackdrop.current = false;
        if (onBackdrop && closeOnBackdropClick) onClose();
      }}
    >
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-labelledby={title ? titleId : undefined}
        tabIndex={-1}
        onKeyDown={(event) => {
          if (dialog.current) trapTab(event, dialog.current);
        }}
        className={`max-h-[85vh] w-full ${MAX_WIDTH[size]} overflow-y-auto rounded-2xl border border-line bg-surface p-[1.5rem] shadow-2xl outline-none`}
      >
        {hasHeader && (
          <div className="mb-[1.5rem] flex items-center justify-between gap-[1rem]">
            {title ? (
              <h2 id={titleId} className="m-0 text-[1.25rem] font-semibold text-white">
                {title}
              </h2>
            ) : (
              <span />
            )}
            {showCloseButton && (
              <button
                type="button"
                aria-label="Fechar"
                onClick={onClose}
                className="flex h-[2rem] w-[2rem] items-center justify-center rounded-lg text-muted transition-colors hover:bg-white/10 hover:text-white focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none"
              >
                <CrossIcon size={14} />
              </button>
            )}
          </div>
        )}
        {children}
      </div>
    </div>,
    document.body,
  );
}
