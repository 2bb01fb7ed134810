import { LOADING_BLOCKS, SLOT_HEIGHT } from "./grid-geometry";

/** Faint pulsing blocks that stand for entries while the week loads; still, at the pulse's middle,
 * for a person who asked for less motion. */
export function LoadingBlocks({ column }: { column: number }) {
  return (
    <>
      {LOADING_BLOCKS[column].map(({ slot, slots }) => (
        <div
          key={slot}
          data-testid="loading-block"
          aria-hidden="true"
          className="pointer-events-none absolute right-[0.375rem] left-[0.25rem] animate-slot-pulse rounded-md bg-white motion-reduce:animate-none motion-reduce:opacity-[0.055]"
          style={{ top: slot * SLOT_HEIGHT, height: slots * SLOT_HEIGHT - 2 }}
        />
      ))}
    </>
  );
}
