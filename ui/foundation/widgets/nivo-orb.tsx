import "./nivo-orb.css";

export interface NivoOrbProps {
  /** Diameter in pixels. */
  size?: number;
  className?: string;
}

/**
 * The assistant's badge: a turning colour disc under a glossy highlight. Decoration only, so it is
 * hidden from assistive technology; the control that shows it carries the name. The disc stands
 * still for people who ask for reduced motion.
 */
export function NivoOrb({ size = 40, className = "" }: NivoOrbProps) {
  return (
    <span
      aria-hidden="true"
      data-testid="nivo-orb"
      className={`nivo-orb ${className}`}
      style={{ width: size, height: size }}
    >
      <span className="nivo-orb-plasma" />
      <span className="nivo-orb-highlight" />
    </span>
  );
}
