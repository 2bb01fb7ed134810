import { foldProgress, type DownloadCounters } from "./update-state";

describe("download progress", () => {
  it.each<
    [
      string,
      DownloadCounters,
      Parameters<typeof foldProgress>[1],
      DownloadCounters,
      number | "finished" | null,
    ]
  >([
    [
      "a known size is noted",
      { total: 0, received: 0 },
      { event: "Started", contentLength: 300 },
      { total: 300, received: 0 },
      null,
    ],
    [
      "a missing size counts as unknown",
      { total: 0, received: 0 },
      { event: "Started" },
      { total: 0, received: 0 },
      null,
    ],
    [
      "a chunk of a known size shows the rounded percent",
      { total: 300, received: 0 },
      { event: "Progress", chunkLength: 100 },
      { total: 300, received: 100 },
      33,
    ],
    [
      "a chunk of an unknown size shows -1",
      { total: 0, received: 10 },
      { event: "Progress", chunkLength: 5 },
      { total: 0, received: 15 },
      -1,
    ],
    [
      "the end shows finished",
      { total: 300, received: 300 },
      { event: "Finished" },
      { total: 300, received: 300 },
      "finished",
    ],
  ])("%s", (_, counters, event, after, shows) => {
    expect(foldProgress(counters, event)).toEqual({ counters: after, shows });
  });
});
