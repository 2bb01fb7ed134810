import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { category } from "../store/test-records";
import { CategoryRow, type CategoryRowProps } from "./category-row";

const work = category({ id: "cat-1", name: "Trabalho", color: "green", isDefault: true });

/** The row with an owner that keeps the editing scope and draft, as the task panel does. */
function Owner(props: Partial<CategoryRowProps>) {
  const [scope, setScope] = useState<string | null>(null);
  const [draft, setDraft] = useState("");
  return (
    <CategoryRow
      category={work}
      isActive={false}
      scopeKey="task:t1:cat-1"
      editingScope={scope}
      nameDraft={draft}
      onDraftChange={setDraft}
      onSelect={() => {}}
      onStartEdit={() => {
        setScope("task:t1:cat-1");
        setDraft(work.name);
      }}
      onCancelEdit={() => setScope(null)}
      onCommitRename={() => {}}
      onPickColor={() => {}}
      {...props}
    />
  );
}

describe("CategoryRow", () => {
  it("shows the name and the default star, and selects on press", async () => {
    const onSelect = vi.fn();
    render(<Owner onSelect={onSelect} />);
    expect(screen.getByLabelText("Categoria padrão")).toHaveTextContent("★");
    await userEvent.click(screen.getByRole("button", { name: /Trabalho/ }));
    expect(onSelect).toHaveBeenCalledOnce();
  });

  it("opens the editor from the pencil with the name focused; Enter commits, Escape cancels", async () => {
    const onCommitRename = vi.fn();
    render(<Owner onCommitRename={onCommitRename} />);
    await userEvent.click(screen.getByRole("button", { name: "Editar categoria" }));
    const field = screen.getByRole("textbox", { name: "Nome da categoria" });
    expect(field).toHaveFocus();
    expect(field).toHaveValue("Trabalho");
    await userEvent.type(field, "s{Enter}");
    expect(onCommitRename).toHaveBeenCalledOnce();
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("textbox")).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: /Trabalho/ })).toBeInTheDocument();
  });

  it("offers the ten colours with the current one marked, and the default flag", async () => {
    const onPickColor = vi.fn();
    const onToggleDefault = vi.fn();
    render(<Owner onPickColor={onPickColor} onToggleDefault={onToggleDefault} />);
    await userEvent.click(screen.getByRole("button", { name: "Editar categoria" }));
    const swatches = screen.getAllByRole("button", { name: /^Cor / });
    expect(swatches).toHaveLength(10);
    expect(screen.getByRole("button", { name: "Cor green" })).toHaveAttribute(
      "aria-pressed",
      "true",
    );
    await userEvent.click(screen.getByRole("button", { name: "Cor teal" }));
    expect(onPickColor).toHaveBeenCalledWith("teal");
    await userEvent.click(screen.getByRole("checkbox", { name: "Categoria padrão" }));
    expect(onToggleDefault).toHaveBeenCalledWith(false);
    // Choosing a colour does not take the focus from the name.
    expect(screen.getByRole("textbox", { name: "Nome da categoria" })).toHaveFocus();
  });

  it("has no default check box when the owner offers none", async () => {
    render(<Owner />);
    await userEvent.click(screen.getByRole("button", { name: "Editar categoria" }));
    expect(screen.queryByRole("checkbox")).not.toBeInTheDocument();
  });
});
