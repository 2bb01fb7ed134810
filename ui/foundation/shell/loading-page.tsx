/** The whole window while the sign-in state is read: a ring whose lower edge is drawn. */
export function LoadingPage() {
  return (
    <div className="flex min-h-screen items-center justify-center bg-planner">
      <div
        role="status"
        aria-label="Carregando"
        className="h-[40px] w-[40px] animate-spin rounded-full border-b-2 border-primary"
      />
    </div>
  );
}
