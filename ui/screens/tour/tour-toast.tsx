import { CheckIcon } from "@/foundation/widgets/icons";
import "@/planner/tour/tour.css";

/** Half the assistant column's usual width: the toast centres on what the planner still shows. */
const ASSISTANT_SHIFT_PX = 190;

/** The pill that tells the user the tour is over; a click puts it away. */
export function TourToast({ assistantOpen, onClose }: { assistantOpen: boolean; onClose(): void }) {
  return (
    <div
      role="status"
      onClick={onClose}
      className="tour-toast tour-glass fixed top-[1.5rem] z-[250] flex cursor-pointer items-center gap-[0.6rem] rounded-full py-[0.5rem] pr-[1.1rem] pl-[0.6rem] text-[0.88rem] font-medium text-white"
      style={{
        left: assistantOpen ? `calc(50% - ${ASSISTANT_SHIFT_PX}px)` : "50%",
        translate: "-50% 0",
      }}
    >
      <span className="flex h-[1.4rem] w-[1.4rem] items-center justify-center rounded-full bg-success text-white">
        <CheckIcon size={13} />
      </span>
      Onboarding inicial concluído
    </div>
  );
}
