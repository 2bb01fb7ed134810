import { useEffect, useState } from "react";
import { BrandMark } from "@/foundation/brand/brand-mark";

/** "Começar" can be pressed only once the greeting has played this long. */
export const START_DELAY_MS = 1100;

/** The greeting: the logo rising out of a breathing halo, then "Começar". */
export function WelcomeStep({ onStart }: { onStart: () => void }) {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setReady(true), START_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  return (
    <div className="flex flex-col items-center text-center">
      <div className="relative flex h-[240px] w-[240px] items-center justify-center">
        <div aria-hidden="true" className="absolute inset-0 flex items-center justify-center">
          <div className="h-[320px] w-[320px] shrink-0 animate-velmirano-halo rounded-full bg-primary/30 blur-[60px]" />
        </div>
        <BrandMark size={128} className="relative animate-velmirano-logo-rise" />
      </div>
      <h1 className="mt-[1rem] mb-0 animate-velmirano-fade-up font-display text-[2.1rem] leading-tight font-normal text-white">
        Bem-vindo(a) ao Velmirano
      </h1>
      <button
        type="button"
        onClick={onStart}
        disabled={!ready}
        className={`mt-[2.25rem] rounded-full bg-white px-[2.25rem] py-[0.7rem] text-[1rem] font-semibold text-planner shadow-[0_8px_28px_rgba(59,130,246,0.25)] transition-[opacity,transform,background-color] duration-300 ease-out hover:bg-bright focus-visible:ring-2 focus-visible:ring-primary focus-visible:ring-offset-2 focus-visible:ring-offset-planner focus-visible:outline-none ${
          ready ? "translate-y-0 opacity-100" : "pointer-events-none translate-y-[0.5rem] opacity-0"
        }`}
      >
        Começar
      </button>
    </div>
  );
}
