import { useContext } from "react";
import type { Services } from "./services";
import { ServicesContext } from "./services-context";

export function useServices(): Services {
  const services = useContext(ServicesContext);
  if (!services) throw new Error("useServices must be used within a ServicesProvider");
  return services;
}
