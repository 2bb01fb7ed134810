// Drags with the real X pointer, as a person does: WebKitGTK starts a native drag (and pointer
// gestures) only from real input events, which WebDriver's synthetic actions may not produce.
import { xdotool } from "./x11.mjs";

/** The centre of the element matching `xpath` on the screen (the page's window at `window`). */
async function centreOnScreen(session, windowId, xpath) {
  const box = await session.execute(
    `const node = document.evaluate(arguments[0], document, null,
       XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
     if (!node) return null;
     node.scrollIntoView({ block: "center" });
     const r = node.getBoundingClientRect();
     return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`,
    xpath,
  );
  if (!box) throw new Error(`nothing on the page matches ${xpath}`);
  const geometry = Object.fromEntries(
    (await xdotool("getwindowgeometry", "--shell", windowId))
      .split("\n")
      .map((line) => line.split("="))
      .map(([key, value]) => [key, Number(value)]),
  );
  return { x: Math.round(geometry.X + box.x), y: Math.round(geometry.Y + box.y) };
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Presses on the element `from` (its centre, or `fromDy` pixels below it), moves in small steps
 * onto `to` (optionally offset by `dy` pixels), and releases there. The steps give the engine the
 * motion it needs to start a drag.
 */
export async function dragWithPointer(
  session,
  windowId,
  from,
  to,
  { dy = 0, fromDy = 0, steps = 12 } = {},
) {
  const start = await centreOnScreen(session, windowId, from);
  const end = await centreOnScreen(session, windowId, to);
  start.y += fromDy;
  end.y += dy;
  await xdotool("mousemove", "--sync", String(start.x), String(start.y));
  await xdotool("mousedown", "1");
  for (let step = 1; step <= steps; step++) {
    const x = Math.round(start.x + ((end.x - start.x) * step) / steps);
    const y = Math.round(start.y + ((end.y - start.y) * step) / steps);
    await xdotool("mousemove", "--sync", String(x), String(y));
    // Input pacing, not a wait for a result: the engine reads motion between the steps.
    await pause(30);
  }
  await xdotool("mouseup", "1");
}
