import { render, screen } from "@testing-library/react";
import { App } from "./app";

describe("App", () => {
  it("shows the product name as the page heading", () => {
    render(<App />);
    expect(screen.getByRole("heading", { name: "Velmirano" })).toBeInTheDocument();
  });
});
