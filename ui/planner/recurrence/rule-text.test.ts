import { describeRule, CUSTOM_RULE_TEXT, type RuleTextOptions } from "./rule-text";

describe("describeRule", () => {
  const cases: Array<[string, RuleTextOptions, string]> = [
    ["FREQ=DAILY", {}, "Todo dia"],
    ["RRULE:FREQ=DAILY", {}, "Todo dia"],
    ["FREQ=DAILY;INTERVAL=15", {}, "A cada 15 dias"],
    ["FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", {}, "Dias úteis"],
    ["FREQ=DAILY;BYDAY=FR,TH,WE,TU,MO", {}, "Dias úteis"],
    ["FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR,SA,SU", {}, "Todo dia"],
    ["FREQ=WEEKLY;BYDAY=MO,WE", { time: "09:00" }, "Toda segunda e quarta às 09:00"],
    ["FREQ=WEEKLY;BYDAY=WE,MO;WKST=MO", { time: "09:00" }, "Toda segunda e quarta às 09:00"],
    ["FREQ=WEEKLY;BYDAY=TU,TH,SA", {}, "Toda terça, quinta e sábado"],
    ["FREQ=WEEKLY;BYDAY=SA,SU", {}, "Todo sábado e domingo"],
    ["FREQ=WEEKLY;BYDAY=SU", { time: "18:30" }, "Todo domingo às 18:30"],
    ["FREQ=WEEKLY", {}, "Toda semana"],
    ["FREQ=WEEKLY;INTERVAL=2;UNTIL=20260630", {}, "A cada 2 semanas, até 30/06"],
    ["FREQ=WEEKLY;INTERVAL=2;UNTIL=20260630T235959Z", {}, "A cada 2 semanas, até 30/06"],
    ["FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,FR", {}, "A cada 3 semanas, na segunda e sexta"],
    ["FREQ=MONTHLY;BYMONTHDAY=5", {}, "Todo dia 5"],
    ["FREQ=MONTHLY;BYMONTHDAY=10,25", {}, "Todo dia 10 e 25"],
    ["FREQ=MONTHLY;BYMONTHDAY=31", {}, "Todo dia 31"],
    ["FREQ=MONTHLY;BYMONTHDAY=-1", {}, "No último dia do mês"],
    ["FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=1", {}, "A cada 3 meses, no dia 1"],
    ["FREQ=MONTHLY", { startDate: "2027-01-12" }, "Todo dia 12"],
    ["FREQ=MONTHLY;BYDAY=-1FR", {}, "Na última sexta-feira do mês"],
    ["FREQ=MONTHLY;BYDAY=FR;BYSETPOS=-1", {}, "Na última sexta-feira do mês"],
    ["FREQ=MONTHLY;BYDAY=3TU", {}, "Na terceira terça-feira do mês"],
    ["FREQ=MONTHLY;BYDAY=+1SA", { time: "10:00" }, "No primeiro sábado do mês às 10:00"],
    ["FREQ=MONTHLY;BYDAY=-2SU", {}, "No penúltimo domingo do mês"],
    ["FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", {}, "Todo ano em 29/02"],
    ["FREQ=YEARLY", { startDate: "2026-12-25" }, "Todo ano em 25/12"],
    ["FREQ=YEARLY;INTERVAL=2;BYMONTH=7;BYMONTHDAY=4", {}, "A cada 2 anos em 04/07"],
    ["FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", {}, "Na quarta quinta-feira de novembro"],
    ["FREQ=DAILY;COUNT=3", {}, "Todo dia, 3 vezes"],
    ["FREQ=WEEKLY;BYDAY=TH;COUNT=1", {}, "Toda quinta, 1 vez"],
    [
      "FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20270131",
      { startDate: "2026-11-27", time: "17:00" },
      "Na última sexta-feira do mês às 17:00, até 31/01/2027",
    ],
    ["FREQ=DAILY;UNTIL=20261231", { startDate: "2026-12-01" }, "Todo dia, até 31/12"],
  ];

  it.each(cases)("says %s %o as %j", (rule, options, text) => {
    expect(describeRule(rule, options)).toBe(text);
  });

  it.each([
    "",
    "FREQ=HOURLY",
    "BYDAY=MO",
    "FREQ=WEEKLY;BYDAY=XX",
    "FREQ=DAILY;INTERVAL=0",
    "FREQ=MONTHLY;BYDAY=9MO",
    "FREQ=MONTHLY;BYMONTHDAY=-9",
  ])("falls back to a plain sentence for %j", (rule) => {
    expect(describeRule(rule)).toBe(CUSTOM_RULE_TEXT);
  });
});
