import { z } from "zod/mini";
import { timestamp, uuid } from "./rules";

export const Category = z.object({
  id: uuid,
  userId: uuid,
  /** Unique per user; tasks refer to it by this name. */
  name: z.string(),
  /** A palette colour name; when empty the screens derive one. */
  color: z.nullish(z.string()),
  isDefault: z._default(z.boolean(), false),
  createdAt: timestamp,
  updatedAt: timestamp,
});
export type Category = z.infer<typeof Category>;

export const CategoryList = z.array(Category);
