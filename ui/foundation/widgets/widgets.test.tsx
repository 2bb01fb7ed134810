import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useRef, useState } from "react";
import { IconButton } from "./icon-button";
import { InlineEditor } from "./inline-editor";
import { Menu, MenuItem } from "./menu";

/** A button that opens a menu, as the screens use it. */
function MenuPage({ onChoose = () => {} }: { onChoose?: (choice: string) => void }) {
  const [open, setOpen] = useState(false);
  const opener = useRef<HTMLButtonElement>(null);
  return (
    <>
      <IconButton label="Menu" ref={opener} onClick={() => setOpen((value) => !value)}>
        ⋮
      </IconButton>
      <button type="button">Fora</button>
      <Menu open={open} anchorRef={opener} onClose={() => setOpen(false)} label="Opções">
        {["Configurações", "Sair"].map((choice) => (
          <MenuItem
            key={choice}
            onClick={() => {
              onChoose(choice);
              setOpen(false);
            }}
          >
            {choice}
          </MenuItem>
        ))}
      </Menu>
    </>
  );
}

/** Lets the armed-next-turn watcher of an open menu start. */
const nextTurn = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe("Menu", () => {
  it("is opened by its button, whose hover text is its accessible name", async () => {
    const user = userEvent.setup();
    render(<MenuPage />);
    const opener = screen.getByRole("button", { name: "Menu" });
    expect(opener).toHaveAttribute("title", "Menu");

    await user.click(opener);
    await nextTurn();
    expect(screen.getByRole("menu", { name: "Opções" })).toBeInTheDocument();
    expect(screen.getByRole("menuitem", { name: "Configurações" })).toHaveFocus();
  });

  it("closes on a press outside, but not on the press that opened it", async () => {
    render(<MenuPage />);
    const opener = screen.getByRole("button", { name: "Menu" });
    // The opening press reaches the document before the watcher is armed.
    fireEvent.pointerDown(opener);
    fireEvent.click(opener);
    fireEvent.pointerDown(document.body);
    expect(screen.getByRole("menu")).toBeInTheDocument();

    await nextTurn();
    fireEvent.pointerDown(screen.getByRole("menuitem", { name: "Sair" }));
    expect(screen.getByRole("menu")).toBeInTheDocument();
    fireEvent.pointerDown(screen.getByRole("button", { name: "Fora" }));
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  });

  it("moves with the arrow keys, chooses with Enter, and Escape gives the focus back", async () => {
    const user = userEvent.setup();
    const onChoose = vi.fn();
    render(<MenuPage onChoose={onChoose} />);
    const opener = screen.getByRole("button", { name: "Menu" });

    await user.click(opener);
    await user.keyboard("{ArrowDown}{ArrowDown}");
    expect(screen.getByRole("menuitem", { name: "Configurações" })).toHaveFocus();
    await user.keyboard("{ArrowUp}{Enter}");
    expect(onChoose).toHaveBeenCalledWith("Sair");

    await user.click(opener);
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    expect(opener).toHaveFocus();
  });

  it("opens upwards when its opener sits at the bottom of the window", async () => {
    const user = userEvent.setup();
    render(<MenuPage />);
    const opener = screen.getByRole("button", { name: "Menu" });
    const bottom = window.innerHeight - 10;
    vi.spyOn(opener, "getBoundingClientRect").mockReturnValue(
      DOMRect.fromRect({ x: 20, y: bottom - 30, width: 30, height: 30 }),
    );
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(120);

    await user.click(opener);
    const card = screen.getByRole("menu").parentElement!;
    expect(card).toHaveAttribute("data-side", "above");
    expect(parseFloat(card.style.top)).toBe(bottom - 30 - 4 - 120);
    vi.restoreAllMocks();
  });
});

function Editor(props: { onCommit: (text: string) => void; onCancel: () => void }) {
  return (
    <>
      <InlineEditor aria-label="Título" initialValue="Ler" {...props} />
      <button type="button">Outro</button>
    </>
  );
}

describe("InlineEditor", () => {
  it.each([
    ["Enter commits by leaving the line", "{Enter}", ["Ler livro"], 0],
    ["Escape cancels", "{Escape}", [], 1],
    ["Shift+Enter does not commit", "{Shift>}{Enter}{/Shift}", [], 0],
  ])("%s", async (_, keys, commits, cancels) => {
    const user = userEvent.setup();
    const onCommit = vi.fn();
    const onCancel = vi.fn();
    render(<Editor onCommit={onCommit} onCancel={onCancel} />);
    const input = screen.getByRole("textbox", { name: "Título" });
    expect(input).toHaveFocus();
    expect(input).toHaveProperty("selectionStart", 3);

    await user.keyboard(` livro${keys}`);
    expect(onCommit.mock.calls.map(([text]) => text)).toEqual(commits);
    expect(onCancel).toHaveBeenCalledTimes(cancels);
  });

  it("commits once when the focus moves elsewhere", async () => {
    const user = userEvent.setup();
    const onCommit = vi.fn();
    render(<Editor onCommit={onCommit} onCancel={() => {}} />);
    await user.type(screen.getByRole("textbox"), "!");
    await user.click(screen.getByRole("button", { name: "Outro" }));
    await user.click(screen.getByRole("textbox"));
    await user.click(screen.getByRole("button", { name: "Outro" }));
    expect(onCommit.mock.calls).toEqual([["Ler!"]]);
  });
});
