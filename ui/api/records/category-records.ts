import { z } from "zod";
import { timestamp, uuid } from "./rules";

export const Category = z.object({
  id: uuid,
  userId: uuid,
  /** Unique per user; tasks refer to it by this name. */
  name: z.string(),
  /** A palette colour name; when empty the screens derive one. */
  color: z.string().nullish(),
  isDefault: z.boolean().default(false),
  createdAt: timestamp,
  updatedAt: timestamp,
});
export type Category = z.infer<typeof Category>;

export const CategoryList = z.array(Category);
