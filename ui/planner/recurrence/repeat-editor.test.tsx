import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { RepeatEditor } from "./repeat-editor";
import { formFrom } from "./repeat-form";

// A Wednesday, local time.
const wednesday = new Date(2027, 0, 20, 9, 0);

function edit(rule: string | null = null, time: string | null = null) {
  const onSave = vi.fn();
  const onCancel = vi.fn();
  render(
    <RepeatEditor initial={formFrom(rule, wednesday, time)} onSave={onSave} onCancel={onCancel} />,
  );
  return { onSave, onCancel, user: userEvent.setup() };
}

describe("the custom repeat editor", () => {
  it("builds a weekly rule with a time from the keyboard and says it", async () => {
    const { onSave, user } = edit();
    const monday = screen.getByRole("button", { name: "segunda-feira" });
    expect(screen.getByRole("button", { name: "quarta-feira" })).toHaveAttribute(
      "aria-pressed",
      "true",
    );
    monday.focus();
    await user.keyboard(" ");
    expect(monday).toHaveAttribute("aria-pressed", "true");
    await user.type(screen.getByLabelText("Horário"), "09:00");
    expect(screen.getByText("Toda segunda e quarta às 09:00")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Salvar" }));
    expect(onSave).toHaveBeenCalledWith({ rule: "FREQ=WEEKLY;BYDAY=MO,WE", time: "09:00" });
  });

  it("builds a monthly rule on the last Friday, three times", async () => {
    const { onSave, user } = edit();
    await user.selectOptions(screen.getByRole("combobox", { name: "Frequência" }), "MONTHLY");
    await user.click(screen.getByRole("radio", { name: "Na" }));
    await user.selectOptions(screen.getByRole("combobox", { name: "Semana do mês" }), "-1");
    await user.selectOptions(screen.getByRole("combobox", { name: "Dia da semana" }), "FR");
    await user.click(screen.getByRole("radio", { name: "Após" }));
    const count = screen.getByRole("spinbutton", { name: "Número de vezes" });
    await user.clear(count);
    await user.type(count, "3");
    expect(screen.getByText("Na última sexta-feira do mês, 3 vezes")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Salvar" }));
    expect(onSave).toHaveBeenCalledWith({ rule: "FREQ=MONTHLY;BYDAY=-1FR;COUNT=3", time: null });
  });

  it("offers the last day of the month and an end date", async () => {
    const { onSave, user } = edit("FREQ=MONTHLY;BYMONTHDAY=31", "07:30");
    await user.click(screen.getByRole("radio", { name: "No último dia do mês" }));
    await user.click(screen.getByRole("radio", { name: "Em uma data" }));
    const until = screen.getByLabelText("Data do fim");
    await user.clear(until);
    await user.type(until, "2027-06-30");
    expect(screen.getByText("No último dia do mês às 07:30, até 30/06")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Salvar" }));
    expect(onSave).toHaveBeenCalledWith({
      rule: "FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20270630",
      time: "07:30",
    });
  });

  it("will not save a week without days, and cancels", async () => {
    const { onSave, onCancel, user } = edit("FREQ=WEEKLY;BYDAY=WE");
    await user.click(screen.getByRole("button", { name: "quarta-feira" }));
    expect(screen.getByText("Escolha ao menos um dia.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Salvar" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "Cancelar" }));
    expect(onCancel).toHaveBeenCalled();
    expect(onSave).not.toHaveBeenCalled();
  });
});
