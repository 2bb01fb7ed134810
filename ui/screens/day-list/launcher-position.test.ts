import { clampLauncherPosition, movedEnough, parseLauncherPosition } from "./launcher-position";

describe("a stored launcher position", () => {
  it.each([
    ['{"x":120,"y":48.5}', { x: 120, y: 48.5 }],
    ['{"x":"120","y":48}', null],
    ['{"x":120}', null],
    ['{"x":null,"y":1}', null],
    ["[1,2]", null],
    ["null", null],
    ["42", null],
    ["{broken", null],
    [null, null],
  ])("%s reads as %j", (text, expected) => {
    expect(parseLauncherPosition(text)).toEqual(expected);
  });
});

describe("keeping the launcher inside the window", () => {
  it.each([
    {
      position: { x: 1200, y: 700 },
      window: { width: 800, height: 600 },
      kept: { x: 728, y: 528 },
    },
    { position: { x: -30, y: -5 }, window: { width: 800, height: 600 }, kept: { x: 0, y: 0 } },
    { position: { x: 300, y: 200 }, window: { width: 800, height: 600 }, kept: { x: 300, y: 200 } },
    { position: { x: 30, y: 30 }, window: { width: 50, height: 40 }, kept: { x: 0, y: 0 } },
  ])("$position in $window stays at $kept", ({ position, window, kept }) => {
    expect(clampLauncherPosition(position, window)).toEqual(kept);
  });
});

describe("telling a click from a drag", () => {
  it.each([
    [{ x: 3, y: 1 }, false],
    [{ x: 0, y: -4 }, false],
    [{ x: 3, y: 2 }, true],
    [{ x: -5, y: 0 }, true],
  ])("a press that moved by %j is a drag: %s", (delta, drag) => {
    expect(movedEnough({ x: 100, y: 100 }, { x: 100 + delta.x, y: 100 + delta.y })).toBe(drag);
  });
});
