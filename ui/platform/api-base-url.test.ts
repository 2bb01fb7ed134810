import { resolveApiBaseUrl } from "./api-base-url";

describe("the backend base URL", () => {
  it.each([
    [undefined, "http://127.0.0.1:8787"],
    ["", "http://127.0.0.1:8787"],
    ["https://api.velmirano.app/", "https://api.velmirano.app"],
    ["http://127.0.0.1:9000", "http://127.0.0.1:9000"],
  ])("setting %s gives %s", (setting, expected) => {
    expect(resolveApiBaseUrl(setting)).toBe(expected);
  });
});
