// @vitest-environment node
import { createRecordTags } from "./record-tags";

/** A promise settled from outside, for requests still on their way. */
function pending<T>() {
  let settle!: (value: T) => void;
  let refuse!: (error: unknown) => void;
  const promise = new Promise<T>((resolve, reject) => {
    settle = resolve;
    refuse = reject;
  });
  return { promise, settle, refuse };
}

describe("record tags", () => {
  it("send no tag for a record never seen, then the tag each answer carried", async () => {
    const tags = createRecordTags();
    const sent: Array<string | undefined> = [];
    const write = (reply: unknown) =>
      tags.write("t1", (etag) => {
        sent.push(etag);
        return Promise.resolve(reply);
      });

    await write({ id: "t1", etag: '"a"' });
    tags.note([{ id: "t2", etag: '"x"' }], tags.mark());
    await write({ id: "t1", etag: '"b"' });
    await write({ id: "t1" });
    await write(null);

    expect(sent).toEqual([undefined, '"a"', '"b"', '"b"']);
  });

  describe("when writes to one record overlap", () => {
    it("sends each after the one before, under the tag that one was answered with", async () => {
      const tags = createRecordTags();
      tags.note([{ id: "t1", etag: '"a"' }], tags.mark());
      const first = pending<unknown>();
      const firstSent = pending<void>();
      const sent: Array<string | undefined> = [];
      const one = tags.write("t1", (etag) => {
        sent.push(etag);
        firstSent.settle();
        return first.promise;
      });
      const two = tags.write("t1", (etag) => {
        sent.push(etag);
        return Promise.resolve({ id: "t1", etag: '"c"' });
      });
      await firstSent.promise;
      expect(sent).toEqual(['"a"']);

      first.settle({ id: "t1", etag: '"b"' });
      await Promise.all([one, two]);

      expect(sent).toEqual(['"a"', '"b"']);
    });

    it("goes on after a refused write, under the tag last seen", async () => {
      const tags = createRecordTags();
      tags.note({ id: "t1", etag: '"a"' }, tags.mark());
      const refused = tags.write("t1", () => Promise.reject(new Error("412")));
      let sent: string | undefined;
      const next = tags.write("t1", (etag) => {
        sent = etag;
        return Promise.resolve({});
      });

      await expect(refused).rejects.toThrow("412");
      await next;
      expect(sent).toBe('"a"');
    });
  });

  it("keeps a write's tag over a list asked for before the write finished", async () => {
    const tags = createRecordTags();
    const asked = tags.mark();
    await tags.write("t1", () => Promise.resolve({ id: "t1", etag: '"new"' }));
    tags.note([{ id: "t1", etag: '"old"' }], asked);
    tags.note([{ id: "t2", etag: '"other"' }], asked);

    let sent: string | undefined;
    await tags.write("t1", (etag) => {
      sent = etag;
      return Promise.resolve({});
    });
    expect(sent).toBe('"new"');

    tags.note([{ id: "t1", etag: '"later"' }], tags.mark());
    await tags.write("t1", (etag) => {
      sent = etag;
      return Promise.resolve({});
    });
    expect(sent).toBe('"later"');
  });
});
