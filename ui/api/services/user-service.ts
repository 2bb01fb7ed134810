import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import { wrapFailure } from "../client/error-styles";
import { User, type UserChanges } from "../records/user-records";
import { validate } from "../records/validation-error";
import { segment } from "./path-segment";

/** The signed-in user's full profile. */
export function createUserService(client: ApiClient) {
  return {
    getUserById: (id: string): Promise<User> =>
      wrapFailure("Error fetching user:", "Failed to fetch user data", async () =>
        validate(User, (await client.get(`/user/${segment(id)}`)).data),
      ),

    updateMe: (changes: UserChanges): Promise<User> =>
      wrapFailure("Error updating user:", "Failed to update user", async () =>
        validate(User, (await client.patch("/user", changes)).data),
      ),
  };
}

export type UserService = ReturnType<typeof createUserService>;

export const UserService: UserService = createUserService(apiClient);
