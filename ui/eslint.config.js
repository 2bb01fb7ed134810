import { readdirSync } from "node:fs";
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// Dependencies point one way: pages/* → screens/*, focus → planner → foundation → api → platform.
// Only src/ (routes and providers) imports every layer, and test/ is the harness that tests may
// import.
const folders = [
  "platform",
  "api",
  "foundation",
  "planner",
  "screens",
  "pages",
  "focus",
  "src",
  "test",
];
const layers = {
  platform: [],
  api: ["platform"],
  foundation: ["api", "platform"],
  planner: ["foundation", "api", "platform"],
  focus: ["planner", "foundation", "api", "platform"],
};
const screenAllowed = ["planner", "foundation", "api", "platform"];
const pageAllowed = ["screens", ...screenAllowed];
const subfolders = (parent, known) => [
  ...new Set([
    ...known,
    ...readdirSync(new URL(`./${parent}`, import.meta.url), { withFileTypes: true })
      .filter((entry) => entry.isDirectory())
      .map((entry) => entry.name),
  ]),
];
const screens = subfolders("screens", [
  ...["task-panel", "week-calendar", "day-list", "assistant", "settings", "tour"],
]);
const pages = subfolders("pages", ["planner"]);
const testFiles = ["**/*.test.{ts,tsx}", "**/*.bench.{ts,tsx}"];
const alternatives = (names) => names.join("|");

/** Restricts `files` to the layers in `allowed`, through the alias or a relative climb. */
function layerRule(layer, files, allowed, extra = []) {
  const own = layer.split("/")[0];
  // A page has a message of its own, so that the one who imports it learns why.
  const forbiddenFolders = (tests) =>
    folders.filter(
      (name) =>
        name !== own && name !== "pages" && !allowed.includes(name) && (!tests || name !== "test"),
    );
  const names = allowed.map((name) => `\`${name}\``).join(", ");
  const where = `\`${layer}\` imports ${allowed.length ? `only ${names}` : "no other layer"}`;
  const pagesPattern =
    own === "pages"
      ? []
      : [
          {
            regex: `^(@/|(\\.\\./)+)pages(/|$)`,
            message: `Layers: only \`src\` imports a page; ${where}; see ui/README.md.`,
          },
        ];
  const rule = (tests) => {
    const forbidden = forbiddenFolders(tests);
    return [
      "error",
      {
        patterns: [
          {
            regex: `^(@/|(\\.\\./)+)(${alternatives(forbidden)})(/|$)`,
            message: `Layers: ${where}; see ui/README.md.`,
          },
          ...pagesPattern,
          ...extra,
        ],
      },
    ];
  };
  return [
    { files, ignores: testFiles, rules: { "no-restricted-imports": rule(false) } },
    {
      files: files.flatMap((glob) => testFiles.map((test) => glob.replace("**/*.{ts,tsx}", test))),
      rules: { "no-restricted-imports": rule(true) },
    },
  ];
}

const layerRules = [
  ...Object.entries(layers).flatMap(([layer, allowed]) =>
    layerRule(layer, [`${layer}/**/*.{ts,tsx}`], allowed),
  ),
  ...screens.flatMap((screen) => {
    const others = screens.filter((name) => name !== screen);
    const message =
      "Layers: a screen never imports another screen's folder; move what both need down to " +
      "`foundation` or `planner`; see ui/README.md.";
    return layerRule(`screens/${screen}`, [`screens/${screen}/**/*.{ts,tsx}`], screenAllowed, [
      { regex: `^(@/|(\\.\\./)+)screens/(?!${screen}(/|$))`, message },
      { regex: `^(\\.\\./)+(${alternatives(others)})(/|$)`, message },
    ]);
  }),
  ...pages.flatMap((page) => {
    const message =
      "Layers: a page never imports another page's folder; move what both need down to a " +
      "screen, `planner` or `foundation`; see ui/README.md.";
    return layerRule(`pages/${page}`, [`pages/${page}/**/*.{ts,tsx}`], pageAllowed, [
      { regex: `^(@/|(\\.\\./)+)pages/(?!${page}(/|$))`, message },
    ]);
  }),
];

export default tseslint.config(
  { ignores: ["dist", "node_modules"] },
  {
    files: ["**/*.{ts,tsx}"],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: { ecmaVersion: 2022, globals: { ...globals.browser, ...globals.node } },
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  ...layerRules,
);
