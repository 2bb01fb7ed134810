/** One blocked window as the wizard edits it. */
export interface PauseRow {
  /** Local key only; never sent. */
  key: number;
  name: string;
  start: string;
  end: string;
}
