// Drags with the real X pointer, as a person does: WebKitGTK starts a native drag (and pointer
// gestures) only from real input events, which WebDriver's synthetic actions may not produce.
import { xdotool } from "./x11.mjs";

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * The centre of the element matching `xpath` on the screen (the page's window at `window`), once
 * it has stayed in place for a few reads: a page still drawing what it loaded moves its rows.
 */
async function centreOnScreen(session, windowId, xpath) {
  let box = null;
  for (let steady = 0, reads = 0; steady < 3; reads++) {
    if (reads === 100) throw new Error(`${xpath} never stayed in place`);
    const now = await session.execute(
      `const node = document.evaluate(arguments[0], document, null,
         XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
       if (!node) return null;
       node.scrollIntoView({ block: "center" });
       const r = node.getBoundingClientRect();
       return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`,
      xpath,
    );
    if (!now) throw new Error(`nothing on the page matches ${xpath}`);
    steady = box && box.x === now.x && box.y === now.y ? steady + 1 : 0;
    box = now;
    await pause(100);
  }
  const geometry = Object.fromEntries(
    (await xdotool("getwindowgeometry", "--shell", windowId))
      .split("\n")
      .map((line) => line.split("="))
      .map(([key, value]) => [key, Number(value)]),
  );
  return { x: Math.round(geometry.X + box.x), y: Math.round(geometry.Y + box.y) };
}

/** Polls `probe` in the page, nudging the pointer by a pixel each time so the engine sees motion. */
async function nudgeUntil(session, probe, at, what) {
  for (let attempt = 0; attempt < 100; attempt++) {
    if (await session.execute(`return ${probe};`)) return;
    await xdotool("mousemove", "--sync", String(at.x + (attempt % 2)), String(at.y));
    await pause(50);
  }
  throw new Error(`the page never saw ${what}`);
}

/** Rests the real pointer on the element matching `xpath` until the page has it under the pointer. */
export async function hoverWithPointer(session, windowId, xpath) {
  const at = await centreOnScreen(session, windowId, xpath);
  const hovered = `document.evaluate(${JSON.stringify(xpath)}, document, null,
    XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue?.matches(":hover")`;
  await nudgeUntil(session, hovered, at, `the pointer over ${xpath}`);
}

/**
 * Presses on the element `from` (its centre, or `fromDy` pixels below it), moves in small steps
 * onto `to` (optionally offset by `dy` pixels), and releases there. The steps give the engine the
 * motion it needs to start a drag. With `nativeDrag` (an HTML drag and drop, which WebKitGTK runs
 * as a GTK drag), the release waits for the page's dragstart and then a dragover at the end: on a loaded machine the toolkit may take longer to begin the drag than the pointer takes
 * to arrive, and a release before then drops nothing.
 */
export async function dragWithPointer(
  session,
  windowId,
  from,
  to,
  { dy = 0, fromDy = 0, steps = 12, nativeDrag = false } = {},
) {
  const start = await centreOnScreen(session, windowId, from);
  const end = await centreOnScreen(session, windowId, to);
  start.y += fromDy;
  end.y += dy;
  if (nativeDrag) {
    await session.execute(
      `const source = document.evaluate(arguments[0], document, null,
         XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
       const seen = (window.__pointerDrag = { started: false, over: false, fromSource: false });
       const options = { capture: true };
       document.addEventListener("dragstart", (event) => {
         seen.started = true;
         seen.fromSource = source.contains(event.target);
       }, options);
       document.addEventListener("dragover", () => { seen.over = true; }, options);`,
      from,
    );
  }
  await xdotool("mousemove", "--sync", String(start.x), String(start.y));
  await xdotool("mousedown", "1");
  for (let step = 1; step <= steps; step++) {
    const x = Math.round(start.x + ((end.x - start.x) * step) / steps);
    const y = Math.round(start.y + ((end.y - start.y) * step) / steps);
    await xdotool("mousemove", "--sync", String(x), String(y));
    // Input pacing, not a wait for a result: the engine reads motion between the steps.
    await pause(30);
  }
  if (nativeDrag) {
    await nudgeUntil(session, "window.__pointerDrag.started", end, "the drag start");
    if (!(await session.execute("return window.__pointerDrag.fromSource;"))) {
      await xdotool("mouseup", "1");
      throw new Error(`the drag started from something other than ${from}`);
    }
    await session.execute("window.__pointerDrag.over = false;");
    await nudgeUntil(session, "window.__pointerDrag.over", end, "the drag over its target");
  }
  await xdotool("mouseup", "1");
}
