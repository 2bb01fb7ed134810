import { App } from "./app";
import { AppProviders } from "./app-providers";

/** Every path but the focus window's: the planner, the wizard and the Google result page. */
export function MainWindow() {
  return (
    <AppProviders>
      <App />
    </AppProviders>
  );
}
