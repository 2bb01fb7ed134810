import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./index.css";
import { loadWindow } from "./load-window";
import { registerEffects } from "./register-effects";

registerEffects();

const root = createRoot(document.getElementById("root")!);
void loadWindow(window.location.pathname).then((Window) =>
  root.render(
    <StrictMode>
      <Window />
    </StrictMode>,
  ),
);
