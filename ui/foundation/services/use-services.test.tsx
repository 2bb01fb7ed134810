import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { appServices, type Services } from "./services";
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

  it("gives the fakes a test passes and the app's services for the rest", () => {
    const fakes: Partial<Services> = { now: () => new Date(2026, 2, 10, 9) };
    const wrapper = ({ children }: { children: ReactNode }) => (
      <ServicesProvider services={fakes}>{children}</ServicesProvider>
    );
    const { result } = renderHook(() => useServices(), { wrapper });
    expect(result.current.now()).toEqual(new Date(2026, 2, 10, 9));
    expect(result.current.tasks).toBe(appServices.tasks);
  });
});
