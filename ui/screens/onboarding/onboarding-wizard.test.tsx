import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { ApiError } from "@/api/client/api-error";
import type { OnboardingCompletion, OnboardingResult } from "@/api/records/routine-records";
import {
  authValue,
  profile,
  renderInSession,
  userValue,
} from "@/foundation/testing/session-providers";
import { OnboardingWizard, type WizardStep } from "./onboarding-wizard";
import { START_DELAY_MS } from "./welcome-step";

const reply: OnboardingResult = {
  startTime: "08:00",
  endTime: "22:00",
  onboardingCompletedAt: "2026-03-02T10:00:00.000Z",
};

function renderWizard(options: {
  step?: WizardStep;
  signedIn?: boolean;
  complete?: (completion: OnboardingCompletion) => Promise<OnboardingResult>;
}) {
  const signedIn = options.signedIn ?? options.step !== "welcome";
  const auth = authValue(
    signedIn ? { user: { id: profile().id, name: "Ana", email: "a@b.co" } } : {},
  );
  const user = userValue({ user: signedIn ? profile() : null });
  const completeOnboarding = vi.fn(options.complete ?? (async () => reply));
  const onComplete = vi.fn();
  renderInSession(
    <OnboardingWizard
      open
      onComplete={onComplete}
      initialStep={options.step}
      completeOnboarding={completeOnboarding}
    />,
    { auth, user },
  );
  return {
    events: userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) }),
    auth,
    user,
    completeOnboarding,
    onComplete,
  };
}

const heading = (name: string) => screen.getByRole("heading", { name });
const button = (name: string) => screen.getByRole("button", { name });
const passGreeting = () => act(() => vi.advanceTimersByTime(START_DELAY_MS));

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
});
afterEach(() => {
  vi.useRealTimers();
});

describe("OnboardingWizard navigation", () => {
  it("greets, lets Começar be pressed only after 1100 ms, and leads a stranger to sign in", () => {
    // A clock that moves only when told, so the 1099th millisecond is exact; clicks are
    // dispatched directly, since nothing else runs the clock here.
    vi.useRealTimers();
    vi.useFakeTimers();
    renderWizard({ step: "welcome" });
    expect(heading("Bem-vindo(a) ao Velmirano")).toBeInTheDocument();
    expect(screen.getByRole("dialog", { name: "Boas-vindas ao Velmirano" })).toHaveAttribute(
      "aria-modal",
      "true",
    );
    act(() => vi.advanceTimersByTime(START_DELAY_MS - 1));
    expect(button("Começar")).toBeDisabled();
    act(() => vi.advanceTimersByTime(1));
    expect(button("Começar")).toBeEnabled();

    fireEvent.click(button("Começar"));
    expect(heading("Bem-vindo(a)")).toBeInTheDocument();
    expect(document.querySelector("[data-step]")).toHaveClass("animate-step-in-right");

    fireEvent.click(button("← Voltar"));
    expect(heading("Bem-vindo(a) ao Velmirano")).toBeInTheDocument();
    expect(document.querySelector("[data-step]")).toHaveClass("animate-step-in-left");
  });

  it("refreshes the profile after a sign-in, then asks for the day", async () => {
    const { events, auth, user } = renderWizard({ step: "welcome" });
    await passGreeting();
    await events.click(button("Começar"));
    await events.type(screen.getByRole("textbox", { name: "E-mail" }), "ana@velmirano.test");
    await events.type(screen.getByLabelText("Senha"), "segredo1{Enter}");

    expect(await screen.findByRole("heading", { name: "Quando começa e termina seu dia?" }));
    expect(auth.login).toHaveBeenCalledTimes(1);
    expect(user.refreshUser).toHaveBeenCalledTimes(1);
  });

  it("sends a signed-in user from the day back to the greeting and forward again, not to sign in", async () => {
    const { events } = renderWizard({ step: "day" });
    expect(heading("Quando começa e termina seu dia?")).toBeInTheDocument();
    expect(screen.getByText("Nada será agendado fora dessa janela.")).toBeInTheDocument();

    await events.click(button("Voltar"));
    await passGreeting();
    await events.click(button("Começar"));
    expect(heading("Quando começa e termina seu dia?")).toBeInTheDocument();
  });

  it("walks between the day and the pauses, keeping what was chosen", async () => {
    const { events } = renderWizard({ step: "day" });
    const start = screen.getByRole("group", { name: "Início do dia" });
    expect(within(start).getByRole("button", { name: "Hora 07" })).toBeInTheDocument();
    expect(
      within(screen.getByRole("group", { name: "Fim do dia" })).getByRole("button", {
        name: "Hora 23",
      }),
    ).toBeInTheDocument();
    await events.click(within(start).getByRole("button", { name: "Hora 07" }));
    await events.click(screen.getByRole("option", { name: "06" }));

    await events.click(button("Continuar"));
    expect(heading("Intervalos de pausa")).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "Nome da pausa" })).toHaveValue("Almoço");

    await events.click(button("Voltar"));
    const startAgain = screen.getByRole("group", { name: "Início do dia" });
    expect(within(startAgain).getByRole("button", { name: "Hora 06" })).toBeInTheDocument();
  });
});

describe("OnboardingWizard submit", () => {
  async function atPauses(complete?: Parameters<typeof renderWizard>[0]["complete"]) {
    const wizard = renderWizard({ step: "day", complete });
    await wizard.events.click(button("Continuar"));
    return wizard;
  }

  it("records the day and the pauses, updates the profile and reports completion", async () => {
    const { events, completeOnboarding, user, onComplete } = await atPauses();
    await events.click(button("+ Adicionar pausa"));
    await events.type(screen.getAllByRole("textbox", { name: "Nome da pausa" })[1], " Café ");
    await events.click(button("Concluir"));

    expect(completeOnboarding).toHaveBeenCalledExactlyOnceWith({
      dayStartTime: "07:00",
      dayEndTime: "23:00",
      routines: [
        { name: "Almoço", startTime: "12:00", endTime: "13:00", kind: "blocked" },
        { name: " Café ", startTime: "14:00", endTime: "14:30", kind: "blocked" },
      ],
      skipped: false,
    });
    expect(user.setUser).toHaveBeenCalledExactlyOnceWith({
      ...profile(),
      startTime: "08:00",
      endTime: "22:00",
      onboardingCompletedAt: "2026-03-02T10:00:00.000Z",
    });
    expect(user.refreshUser).toHaveBeenCalledTimes(1);
    expect(onComplete).toHaveBeenCalledTimes(1);
  });

  it("sends a pause whose name was left blank as Pausa", async () => {
    const { events, completeOnboarding } = await atPauses();
    await events.clear(screen.getByRole("textbox", { name: "Nome da pausa" }));
    await events.click(button("+ Adicionar pausa"));
    await events.type(screen.getAllByRole("textbox", { name: "Nome da pausa" })[1], "   ");
    await events.click(button("Concluir"));
    expect(completeOnboarding.mock.calls[0][0].routines.map((routine) => routine.name)).toEqual([
      "Pausa",
      "Pausa",
    ]);
  });

  it("sends no routines once the lunch row is removed", async () => {
    const { events, completeOnboarding } = await atPauses();
    await events.click(button("Remover pausa"));
    expect(screen.queryByRole("textbox", { name: "Nome da pausa" })).not.toBeInTheDocument();
    await events.click(button("Concluir"));
    expect(completeOnboarding.mock.calls[0][0].routines).toEqual([]);
  });

  it.each([
    [
      "the backend's message",
      new ApiError(
        "http",
        { method: "POST", path: "/user/onboarding/complete" },
        { status: 400, body: { message: "Horário inválido." } },
      ),
      "Horário inválido.",
    ],
    ["its own words without one", new Error(""), "Erro ao salvar suas preferências"],
  ])("shows %s when saving fails, and lets the user try again", async (_, failure, text) => {
    let attempts = 0;
    const { events, onComplete, user } = await atPauses(async () => {
      if (++attempts === 1) throw failure;
      return reply;
    });
    await events.click(button("Concluir"));

    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(heading("Intervalos de pausa")).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "Nome da pausa" })).toHaveValue("Almoço");
    expect(onComplete).not.toHaveBeenCalled();
    expect(user.setUser).not.toHaveBeenCalled();

    await events.click(button("Concluir"));
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
  });

  it("holds both buttons while the request runs", async () => {
    let finish!: (result: OnboardingResult) => void;
    const { events } = await atPauses(
      () => new Promise<OnboardingResult>((resolve) => (finish = resolve)),
    );
    await events.click(button("Concluir"));
    expect(button("Concluir")).toBeDisabled();
    expect(button("Voltar")).toBeDisabled();
    await act(async () => finish(reply));
    expect(button("Concluir")).toBeEnabled();
  });
});

describe("OnboardingWizard page", () => {
  it("keeps the page behind from scrolling while open", () => {
    document.body.style.overflow = "auto";
    const { unmount } = renderInSession(
      <OnboardingWizard open onComplete={() => {}} completeOnboarding={async () => reply} />,
    );
    expect(document.body.style.overflow).toBe("hidden");
    unmount();
    expect(document.body.style.overflow).toBe("auto");
  });
});
