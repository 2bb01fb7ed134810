/** The steps of the guided tour, in the order it runs them. */
export type TourStepId =
  | "agent-toggle"
  | "agent-input"
  | "estimate-drafts"
  | "estimate-45"
  | "schedule-drafts"
  | "schedule-today"
  | "tasks-overview"
  | "task-play"
  | "task-complete"
  | "next-task-close";

export type TourArrow = "up" | "down" | "right" | "left" | "none";

/** How a step moves on: a click anywhere, a click on its targets, or something else noticed. */
export type TourAdvance = "anywhere" | "target" | "elsewhere";

export interface TourStep {
  id: TourStepId;
  /** The `data-onboarding-id` of the element pointed at (the first one in the page). */
  target: string;
  /**
   * The mark of what reveals the target while it is hidden (the menu's button for an entry of
   * the closed menu): pointed at instead, so the step shows at once.
   */
  revealer?: string;
  /** More marks that are highlighted as well; every element carrying one counts. */
  extraTarget?: string;
  message: string | null;
  arrow: TourArrow;
  advance: TourAdvance;
  /** The click on a target advances only: the page never sees it. */
  swallow?: boolean;
  spotlight?: boolean;
  lockScroll?: boolean;
  compact?: boolean;
}

export const TOUR_STEPS: Readonly<Record<TourStepId, TourStep>> = {
  "agent-toggle": {
    id: "agent-toggle",
    target: "agent-toggle",
    revealer: "planner-menu",
    message: "Comece esvaziando a mente",
    // Beside the menu, never over its other entries.
    arrow: "right",
    advance: "elsewhere",
    spotlight: true,
    lockScroll: true,
  },
  "agent-input": {
    id: "agent-input",
    target: "agent-input",
    message: "Escreva suas tarefas aqui",
    arrow: "down",
    advance: "anywhere",
  },
  "estimate-drafts": {
    id: "estimate-drafts",
    target: "task-estimate",
    message: "Dê tamanho às suas tarefas",
    arrow: "down",
    advance: "elsewhere",
  },
  "estimate-45": {
    id: "estimate-45",
    target: "estimate-option-45",
    message: null,
    arrow: "right",
    advance: "elsewhere",
  },
  "schedule-drafts": {
    id: "schedule-drafts",
    target: "schedule-drafts",
    message: "Defina data e hora automaticamente",
    arrow: "down",
    advance: "elsewhere",
  },
  "schedule-today": {
    id: "schedule-today",
    target: "schedule-option-today",
    message: null,
    arrow: "right",
    advance: "elsewhere",
  },
  "tasks-overview": {
    id: "tasks-overview",
    target: "task-list-panel",
    extraTarget: "calendar-event",
    message: "Acompanhe suas tarefas pelo painel e calendário",
    arrow: "none",
    advance: "target",
    swallow: true,
  },
  "task-play": {
    id: "task-play",
    target: "task-play",
    message: "Foque durante a execução",
    arrow: "right",
    advance: "target",
  },
  "task-complete": {
    id: "task-complete",
    target: "task-complete",
    message: "Mantenha o foco na tarefa atual, e conclua ao terminar",
    arrow: "up",
    advance: "target",
    compact: true,
  },
  "next-task-close": {
    id: "next-task-close",
    target: "task-window-close",
    message: "Sair do modo foco",
    arrow: "up",
    advance: "target",
    compact: true,
  },
};

/** What the tour writes for the user in the assistant: two groups of tasks to draft. */
export const TOUR_PREFILL = [
  "Trabalho",
  "- Preparar apresentação",
  "- Revisar relatório",
  "",
  "Pessoal",
  "- Comprar presente Davino",
].join("\n");
