import { createContext } from "react";

/** What a screen can ask of the error notices. */
export interface ToastContextValue {
  /** Shows `message` as an error notice for 4 s (at most three at once). */
  showError(message: string): void;
}

export const ToastContext = createContext<ToastContextValue | undefined>(undefined);
