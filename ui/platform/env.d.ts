interface ImportMetaEnv {
  /** Backend base URL, the same build setting the desktop host is compiled with. */
  readonly VITE_API_URL?: string;
}
