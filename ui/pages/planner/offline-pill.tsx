/** Said while the profile or the tasks could not be loaded. */
export function OfflinePill() {
  return (
    <span
      role="status"
      className="inline-flex items-center gap-[0.4rem] rounded-full border border-danger/40 bg-danger/15 px-[0.7rem] py-[0.2rem] text-[0.75rem] font-medium text-danger-soft"
    >
      <span aria-hidden="true" className="h-[0.45rem] w-[0.45rem] rounded-full bg-danger" />
      Sem conexão com o servidor
    </span>
  );
}
