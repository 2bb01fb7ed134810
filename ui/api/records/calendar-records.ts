// The Google Calendar replies are handed on as received; these describe what the UI reads.

export interface ConnectionStatus {
  isConnected: boolean;
}

export interface GoogleConnectStart {
  /** Google's consent page for linking the calendar. */
  authUrl: string;
}

export interface GoogleEvent {
  id: string;
  title: string;
  startDate: string;
  endDate: string;
}

export interface GoogleCalendarEntry {
  id: string;
  name: string;
  description?: string;
  /** Marks the account's main calendar. */
  primary?: boolean;
  isSelected: boolean;
}

/** The `code` of a 403 on the Google events when Google's authorisation has lapsed. */
export const GOOGLE_REAUTH_REQUIRED = "GOOGLE_REAUTH_REQUIRED";
