// The reader of English words that the accessibility walk relies on: it must catch the English
// that once reached the screens and let Portuguese, dates, names and loanwords through.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { englishWordsIn } from "./english-words.mjs";

describe("the English word reader", () => {
  const cases = [
    ["Drag to move", ["Drag"]],
    ["Failed to send message", ["Failed", "send", "message"]],
    ["standard", ["standard"]],
    ["quick", ["quick"]],
    ["Preview", ["Preview"]],
    ["Loading…", ["Loading"]],
    ["Request failed with status code 400", ["failed", "with", "code"]],
    ["Arraste para mover", []],
    ["Falha ao enviar mensagem", []],
    ["Normal", []],
    ["Rápida", []],
    ["Prévia", []],
    ["Reunião de equipe, quarta, 14:00 a 15:30, Trabalho", []],
    ["Comprar pão, sex., 08:00 a 09:00, Casa", []],
    ["Qua 16 · dez. 2026", []],
    ["Nova conversa na sua agenda", []],
    ["timer", []],
    ["Remover do dia (volta ao backlog)", []],
    ["Conectar Google Agenda", []],
    ["E-mail: caio.1@velmirano.test", []],
  ];
  for (const [text, english] of cases) {
    it(`finds ${english.length ? english.join(", ") : "nothing"} in «${text}»`, () => {
      assert.deepEqual(englishWordsIn(text), english);
    });
  }
});
