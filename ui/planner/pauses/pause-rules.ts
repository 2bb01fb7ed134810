/** The name a blocked window gets when none was typed. */
export const DEFAULT_PAUSE_NAME = "Pausa";

/**
 * The name a blocked window is saved under: the text as given, or "Pausa" when it is blank (the
 * server refuses a routine without a name, so a blank one would fail the whole save).
 */
export function savedPauseName(typed: string): string {
  return typed.trim() === "" ? DEFAULT_PAUSE_NAME : typed;
}

/** The times of a pause row added by "+ Adicionar pausa". */
export const NEW_PAUSE_START = "14:00";
export const NEW_PAUSE_END = "14:30";
