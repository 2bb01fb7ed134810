import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { SeriesScope } from "@/api/records/series-records";
import { useScopeQuestion, type ScopeQuestion } from "./use-scope-question";

function harness() {
  let ask: ((question: ScopeQuestion) => Promise<SeriesScope | null>) | undefined;
  function Owner() {
    const scope = useScopeQuestion();
    ask = scope.ask;
    return <>{scope.dialog}</>;
  }
  render(<Owner />);
  const question = (q: ScopeQuestion) => {
    let answer: Promise<SeriesScope | null> = Promise.resolve(null);
    act(() => {
      answer = ask!(q);
    });
    return answer;
  };
  return { question, user: userEvent.setup() };
}

describe("the question of which occurrences a change reaches", () => {
  it("offers Só esta, Esta e as próximas and Todas, and answers the choice", async () => {
    const { question, user } = harness();
    const answer = question({ title: "Excluir tarefa repetida" });
    const dialog = screen.getByRole("dialog", { name: "Excluir tarefa repetida" });
    expect(
      [...dialog.querySelectorAll("button")].map((button) => button.textContent).slice(1),
    ).toEqual(["Só esta", "Esta e as próximas", "Todas", "Cancelar"]);
    await user.click(screen.getByRole("button", { name: "Esta e as próximas" }));
    await expect(answer).resolves.toBe("following");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("offers only the scopes asked for, and answers null on Escape", async () => {
    const { question, user } = harness();
    const answer = question({ title: "Alterar repetição", scopes: ["following", "all"] });
    expect(screen.queryByRole("button", { name: "Só esta" })).toBeNull();
    expect(screen.getByRole("button", { name: "Todas" })).toBeInTheDocument();
    await user.keyboard("{Escape}");
    await expect(answer).resolves.toBeNull();
  });
});
