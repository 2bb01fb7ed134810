#!/usr/bin/env node
// The JavaScript each window loads before its first screen, gzipped, against its budget.
//   node scripts/bundle-budget.mjs [UI_DIST]
// A window's first load is the entry script with every module it imports statically, plus the
// window's own page (loaded by path) with its static imports. Code loaded later on demand (the
// assistant, the wizard, Google's calendar list) does not count.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const KB = 1000;
const budgets = [
  { window: "main window", page: "main-window", limit: 160 * KB },
  { window: "focus window", page: "focus-window", limit: 90 * KB },
];

const dist = process.argv[2] ?? "ui/dist";
const html = readFileSync(join(dist, "index.html"), "utf8");
const entry = html.match(/<script type="module"[^>]*src="\/(assets\/[^"]+\.js)"/)?.[1];
if (!entry) throw new Error(`no module script in ${dist}/index.html`);

const text = (file) => readFileSync(join(dist, file), "utf8");
// `import … from "./x.js"` and `import "./x.js"`, not `import("./x.js")`.
const staticImport = /\bimport\s*(?:[\w$*{}\s,]+?\s*from\s*)?["'`]\.\/([^"'`]+\.js)["'`]/g;

/** `file` and everything it imports statically, as paths under `dist`. */
function closure(file, seen = new Set()) {
  if (seen.has(file)) return seen;
  seen.add(file);
  for (const [, name] of text(file).matchAll(staticImport)) closure(`assets/${name}`, seen);
  return seen;
}

const entryFiles = closure(entry);
const everything = [...entryFiles].map(text).join("\n");
let over = false;
for (const { window, page, limit } of budgets) {
  const chunk = everything.match(new RegExp(`["'\`]\\./(${page}-[\\w-]+\\.js)["'\`]`))?.[1];
  if (!chunk) throw new Error(`the entry never loads a ${page} chunk`);
  const files = closure(`assets/${chunk}`, new Set(entryFiles));
  const size = [...files].reduce((sum, file) => sum + gzipSync(text(file), { level: 9 }).length, 0);
  const verdict = size <= limit ? "within" : "OVER";
  if (size > limit) over = true;
  console.log(
    `${window}: ${(size / KB).toFixed(1)} kB gzip in ${files.size} files, ${verdict} ${limit / KB} kB`,
  );
}
process.exit(over ? 1 : 0);
