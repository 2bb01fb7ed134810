import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { timeListDirection } from "./time-list-direction";
import { TimePicker } from "./time-picker";

function Picker({ initial, onChange }: { initial: string; onChange: (value: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <TimePicker
        label="Início"
        value={value}
        onChange={(next) => {
          onChange(next);
          setValue(next);
        }}
      />
      <p>fora</p>
    </>
  );
}

function renderPicker(initial: string) {
  const onChange = vi.fn();
  render(<Picker initial={initial} onChange={onChange} />);
  return {
    user: userEvent.setup(),
    onChange,
    picker: screen.getByRole("group", { name: "Início" }),
  };
}

describe("TimePicker", () => {
  it("shows 09:00 for an empty value and reports the hour chosen", async () => {
    const { user, onChange, picker } = renderPicker("");
    await user.click(within(picker).getByRole("button", { name: "Hora 09" }));
    const hours = screen.getByRole("listbox", { name: "Horas" });
    expect(within(hours).getAllByRole("option")).toHaveLength(24);
    expect(within(hours).getByRole("option", { selected: true })).toHaveTextContent("09");

    await user.click(within(hours).getByRole("option", { name: "14" }));
    expect(onChange).toHaveBeenCalledExactlyOnceWith("14:00");
    expect(screen.queryByRole("listbox")).not.toBeInTheDocument();
    expect(within(picker).getByRole("button", { name: "Hora 14" })).toHaveFocus();
  });

  it("keeps a minute off the quarter hours as it is, and reports the quarter chosen", async () => {
    const { user, onChange, picker } = renderPicker("07:10");
    expect(within(picker).getByRole("button", { name: "Hora 07" })).toHaveTextContent("07");
    await user.click(within(picker).getByRole("button", { name: "Minutos 10" }));
    const minutes = screen.getByRole("listbox", { name: "Minutos" });
    expect(
      within(minutes)
        .getAllByRole("option")
        .map((o) => o.textContent),
    ).toEqual([":00", ":15", ":30", ":45"]);
    expect(within(minutes).queryByRole("option", { selected: true })).not.toBeInTheDocument();

    await user.click(within(minutes).getByRole("option", { name: ":30" }));
    expect(onChange).toHaveBeenCalledExactlyOnceWith("07:30");
  });

  it("opens one list at a time; a second click on its button closes it", async () => {
    const { user, picker } = renderPicker("07:15");
    await user.click(within(picker).getByRole("button", { name: "Hora 07" }));
    await user.click(within(picker).getByRole("button", { name: "Minutos 15" }));
    expect(screen.getAllByRole("listbox")).toHaveLength(1);
    expect(screen.getByRole("listbox", { name: "Minutos" })).toBeInTheDocument();
    await user.click(within(picker).getByRole("button", { name: "Minutos 15" }));
    expect(screen.queryByRole("listbox")).not.toBeInTheDocument();
  });

  it("closes its list on Escape and on a press outside, choosing nothing", async () => {
    const { user, onChange, picker } = renderPicker("07:15");
    const hour = within(picker).getByRole("button", { name: "Hora 07" });
    await user.click(hour);
    expect(screen.getByRole("option", { name: "07" })).toHaveFocus();
    await user.keyboard("{ArrowDown}");
    expect(screen.getByRole("option", { name: "08" })).toHaveFocus();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("listbox")).not.toBeInTheDocument();
    expect(hour).toHaveFocus();

    await user.click(hour);
    await user.click(screen.getByText("fora"));
    expect(screen.queryByRole("listbox")).not.toBeInTheDocument();
    expect(onChange).not.toHaveBeenCalled();
  });

  it("opens upwards near the bottom of the window when there is more room above", async () => {
    const { user, picker } = renderPicker("20:00");
    const hour = within(picker).getByRole("button", { name: "Hora 20" });
    vi.spyOn(hour, "getBoundingClientRect").mockReturnValue(
      DOMRect.fromRect({ x: 100, y: window.innerHeight - 60, width: 40, height: 30 }),
    );
    await user.click(hour);
    expect(screen.getByRole("listbox", { name: "Horas" }).parentElement).toHaveClass("bottom-full");
  });
});

describe("which way a time list opens", () => {
  it.each([
    ["down when it fits below", { below: 300, above: 500, listHeight: 208 }, "down"],
    [
      "up when it does not fit below and above is larger",
      { below: 100, above: 500, listHeight: 208 },
      "up",
    ],
    [
      "down when neither fits but below is larger",
      { below: 150, above: 120, listHeight: 208 },
      "down",
    ],
    ["down when it exactly fits below", { below: 170, above: 600, listHeight: 170 }, "down"],
  ] as const)("%s", (_, space, expected) => {
    expect(timeListDirection(space)).toBe(expected);
  });
});
