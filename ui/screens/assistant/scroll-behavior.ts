/**
 * How the message list follows its end: a conversation that was just opened (or replaced) jumps
 * there at once, since gliding through a long one only makes the reader wait; a message added
 * to the one being read glides.
 */
export function followBehavior(
  before: { firstId: string | undefined; count: number },
  after: { firstId: string | undefined; count: number },
): ScrollBehavior {
  const replaced = before.count === 0 || before.firstId !== after.firstId;
  return replaced ? "instant" : "smooth";
}
