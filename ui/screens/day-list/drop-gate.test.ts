import { createDropGate } from "./drop-gate";

describe("the drop gate", () => {
  it("ignores a drop that arrives while the previous one runs, and takes the next after it", async () => {
    const gate = createDropGate();
    let finish = () => {};
    const first = new Promise<void>((resolve) => (finish = resolve));
    const ran: string[] = [];

    expect(gate.pass(() => (ran.push("first"), first))).toBe(true);
    expect(gate.pass(async () => void ran.push("second"))).toBe(false);
    finish();
    await first;
    await Promise.resolve();
    await Promise.resolve();
    expect(gate.busy).toBe(false);
    expect(gate.pass(async () => void ran.push("third"))).toBe(true);
    expect(ran).toEqual(["first", "third"]);
  });

  it("opens again after a drop that failed", async () => {
    const gate = createDropGate();
    const failing = Promise.reject(new Error("refused"));
    gate.pass(() => failing);
    await failing.catch(() => {});
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(gate.busy).toBe(false);
  });
});
