import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { appServices } from "./app-services";
import { ServicesProvider } from "./services-provider";
import { useServices } from "./use-services";

describe("useServices", () => {
  it("names its provider when used outside it", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useServices())).toThrow(
      "useServices must be used within a ServicesProvider",
    );
    vi.restoreAllMocks();
  });

  it("gives the services of the nearest provider", () => {
    const fakes = { ...appServices, now: () => new Date(2026, 2, 10, 9) };
    const wrapper = ({ children }: { children: ReactNode }) => (
      <ServicesProvider services={appServices}>
        <ServicesProvider services={fakes}>{children}</ServicesProvider>
      </ServicesProvider>
    );
    const { result } = renderHook(() => useServices(), { wrapper });
    expect(result.current).toBe(fakes);
  });
});
