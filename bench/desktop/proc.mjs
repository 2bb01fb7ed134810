// What both desktop benchmarks read about processes and hand the focus window.
import { readFileSync, readdirSync } from "node:fs";

export const CLOCK_TICKS = 100; // USER_HZ on Linux

/** The fields of /proc/PID/stat after the command name (state first). */
export function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
}

/** Every process whose ancestry reaches `root`, the root included. */
export function processTree(root) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      parents.set(Number(entry), Number(statFields(entry)[1]));
    } catch {
      // gone meanwhile
    }
  }
  return [...parents.keys()].filter((pid) => {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0)
      if (p === root) return true;
    return false;
  });
}

/** The stored active task the planner's start button hands the focus window, from now on. */
export function activeTaskRecord({ id, title, minutes }) {
  const now = Date.now();
  return JSON.stringify({
    id,
    title,
    time_remaining: minutes,
    progress: 0,
    event_type: "Trabalho",
    category_color: "green",
    start_time: new Date(now).toISOString(),
    end_time: new Date(now + minutes * 60_000).toISOString(),
    total_duration: minutes,
    status: "ToDo",
  });
}
