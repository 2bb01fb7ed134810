import { setTransparentDragImage } from "./transparent-drag-image";

describe("the transparent drag picture", () => {
  it("is not handed to a drag before it has loaded, which would stall WebKitGTK's page", () => {
    // jsdom loads no images, so the picture is never ready here.
    const transfer = { setDragImage: vi.fn() } as unknown as DataTransfer;
    setTransparentDragImage(transfer);
    expect(transfer.setDragImage).not.toHaveBeenCalled();
  });
});
