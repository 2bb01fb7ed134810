import { useCallback, useEffect, useRef, useState } from "react";
import type { TaskType } from "@/api/records/task-records";
import type { DurationChoice } from "@/planner/helpers/duration-choices";
import type { NewTaskEntry } from "@/planner/operations/task-operations";
import type { DayPartKey } from "./day-parts";

/** Where the one open composer sits: in a part of a day, or right under an item. */
export type ComposerPlace =
  { kind: "part"; day: number; part: DayPartKey } | { kind: "after"; itemId: string };

export type ComposerMenu = "duration" | "category";

/** What a submit asks of the list: place the task, or answer false when the place takes none. */
export type CreateInPlace = (
  place: ComposerPlace,
  entry: NewTaskEntry,
  follow: (fromId: string, toId: string) => void,
) => boolean;

export const samePlace = (a: ComposerPlace | null, b: ComposerPlace): boolean =>
  a !== null &&
  (a.kind === "part" && b.kind === "part"
    ? a.day === b.day && a.part === b.part
    : a.kind === "after" && b.kind === "after" && a.itemId === b.itemId);

/**
 * The list's task composer: one at a time, opened in a part or after an item. It keeps its
 * length and category between tasks and stays open after each one, so tasks can be typed in a
 * row; an after-item composer moves under each task it creates, chaining them.
 */
export function useComposer(defaultCategory: string, create: CreateInPlace) {
  const [place, setPlace] = useState<ComposerPlace | null>(null);
  const [title, setTitle] = useState("");
  const [category, setCategory] = useState(defaultCategory);
  const [minutes, setMinutes] = useState(30);
  const [type, setType] = useState<TaskType>("standard");
  const [menu, setMenu] = useState<ComposerMenu | null>(null);
  const [newCategory, setNewCategory] = useState("");
  const titleRef = useRef<HTMLInputElement | null>(null);

  // The composer's category follows the default category whenever that changes.
  const [seenDefault, setSeenDefault] = useState(defaultCategory);
  if (seenDefault !== defaultCategory) {
    setSeenDefault(defaultCategory);
    setCategory(defaultCategory);
  }

  const reset = useCallback(() => {
    setPlace(null);
    setTitle("");
    setCategory(defaultCategory);
    setMinutes(30);
    setType("standard");
    setMenu(null);
    setNewCategory("");
  }, [defaultCategory]);

  const open = useCallback((next: ComposerPlace) => {
    setPlace(next);
    setTitle("");
    setMenu(null);
  }, []);

  const latest = useRef({ title, menu, reset });
  useEffect(() => {
    latest.current = { title, menu, reset };
  });

  // Choices are made with the pointer in menus; the typing goes on in the title field.
  const refocusTitle = () => window.setTimeout(() => titleRef.current?.focus(), 0);

  const follow = (fromId: string, toId: string) =>
    setPlace((current) =>
      current?.kind === "after" && current.itemId === fromId
        ? { kind: "after", itemId: toId }
        : current,
    );

  return {
    place,
    title,
    setTitle,
    category,
    minutes,
    type,
    menu,
    newCategory,
    setNewCategory,
    titleRef,
    openPart: (day: Date, part: DayPartKey) => open({ kind: "part", day: day.getTime(), part }),
    openAfter: (itemId: string) => open({ kind: "after", itemId }),
    close: reset,
    toggleMenu: (kind: ComposerMenu) => setMenu((current) => (current === kind ? null : kind)),
    closeMenu() {
      setMenu(null);
      refocusTitle();
    },
    chooseDuration(choice: DurationChoice) {
      setMinutes(choice.minutes);
      setType(choice.type);
      setMenu(null);
      refocusTitle();
    },
    chooseCategory(name: string) {
      setCategory(name);
      setNewCategory("");
      setMenu(null);
      refocusTitle();
    },
    /** A category renamed elsewhere: the composer follows when it had the old name. */
    followRename(from: string, to: string) {
      setCategory((current) => (current === from ? to : current));
    },
    /**
     * The title field lost the focus: a blank composer with no menu open closes. Judged a turn
     * later, because a composer that moved under the task it just created has taken it back.
     */
    leaveTitle() {
      window.setTimeout(() => {
        const { title: text, menu: open, reset: close } = latest.current;
        if (titleRef.current && document.activeElement === titleRef.current) return;
        if (text.trim() === "" && open === null) close();
      }, 0);
    },
    submit() {
      const text = title.trim();
      if (text === "" || place === null) return;
      const entry: NewTaskEntry = { title: text, group: category, type, estimate: minutes };
      if (!create(place, entry, follow)) return;
      setTitle("");
      setMenu(null);
      setNewCategory("");
    },
  };
}

export type ComposerControls = ReturnType<typeof useComposer>;
