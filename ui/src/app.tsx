/** Placeholder shell until the routes and providers arrive. */
export function App() {
  return (
    <main className="flex min-h-screen items-center justify-center">
      <h1 className="text-2xl" style={{ fontFamily: "Marcellus, serif" }}>
        Velmirano
      </h1>
    </main>
  );
}
