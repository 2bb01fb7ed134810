// Finds English words in what a page shows, with the system's Hunspell dictionaries: a word is
// English when the English dictionary knows it and the Brazilian Portuguese one does not.
import { readFileSync } from "node:fs";

const DICTIONARIES = process.env.VELMIRANO_HUNSPELL_DIR ?? "/usr/share/hunspell";

/**
 * Words a Brazilian reader meets in Portuguese text every day, and names: never reported.
 * Keep it short; a word belongs here only when Portuguese speakers write it as it is.
 */
export const LOANWORDS = new Set([
  "timer",
  "e-mail",
  "email",
  "login",
  "online",
  "offline",
  "tour",
  "google",
  "app",
  "backlog",
  "velmirano",
  "nivo",
  "ok",
]);

/**
 * A Hunspell dictionary read for lookups only: a word is known when it is a stem of the
 * dictionary or a stem with one of the suffixes its flags allow. Prefixes and second suffixes
 * are left out, which only ever makes a word less known.
 */
class Dictionary {
  constructor(name, { properNouns }) {
    const aff = readFileSync(`${DICTIONARIES}/${name}.aff`, "utf8");
    const dic = readFileSync(`${DICTIONARIES}/${name}.dic`, "utf8");
    this.stems = new Map();
    for (const line of dic.split("\n").slice(1)) {
      const [word, flags = ""] = line
        .trim()
        .replace(/^\uFEFF/, "")
        .split("/");
      if (!word || (!properNouns && word !== word.toLowerCase())) continue;
      const known = this.stems.get(word.toLowerCase()) ?? "";
      this.stems.set(word.toLowerCase(), known + flags);
    }
    this.suffixes = [];
    for (const line of aff.split("\n")) {
      const fields = line.trim().split(/\s+/);
      if (fields[0] !== "SFX" || fields.length < 5) continue;
      const [, flag, strip, addition, condition] = fields;
      const add = addition.split("/")[0];
      this.suffixes.push({
        flag,
        strip: strip === "0" ? "" : strip,
        add: add === "0" ? "" : add,
        condition: condition === "." ? null : new RegExp(`${condition}$`, "u"),
      });
    }
  }

  knows(word) {
    if (this.stems.has(word)) return true;
    return this.suffixes.some(({ flag, strip, add, condition }) => {
      if (!word.endsWith(add) || word.length <= add.length) return false;
      const stem = word.slice(0, word.length - add.length) + strip;
      const flags = this.stems.get(stem);
      return flags !== undefined && flags.includes(flag) && (!condition || condition.test(stem));
    });
  }
}

/** The names of weekdays and months as pt-BR dates write them, abbreviations included. */
function calendarWords() {
  const words = new Set();
  const add = (options, dates) => {
    const format = new Intl.DateTimeFormat("pt-BR", { ...options, timeZone: "UTC" });
    for (const date of dates) {
      for (const word of format
        .format(date)
        .toLowerCase()
        .match(/\p{L}+/gu) ?? [])
        words.add(word);
    }
  };
  const week = Array.from({ length: 7 }, (_, day) => new Date(Date.UTC(2026, 0, 4 + day)));
  const year = Array.from({ length: 12 }, (_, month) => new Date(Date.UTC(2026, month, 1)));
  for (const weekday of ["long", "short", "narrow"]) add({ weekday }, week);
  for (const month of ["long", "short"]) add({ month }, year);
  return words;
}

let dictionaries;
function loaded() {
  dictionaries ??= {
    // English proper nouns (names of people and places) are not English words to translate.
    english: new Dictionary("en_US", { properNouns: false }),
    portuguese: new Dictionary("pt_BR", { properNouns: true }),
    calendar: calendarWords(),
  };
  return dictionaries;
}

/** Whether `word` (one word, any case) reads as English and not as Portuguese. */
export function isEnglish(word) {
  const lower = word.toLowerCase();
  if (LOANWORDS.has(lower) || lower.length < 2) return false;
  const { english, portuguese, calendar } = loaded();
  return english.knows(lower) && !calendar.has(lower) && !portuguese.knows(lower);
}

/** The English words of a text; addresses, numbers and hyphenated loanwords are skipped. */
export function englishWordsIn(text) {
  const found = [];
  for (const token of text.split(/\s+/)) {
    if (/[@/\d]/.test(token)) continue;
    for (const word of token.match(/\p{L}+(?:-\p{L}+)*/gu) ?? []) {
      if (LOANWORDS.has(word.toLowerCase())) continue;
      for (const part of word.split("-")) if (isEnglish(part)) found.push(part);
    }
  }
  return found;
}

/**
 * Every text a person meets on the page: its title, the text of the document (in each
 * element that is rendered) and the attributes read aloud or shown on hover.
 */
export async function shownTexts(page) {
  return page.evaluate(() => {
    const ATTRIBUTES = ["title", "aria-label", "placeholder", "alt", "aria-roledescription"];
    const texts = [{ where: "title", text: document.title }];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (!parent || parent.closest("script, style, noscript, template")) continue;
      if (!parent.checkVisibility() || !node.textContent.trim()) continue;
      texts.push({ where: parent.tagName.toLowerCase(), text: node.textContent });
    }
    for (const element of document.body.querySelectorAll("*")) {
      for (const name of ATTRIBUTES) {
        const value = element.getAttribute(name);
        if (value) texts.push({ where: `${element.tagName.toLowerCase()}[${name}]`, text: value });
      }
    }
    return texts;
  });
}

/** The English words the page shows now, each with where it was and the text around it. */
export async function englishOnPage(page) {
  const findings = [];
  for (const { where, text } of await shownTexts(page)) {
    for (const word of englishWordsIn(text)) findings.push({ word, where, text: text.trim() });
  }
  return findings;
}
