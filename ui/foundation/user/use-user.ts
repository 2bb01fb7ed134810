import { useContext } from "react";
import { UserContext, type UserContextValue } from "./user-context";

export function useUser(): UserContextValue {
  const value = useContext(UserContext);
  if (!value) throw new Error("useUser must be used within a UserProvider");
  return value;
}
