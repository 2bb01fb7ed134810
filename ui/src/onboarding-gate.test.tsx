import { render, screen } from "@testing-library/react";
import {
  authValue,
  profile,
  SessionProviders,
  type Session,
  userValue,
} from "@/foundation/testing/session-providers";
import { OnboardingGate } from "./onboarding-gate";

const signedIn = authValue({ user: { id: profile().id, name: "Ana", email: "a@b.co" } });

function gateIn(session: Session) {
  return <SessionProviders session={session}>{<OnboardingGate />}</SessionProviders>;
}

describe("OnboardingGate", () => {
  it("shows nothing until the profile arrives, then the wizard at the day, then nothing once done", async () => {
    const view = render(gateIn({ auth: signedIn, user: userValue({ isLoading: true }) }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();

    view.rerender(gateIn({ auth: signedIn, user: userValue({ user: profile() }) }));
    expect(
      await screen.findByRole("heading", { name: "Quando começa e termina seu dia?" }),
    ).toBeInTheDocument();

    const done = profile({ onboardingCompletedAt: "2026-03-02T10:00:00.000Z" });
    view.rerender(gateIn({ auth: signedIn, user: userValue({ user: done }) }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
  });

  it("stays out of the way when the profile could not be fetched", () => {
    render(gateIn({ auth: signedIn, user: userValue({ error: "Failed to fetch user data" }) }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
  });

  it("greets whoever is signed out", async () => {
    render(gateIn({ auth: authValue() }));
    expect(
      await screen.findByRole("heading", { name: "Bem-vindo(a) ao Velmirano" }),
    ).toBeInTheDocument();
  });
});
