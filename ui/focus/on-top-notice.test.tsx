import { act, fireEvent, render, screen } from "@testing-library/react";
import { OnTopNotice } from "./on-top-notice";

const NOTICE = "Nesta sessão, esta janela não consegue ficar acima das outras.";

async function openNotice(staysOnTop: () => Promise<boolean>) {
  const view = render(<OnTopNotice staysOnTop={staysOnTop} />);
  await act(async () => {});
  return view;
}

describe("the notice that the focus window cannot stay on top", () => {
  it.each([
    { when: "the host keeps the window on top", onTop: true, shown: false },
    { when: "the session cannot keep it on top", onTop: false, shown: true },
  ])("when $when, it is shown: $shown", async ({ onTop, shown }) => {
    await openNotice(async () => onTop);
    expect(screen.queryByText(NOTICE) !== null).toBe(shown);
  });

  it("stays closed once the person closes it", async () => {
    const view = await openNotice(async () => false);
    fireEvent.click(screen.getByRole("button", { name: "Fechar aviso" }));
    expect(screen.queryByRole("status")).toBeNull();
    view.rerender(<OnTopNotice staysOnTop={async () => false} />);
    await act(async () => {});
    expect(screen.queryByText(NOTICE)).toBeNull();
  });
});
