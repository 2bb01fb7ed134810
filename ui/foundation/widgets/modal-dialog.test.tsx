import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { ModalDialog, type ModalDialogProps } from "./modal-dialog";

/** A page with a button that opens the dialog, as its owners use it. */
function Page(props: Partial<ModalDialogProps> & { onClosed?: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Configurações
      </button>
      <ModalDialog
        title="Configurações"
        {...props}
        isOpen={open}
        onClose={() => {
          props.onClosed?.();
          setOpen(false);
        }}
      >
        <input aria-label="Nome" />
      </ModalDialog>
    </>
  );
}

async function openDialog(props: Parameters<typeof Page>[0] = {}) {
  const user = userEvent.setup();
  const onClosed = vi.fn();
  render(<Page {...props} onClosed={onClosed} />);
  await user.click(screen.getByRole("button", { name: "Configurações" }));
  return { user, onClosed, dialog: screen.getByRole("dialog", { name: "Configurações" }) };
}

describe("ModalDialog", () => {
  it("is a modal dialog that takes the focus and gives it back when closed by Escape", async () => {
    const { user, onClosed, dialog } = await openDialog();
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(dialog).toHaveFocus();

    await user.keyboard("{Escape}");
    expect(onClosed).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Configurações" })).toHaveFocus();
  });

  it("closes from its cross and from a click beside it, not from a click inside", async () => {
    const { user, onClosed } = await openDialog();
    await user.click(screen.getByRole("textbox", { name: "Nome" }));
    expect(onClosed).not.toHaveBeenCalled();
    await user.click(screen.getByTestId("modal-backdrop"));
    expect(onClosed).toHaveBeenCalledTimes(1);

    await user.click(screen.getByRole("button", { name: "Configurações" }));
    await user.click(screen.getByRole("button", { name: "Fechar" }));
    expect(onClosed).toHaveBeenCalledTimes(2);
  });

  it("ignores a click beside it when told so, but still closes on Escape", async () => {
    const { user, onClosed } = await openDialog({ closeOnBackdropClick: false });
    await user.click(screen.getByTestId("modal-backdrop"));
    expect(onClosed).not.toHaveBeenCalled();
    await user.keyboard("{Escape}");
    expect(onClosed).toHaveBeenCalledTimes(1);
  });

  it("keeps Tab inside the dialog", async () => {
    const { user } = await openDialog();
    await user.tab();
    expect(screen.getByRole("button", { name: "Fechar" })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole("textbox", { name: "Nome" })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole("button", { name: "Fechar" })).toHaveFocus();
  });

  it("has no header without a title and a cross", async () => {
    const user = userEvent.setup();
    render(<Page title={undefined} showCloseButton={false} />);
    await user.click(screen.getByRole("button", { name: "Configurações" }));
    expect(screen.getByRole("dialog")).not.toHaveAccessibleName();
    expect(screen.queryByRole("button", { name: "Fechar" })).not.toBeInTheDocument();
  });
});
