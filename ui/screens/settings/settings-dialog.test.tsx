import { act, configure, screen, waitFor, within } from "@testing-library/react";
import userEvent, { type UserEvent } from "@testing-library/user-event";
import { useState, type ReactNode } from "react";
import { ApiError } from "@/api/client/api-error";
import type { Routine, RoutineInput } from "@/api/records/routine-records";
import type { User, UserChanges } from "@/api/records/user-records";
import type { Services } from "@/foundation/services/services";
import { profile, renderInSession, userValue } from "@/foundation/testing/session-providers";
import { UserContext } from "@/foundation/user/user-context";
import { SettingsDialog } from "./settings-dialog";

// A save walks through several requests; on a busy machine that takes more than a second.
configure({ asyncUtilTimeout: 5000 });

const ids = {
  lunch: "5d1c1a8e-0000-4000-8000-000000000001",
  gym: "5d1c1a8e-0000-4000-8000-000000000002",
  walk: "5d1c1a8e-0000-4000-8000-000000000003",
};
let created = 0;

function routine(changes: Partial<Routine>): Routine {
  return {
    id: ids.lunch,
    userId: profile().id,
    name: "Almoço",
    startTime: "12:00",
    endTime: "13:00",
    kind: "blocked",
    createdAt: "2026-01-05T12:00:00.000Z",
    updatedAt: "2026-01-05T12:00:00.000Z",
    ...changes,
  };
}

/** Lets every other waiting step run, so a request that should wait is seen waiting. */
const otherStepsRun = () => new Promise((done) => setTimeout(done, 0));

/**
 * Services that note each request as it starts ("→") and as it ends ("←"), so the order of the
 * save's steps shows; `refuse` names requests to fail once.
 */
function recordingServices(stored: Routine[], refuse: Set<string> = new Set()) {
  const log: string[] = [];
  const refused = (what: string) => {
    if (!refuse.delete(what)) return;
    throw new ApiError("http", { method: "POST", path: "/" }, { status: 400, body: {} });
  };
  const send = async <T,>(what: string, reply: () => T): Promise<T> => {
    log.push(`→ ${what}`);
    await otherStepsRun();
    refused(what);
    log.push(`← ${what}`);
    return reply();
  };
  const text = (input: RoutineInput) => `${input.name} ${input.startTime}–${input.endTime}`;
  const services = {
    routines: {
      list: vi.fn(async () => stored),
      create: vi.fn((input: RoutineInput) =>
        send(`create ${text(input)}`, () =>
          routine({ ...input, id: `5d1c1a8e-0000-4000-8000-1000000000${10 + ++created}` }),
        ),
      ),
      update: vi.fn((id: string, input: RoutineInput) =>
        send(`update ${id} ${text(input)}`, () => routine({ ...input, id })),
      ),
      remove: vi.fn((id: string) => send(`remove ${id}`, () => undefined)),
    },
    updateMe: vi.fn((changes: UserChanges) =>
      send(`profile ${changes.startTime}–${changes.endTime}`, () => profile(changes)),
    ),
  };
  return { services, log };
}

/** The recording calls as the dialog reaches them. */
const served = ({ services }: ReturnType<typeof recordingServices>) =>
  ({
    routines: services.routines,
    user: { updateMe: services.updateMe },
  }) as unknown as Partial<Services>;

/**
 * The profile as the app holds it: `setUser` replaces it for every reader. The button stands for
 * a change made elsewhere (another fetch of the profile).
 */
function LiveUser(props: {
  initial: User;
  elsewhere: User;
  onSet(user: User | null): void;
  children: ReactNode;
}) {
  const [user, setUser] = useState<User | null>(props.initial);
  const set = (next: User | null) => {
    props.onSet(next);
    setUser(next);
  };
  return (
    <UserContext.Provider value={userValue({ user, setUser: set })}>
      <button type="button" onClick={() => setUser(props.elsewhere)}>
        Mudar o perfil
      </button>
      {props.children}
    </UserContext.Provider>
  );
}

const elsewhere = profile({ startTime: "09:00", endTime: "18:00" });

function renderDialog(options: { user: User; routines: Routine[]; refuse?: string[] }) {
  const recording = recordingServices(options.routines, new Set(options.refuse));
  const { services, log } = recording;
  const onClose = vi.fn();
  const setUser = vi.fn();
  const dialogWith = (open: boolean) => (
    <LiveUser initial={options.user} elsewhere={elsewhere} onSet={setUser}>
      <SettingsDialog open={open} onClose={onClose} />
    </LiveUser>
  );
  const view = renderInSession(dialogWith(true), { services: served(recording) });
  const rerender = (open: boolean) => view.rerender(dialogWith(open));
  return { services, log, onClose, setUser, rerender, events: userEvent.setup() };
}

const dialog = () => screen.getByRole("dialog", { name: "Configurações" });
const button = (name: string) => within(dialog()).getByRole("button", { name });
const loaded = () => within(dialog()).findByText("Janela do dia");

async function pickTime(events: UserEvent, group: string, hour: string, to: string) {
  await events.click(
    within(screen.getByRole("group", { name: group })).getByRole("button", {
      name: `Hora ${hour}`,
    }),
  );
  await events.click(screen.getByRole("option", { name: to }));
}

const nameFields = () => within(dialog()).queryAllByRole("textbox", { name: "Nome da pausa" });

describe("SettingsDialog saving", () => {
  it.each<{
    name: string;
    user: User;
    routines: Routine[];
    edit(events: UserEvent): Promise<void>;
    sent: string[];
  }>([
    {
      name: "an unchanged window and pause send nothing",
      user: profile({ startTime: "08:00", endTime: "22:00" }),
      routines: [routine({})],
      edit: async () => {},
      sent: [],
    },
    {
      name: "a profile without a window, left at 07:00–23:00, sends no profile update",
      user: profile({ startTime: null, endTime: null }),
      routines: [],
      edit: async () => {},
      sent: [],
    },
    {
      name: "only the end changed sends both start and end",
      user: profile({ startTime: "08:00", endTime: "23:00" }),
      routines: [routine({})],
      edit: (events) => pickTime(events, "Fim do dia", "23", "21"),
      sent: ["→ profile 08:00–21:00", "← profile 08:00–21:00"],
    },
    {
      name: "only a pause's name changed sends one update and no profile",
      user: profile({ startTime: "08:00", endTime: "22:00" }),
      routines: [routine({})],
      edit: async (events) => {
        await events.clear(nameFields()[0]);
        await events.type(nameFields()[0], "Almoço longo");
      },
      sent: [
        `→ update ${ids.lunch} Almoço longo 12:00–13:00`,
        `← update ${ids.lunch} Almoço longo 12:00–13:00`,
      ],
    },
    {
      name: "a cleared name is saved as Pausa; blanks added around a name change nothing",
      user: profile({ startTime: "08:00", endTime: "22:00" }),
      routines: [
        routine({}),
        routine({ id: ids.walk, name: "Caminhada", startTime: "18:00", endTime: "18:30" }),
      ],
      edit: async (events) => {
        await events.clear(nameFields()[0]);
        await events.type(nameFields()[1], "  ");
      },
      sent: [`→ update ${ids.lunch} Pausa 12:00–13:00`, `← update ${ids.lunch} Pausa 12:00–13:00`],
    },
    {
      name: "removing one pause and adding another deletes before creating",
      user: profile({ startTime: "08:00", endTime: "22:00" }),
      routines: [routine({})],
      edit: async (events) => {
        await events.click(button("Remover pausa"));
        await events.click(button("+ Adicionar pausa"));
        await events.type(nameFields()[0], "Academia");
      },
      sent: [
        `→ remove ${ids.lunch}`,
        `← remove ${ids.lunch}`,
        "→ create Academia 14:00–14:30",
        "← create Academia 14:00–14:30",
      ],
    },
    {
      name: "a pause stored without times is updated with the 12:00–13:00 it shows",
      user: profile({ startTime: "08:00", endTime: "22:00" }),
      routines: [routine({ startTime: null, endTime: null })],
      edit: async () => {
        const start = screen.getByRole("group", { name: "Início da pausa 1" });
        const end = screen.getByRole("group", { name: "Fim da pausa 1" });
        expect(within(start).getByRole("button", { name: "Hora 12" })).toBeInTheDocument();
        expect(within(end).getByRole("button", { name: "Hora 13" })).toBeInTheDocument();
      },
      sent: [
        `→ update ${ids.lunch} Almoço 12:00–13:00`,
        `← update ${ids.lunch} Almoço 12:00–13:00`,
      ],
    },
    {
      name: "a new window and a new pause: the profile first, then the creation",
      user: profile({ startTime: "08:00", endTime: "23:00" }),
      routines: [],
      edit: async (events) => {
        await pickTime(events, "Início do dia", "08", "07");
        await events.click(button("+ Adicionar pausa"));
      },
      sent: [
        "→ profile 07:00–23:00",
        "← profile 07:00–23:00",
        "→ create Pausa 14:00–14:30",
        "← create Pausa 14:00–14:30",
      ],
    },
  ])("$name", async ({ user, routines, edit, sent }) => {
    const { events, log, onClose } = renderDialog({ user, routines });
    await loaded();
    await edit(events);
    await events.click(button("Salvar"));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(log).toEqual(sent);
  });

  it("makes the saved profile the current user, without reloading over the edits", async () => {
    const { events, services, onClose, setUser } = renderDialog({
      user: profile({ startTime: "08:00", endTime: "23:00" }),
      routines: [],
    });
    let answer!: (user: User) => void;
    vi.mocked(services.updateMe).mockReturnValueOnce(new Promise((done) => (answer = done)));
    await loaded();
    await pickTime(events, "Fim do dia", "23", "21");
    await events.click(button("+ Adicionar pausa"));
    await events.click(button("Salvar"));
    expect(button("Salvando")).toBeDisabled();
    expect(button("Cancelar")).toBeDisabled();

    const saved = profile({ startTime: "08:00", endTime: "21:00" });
    await act(async () => answer(saved));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(setUser.mock.calls).toEqual([[saved]]);
    expect(services.routines.create).toHaveBeenCalledTimes(1);
    expect(services.routines.list).toHaveBeenCalledTimes(1);
  });

  it("loads again when the profile's window changes elsewhere while it is open", async () => {
    const { services, events } = renderDialog({
      user: profile({ startTime: "08:00" }),
      routines: [],
    });
    await loaded();
    await events.click(screen.getByRole("button", { name: "Mudar o perfil" }));
    await waitFor(() => expect(services.routines.list).toHaveBeenCalledTimes(2));
    const start = await screen.findByRole("group", { name: "Início do dia" });
    expect(within(start).getByRole("button", { name: "Hora 09" })).toBeInTheDocument();
  });

  it("keeps the dialog open with the failure shown, and a second Salvar sends only what is left", async () => {
    const { events, log, onClose } = renderDialog({
      user: profile({ startTime: "08:00", endTime: "23:00" }),
      routines: [routine({}), routine({ id: ids.gym, name: "Academia" })],
      refuse: ["create Pausa 14:00–14:30"],
    });
    await loaded();
    await pickTime(events, "Fim do dia", "23", "21");
    const gym = nameFields()[1].closest("li")!;
    await events.click(within(gym).getByRole("button", { name: "Remover pausa" }));
    // Two new pauses; the first creation is refused, the second goes through.
    await events.click(button("+ Adicionar pausa"));
    await events.click(button("+ Adicionar pausa"));
    await events.click(button("Salvar"));

    expect(await within(dialog()).findByRole("alert")).toHaveTextContent(
      "Erro ao salvar configurações",
    );
    expect(log).toEqual([
      "→ profile 08:00–21:00",
      "← profile 08:00–21:00",
      `→ remove ${ids.gym}`,
      `← remove ${ids.gym}`,
      "→ create Pausa 14:00–14:30",
      "→ create Pausa 14:00–14:30",
      "← create Pausa 14:00–14:30",
    ]);
    expect(onClose).not.toHaveBeenCalled();
    expect(nameFields().map((field) => (field as HTMLInputElement).value)).toEqual([
      "Almoço",
      "",
      "",
    ]);

    log.length = 0;
    await events.click(button("Salvar"));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(log).toEqual(["→ create Pausa 14:00–14:30", "← create Pausa 14:00–14:30"]);
  });

  it("shows its own words for a failure without a text", async () => {
    const { events, services } = renderDialog({ user: profile(), routines: [routine({})] });
    await loaded();
    vi.mocked(services.routines.remove).mockRejectedValueOnce(new Error(""));
    await events.click(button("Remover pausa"));
    await events.click(button("Salvar"));
    expect(await within(dialog()).findByRole("alert")).toHaveTextContent(
      "Erro ao salvar configurações",
    );
  });
});

describe("SettingsDialog loading", () => {
  it("shows the profile's window and its blocked pauses only, or says there are none", async () => {
    const { rerender, services } = renderDialog({
      user: profile({ startTime: "06:00", endTime: "20:00" }),
      routines: [
        routine({}),
        routine({
          id: ids.gym,
          name: "Foco",
          kind: "preference",
          startTime: "09:00",
          endTime: "11:00",
        }),
      ],
    });
    expect(within(dialog()).getByText("Carregando…")).toBeInTheDocument();
    expect(button("Salvar")).toBeDisabled();
    await loaded();
    const hour = (group: string) =>
      within(screen.getByRole("group", { name: group })).getAllByRole("button")[0];
    expect(hour("Início do dia")).toHaveAccessibleName("Hora 06");
    expect(hour("Fim do dia")).toHaveAccessibleName("Hora 20");
    expect(nameFields().map((field) => (field as HTMLInputElement).value)).toEqual(["Almoço"]);

    vi.mocked(services.routines.list).mockResolvedValue([]);
    rerender(false);
    rerender(true);
    expect(await within(dialog()).findByText("Nenhuma pausa cadastrada.")).toBeInTheDocument();
  });

  it.each([
    ["the server's text", new Error("Sessão expirada."), "Sessão expirada."],
    ["its own words without one", new Error(""), "Erro ao carregar configurações"],
  ])("shows %s when the pauses cannot be listed", async (_, failure, text) => {
    const recording = recordingServices([]);
    const { services, log } = recording;
    vi.mocked(services.routines.list).mockRejectedValue(failure);
    renderInSession(<SettingsDialog open onClose={() => {}} />, {
      user: userValue({ user: profile() }),
      services: served(recording),
    });
    expect(await within(dialog()).findByRole("alert")).toHaveTextContent(text);
    expect(log).toEqual([]);
  });

  it("drops the answer of a load the dialog was closed on", async () => {
    const recording = recordingServices([]);
    const { services } = recording;
    let answerFirst!: (routines: Routine[]) => void;
    vi.mocked(services.routines.list)
      .mockReturnValueOnce(new Promise((done) => (answerFirst = done)))
      .mockResolvedValueOnce([routine({ id: ids.gym, name: "Academia" })]);
    const session = { user: userValue({ user: profile() }), services: served(recording) };
    const view = renderInSession(<SettingsDialog open onClose={() => {}} />, session);
    view.rerender(<SettingsDialog open={false} onClose={() => {}} />);
    view.rerender(<SettingsDialog open onClose={() => {}} />);
    await loaded();
    answerFirst([routine({ name: "Almoço" })]);
    await otherStepsRun();
    expect(nameFields().map((field) => (field as HTMLInputElement).value)).toEqual(["Academia"]);
  });
});
