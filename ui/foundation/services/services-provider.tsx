import { useMemo, type ReactNode } from "react";
import { appServices, type Services } from "./services";
import { ServicesContext } from "./services-context";

/**
 * Hands the services to everything below. A test passes the ones it fakes; the others are the
 * app's. `services` should keep its identity across renders, as stores are built from it once.
 */
export function ServicesProvider({
  services,
  children,
}: {
  services?: Partial<Services>;
  children: ReactNode;
}) {
  const value = useMemo(() => ({ ...appServices, ...services }), [services]);
  return <ServicesContext.Provider value={value}>{children}</ServicesContext.Provider>;
}
