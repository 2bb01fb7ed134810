/** A wizard step's heading and the line under it. */
export function StepHeading({ title, detail }: { title: string; detail: string }) {
  return (
    <>
      <h1 className="m-0 font-display text-[1.75rem] leading-tight font-normal text-balance text-white">
        {title}
      </h1>
      <p className="mt-[0.6rem] mb-0 max-w-[24rem] text-[0.95rem] text-muted">{detail}</p>
    </>
  );
}
