/**
 * What the desktop host injects into every page before the UI's scripts run. `invoke` settles with
 * the command's JSON result or rejects with its error text; `dispatch` is installed by the UI and
 * called by the host for every event of the bus.
 */
export interface HostBridge {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  dispatch?: (name: string, payload: unknown) => void;
}

declare global {
  interface Window {
    __VELMIRANO__?: HostBridge;
  }
}
