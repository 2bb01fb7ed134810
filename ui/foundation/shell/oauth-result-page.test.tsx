import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router";
import { OAuthResultPage } from "./oauth-result-page";

function renderAt(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/google-callback" element={<OAuthResultPage />} />
        <Route path="/calendar" element={<p>planner</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

describe("OAuthResultPage", () => {
  it("reports a finished sign-in without offering a button", () => {
    renderAt("/google-callback?login=success&google_connected=true");
    expect(screen.getByRole("heading", { name: "Login concluído!" })).toBeInTheDocument();
    expect(screen.getByText("Você já pode voltar para o app.")).toBeInTheDocument();
    expect(screen.queryByRole("button")).not.toBeInTheDocument();
  });

  it("explains a failure and leads back to the planner", async () => {
    renderAt("/google-callback?error=invalid_state");
    expect(screen.getByRole("heading", { name: "Erro na Conexão" })).toBeInTheDocument();
    expect(screen.getByText("Não foi possível conectar seu Google Calendar.")).toBeInTheDocument();
    expect(screen.getByText("Erro: Sessão expirada")).toBeInTheDocument();
    expect(screen.getByText("Você pode voltar para o app e tentar novamente.")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: "Voltar para o App" }));
    expect(screen.getByText("planner")).toBeInTheDocument();
  });

  it("leaves the error line out when no error is named", () => {
    renderAt("/google-callback");
    expect(screen.getByRole("heading", { name: "Erro na Conexão" })).toBeInTheDocument();
    expect(screen.queryByText(/^Erro:/)).not.toBeInTheDocument();
  });
});
