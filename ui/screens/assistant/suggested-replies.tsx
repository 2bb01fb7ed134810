import { useState } from "react";
import { PillButton } from "@/foundation/widgets/pill-button";

/** The assistant's proposed answers as one-click replies, and room to type another. */
export function SuggestedReplies({
  replies,
  onSend,
}: {
  replies: readonly string[];
  onSend(text: string): void;
}) {
  const [typing, setTyping] = useState(false);
  const [text, setText] = useState("");
  const close = () => {
    setTyping(false);
    setText("");
  };
  return (
    <div className="flex flex-wrap gap-[0.4rem] py-[0.25rem]">
      {replies.map((reply) => (
        <PillButton
          key={reply}
          size="sm"
          tone="neutral"
          title={`Responder: ${reply}`}
          onClick={() => onSend(reply)}
          className="max-w-full"
        >
          <span className="truncate">{reply}</span>
        </PillButton>
      ))}
      {typing ? (
        <input
          autoFocus
          aria-label="Outra resposta"
          placeholder="Digite sua resposta…"
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              const reply = text.trim();
              if (reply === "") return;
              close();
              onSend(reply);
            } else if (event.key === "Escape") {
              event.preventDefault();
              close();
            }
          }}
          onBlur={() => {
            if (text.trim() === "") close();
          }}
          className="h-[1.75rem] min-w-[12rem] flex-1 rounded-full border border-line bg-planner px-[0.75rem] text-[0.8rem] text-ink outline-none focus:border-primary"
        />
      ) : (
        <PillButton
          size="sm"
          tone="ghost"
          title="Digitar outra resposta"
          onClick={() => setTyping(true)}
          className="border border-line"
        >
          Outro
        </PillButton>
      )}
    </div>
  );
}
