import { useState } from "react";
import {
  readCollapsedSections,
  writeCollapsedSections,
  type CollapsedSections,
} from "./collapsed-sections";

/** The sections' collapse state, remembered across restarts. */
export function useCollapsedSections() {
  const [collapsed, setCollapsed] = useState<CollapsedSections>(() => readCollapsedSections());
  const toggle = (section: keyof CollapsedSections) => {
    const next = { ...collapsed, [section]: !collapsed[section] };
    setCollapsed(next);
    writeCollapsedSections(next);
  };
  return { collapsed, toggle };
}
