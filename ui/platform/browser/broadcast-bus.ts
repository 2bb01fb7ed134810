import { HandlerRegistry } from "../handler-registry";
import type { EventHandler, Unlisten } from "../types";

interface BusMessage {
  event: string;
  payload: unknown;
}

/**
 * The event bus of the web build: a BroadcastChannel reaches the app's other windows and tabs,
 * and the sender's own handlers get the event too, as on the desktop bus.
 */
export class BroadcastBus {
  private readonly handlers = new HandlerRegistry();
  private channel: BroadcastChannel | null = null;

  constructor(private readonly channelName: string) {}

  // Opened on first use: an open channel keeps a test runner's process alive.
  private open(): BroadcastChannel | null {
    if (!this.channel && typeof BroadcastChannel !== "undefined") {
      this.channel = new BroadcastChannel(this.channelName);
      this.channel.onmessage = (message: MessageEvent<BusMessage>) =>
        this.handlers.deliver(message.data.event, message.data.payload);
      (this.channel as { unref?: () => void }).unref?.();
    }
    return this.channel;
  }

  async emit(event: string, payload: unknown): Promise<void> {
    this.open()?.postMessage({ event, payload } satisfies BusMessage);
    const copy = payload === undefined ? undefined : structuredClone(payload);
    queueMicrotask(() => this.handlers.deliver(event, copy));
  }

  async listen(event: string, handler: EventHandler): Promise<Unlisten> {
    this.open();
    return this.handlers.add(event, handler);
  }

  close(): void {
    this.channel?.close();
    this.channel = null;
  }
}
