import type { ReactNode } from "react";
import type { Services } from "./services";
import { ServicesContext } from "./services-context";

/**
 * Hands the services to everything below: each window's root gives its own, a test its fakes.
 * `services` should keep its identity across renders, as stores are built from it once.
 */
export function ServicesProvider({
  services,
  children,
}: {
  services: Services;
  children: ReactNode;
}) {
  return <ServicesContext.Provider value={services}>{children}</ServicesContext.Provider>;
}
