/** A turning ring; `size` and colours come from the caller's classes. */
export function Spinner({ className = "h-[14px] w-[14px] border-2" }: { className?: string }) {
  return (
    <span
      aria-hidden="true"
      className={`inline-block shrink-0 animate-spin rounded-full border-current border-t-transparent ${className}`}
    />
  );
}
