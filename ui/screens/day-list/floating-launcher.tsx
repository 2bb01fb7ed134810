import { useEffect, useRef, useState, type PointerEvent } from "react";
import { NivoOrb } from "@/foundation/widgets/nivo-orb";
import {
  clampLauncherPosition,
  LAUNCHER_POSITION_KEY,
  LAUNCHER_SIZE,
  movedEnough,
  parseLauncherPosition,
  type LauncherPosition,
} from "./launcher-position";

/** The event a plain click on the launcher announces to whoever listens for it. */
export const LAUNCH_EVENT = "nivo:launch";

// A position is a convenience: a store that cannot be read or written changes nothing else.
function readStored(): LauncherPosition | null {
  try {
    return parseLauncherPosition(window.localStorage.getItem(LAUNCHER_POSITION_KEY));
  } catch {
    return null;
  }
}
function writeStored(position: LauncherPosition | null) {
  try {
    if (position) window.localStorage.setItem(LAUNCHER_POSITION_KEY, JSON.stringify(position));
    else window.localStorage.removeItem(LAUNCHER_POSITION_KEY);
  } catch {
    // Ignored on purpose: the default place comes back next time.
  }
}

function useWindowSize() {
  const [size, setSize] = useState(() => ({
    width: window.innerWidth,
    height: window.innerHeight,
  }));
  useEffect(() => {
    const follow = () => setSize({ width: window.innerWidth, height: window.innerHeight });
    window.addEventListener("resize", follow);
    return () => window.removeEventListener("resize", follow);
  }, []);
  return size;
}

interface Press {
  pointerId: number;
  from: LauncherPosition;
  /** Where in the launcher it was grabbed. */
  offset: LauncherPosition;
  dragging: boolean;
}

export interface FloatingLauncherProps {
  /** The day has no items: the launcher waits in the middle instead of the corner. */
  centered: boolean;
  onLaunch(): void;
}

/**
 * The assistant's orb over a one-day list. A click opens the assistant; a drag moves it and the
 * place is kept; a double click sends it back to its default place.
 */
export function FloatingLauncher({ centered, onLaunch }: FloatingLauncherProps) {
  const [stored, setStored] = useState(readStored);
  const [dragged, setDragged] = useState<LauncherPosition | null>(null);
  const press = useRef<Press | null>(null);
  const windowSize = useWindowSize();

  const launch = () => {
    window.dispatchEvent(new CustomEvent(LAUNCH_EVENT));
    onLaunch();
  };

  const onPointerDown = (event: PointerEvent<HTMLButtonElement>) => {
    if (event.button !== 0) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    const box = event.currentTarget.getBoundingClientRect();
    press.current = {
      pointerId: event.pointerId,
      from: { x: event.clientX, y: event.clientY },
      offset: { x: event.clientX - box.left, y: event.clientY - box.top },
      dragging: false,
    };
  };
  const onPointerMove = (event: PointerEvent<HTMLButtonElement>) => {
    const current = press.current;
    if (!current || current.pointerId !== event.pointerId) return;
    const at = { x: event.clientX, y: event.clientY };
    if (!current.dragging && !movedEnough(current.from, at)) return;
    current.dragging = true;
    setDragged(
      clampLauncherPosition({ x: at.x - current.offset.x, y: at.y - current.offset.y }, windowSize),
    );
  };
  const onPointerUp = (event: PointerEvent<HTMLButtonElement>) => {
    const current = press.current;
    if (!current || current.pointerId !== event.pointerId) return;
    press.current = null;
    if (!current.dragging) {
      launch();
      return;
    }
    const placed = clampLauncherPosition(
      { x: event.clientX - current.offset.x, y: event.clientY - current.offset.y },
      windowSize,
    );
    writeStored(placed);
    setStored(placed);
    setDragged(null);
  };

  const position = dragged ?? (stored && clampLauncherPosition(stored, windowSize));
  const grabbing = dragged !== null;
  return (
    <button
      id="nivo-floating-launcher"
      type="button"
      title="Falar com a Nivo (arraste para mover, clique duplo para redefinir)"
      aria-label="Falar com a Nivo"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={() => {
        press.current = null;
        setDragged(null);
      }}
      // Keyboard presses come without a pointer: they open the assistant too.
      onClick={(event) => event.detail === 0 && launch()}
      onDoubleClick={() => {
        writeStored(null);
        setStored(null);
      }}
      className={`z-[50] rounded-full p-0 transition-[filter] hover:brightness-125 focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none ${
        grabbing ? "cursor-grabbing" : "cursor-grab"
      }`}
      style={
        position
          ? { position: "fixed", left: position.x, top: position.y, touchAction: "none" }
          : {
              position: "absolute",
              bottom: 40,
              left: centered
                ? `calc(50% - ${LAUNCHER_SIZE / 2}px)`
                : `calc(100% - ${40 + LAUNCHER_SIZE}px)`,
              transition: "left 400ms cubic-bezier(0.4, 0, 0.2, 1)",
              touchAction: "none",
            }
      }
    >
      <NivoOrb size={LAUNCHER_SIZE} />
    </button>
  );
}
