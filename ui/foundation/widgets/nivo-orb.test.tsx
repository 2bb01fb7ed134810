import { render, screen } from "@testing-library/react";
import { NivoOrb } from "./nivo-orb";

describe("NivoOrb", () => {
  it.each([
    [undefined, "40px"],
    [64, "64px"],
  ])("with size %s is a %s circle that assistive technology skips", (size, side) => {
    render(
      <button type="button" aria-label="Falar com a Nivo">
        <NivoOrb size={size} />
      </button>,
    );
    const orb = screen.getByTestId("nivo-orb");
    expect(orb).toHaveStyle({ width: side, height: side });
    expect(orb).toHaveAttribute("aria-hidden", "true");
    expect(screen.getByRole("button")).toHaveAccessibleName("Falar com a Nivo");
    expect(orb.querySelector(".nivo-orb-plasma")).not.toBeNull();
    expect(orb.querySelector(".nivo-orb-highlight")).not.toBeNull();
  });
});
