import "./typing-dots.css";

const DELAYS_MS = [0, 220, 440];

/** The assistant is writing: three small dots pulsing one after another. */
export function TypingDots() {
  return (
    <div role="status" aria-label="Nivo está escrevendo" className="flex gap-[4px] py-[0.4rem]">
      {DELAYS_MS.map((delay) => (
        <span
          key={delay}
          className="typing-dot h-[4px] w-[4px] rounded-full bg-muted"
          style={{ animationDelay: `${delay}ms` }}
        />
      ))}
    </div>
  );
}
