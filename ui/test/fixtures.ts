// Backend replies as the records describe them, for stub-served tests.
export const ID = "0b5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11";
export const AT = "2026-03-01T10:00:00.000Z";

export const category = {
  id: ID,
  userId: ID,
  name: "Trabalho",
  color: "blue",
  isDefault: false,
  createdAt: AT,
  updatedAt: AT,
};

export const schedule = {
  id: "s1",
  userId: "u1",
  taskId: ID,
  title: null,
  type: null,
  isCanceled: false,
  startDate: AT,
  endDate: AT,
  createdAt: AT,
  updatedAt: AT,
};

/** A task as "/tasks/schedules" lists it; "/tasks" sends the same without `schedule`. */
export const task = {
  id: ID,
  userId: ID,
  title: "Ler",
  group: "Estudo",
  categoryId: ID,
  category: { id: ID, name: "Estudo", color: "green" },
  type: "standard",
  estimate: 30,
  status: "ToDo",
  comment: null,
  conclusionDate: null,
  completed: false,
  createdAt: AT,
  updatedAt: AT,
  schedule: {
    id: "s1",
    startDate: AT,
    endDate: "2026-03-01T10:30:00.000Z",
    categoryId: ID,
    createdAt: AT,
    updatedAt: AT,
  },
};

export const taskStatusResult = {
  id: ID,
  title: "Ler",
  group: "Estudo",
  status: "Completed",
  createdAt: AT,
  updatedAt: AT,
};

export const user = { id: ID, name: "Ana", email: "ana@x.io", createdAt: AT, updatedAt: AT };

export const conversation = { id: "c1", userId: "u1", title: null, createdAt: AT, updatedAt: AT };

export const message = (role: "user" | "assistant", metadata: unknown = null) => ({
  id: `m-${role}`,
  conversationId: "c1",
  role,
  content: "Olá",
  metadata,
  createdAt: AT,
});

export const routine = {
  id: ID,
  userId: ID,
  name: "Almoço",
  startTime: "12:00",
  endTime: "13:00",
  kind: "blocked",
  createdAt: AT,
  updatedAt: AT,
};

export const authResponse = {
  access_token: "access-1",
  refresh_token: "refresh-1",
  user: { id: ID, name: "Ana", email: "ana@x.io" },
};
