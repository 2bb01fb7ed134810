/** Google's four-colour G, drawn as four arcs of one ring and the bar. */
export function GoogleLogo({ size = 18 }: { size?: number }) {
  return (
    <svg viewBox="0 0 24 24" width={size} height={size} aria-hidden="true" focusable="false">
      <g fill="none" strokeWidth="3.6">
        <path d="M17.66 6.34A8 8 0 0 0 4.48 9.26" stroke="#EA4335" />
        <path d="M4.48 9.26A8 8 0 0 0 5.45 16.59" stroke="#FBBC05" />
        <path d="M5.45 16.59A8 8 0 0 0 18.13 17.14" stroke="#34A853" />
        <path d="M18.13 17.14A8 8 0 0 0 20 12H12" stroke="#4285F4" />
      </g>
    </svg>
  );
}
