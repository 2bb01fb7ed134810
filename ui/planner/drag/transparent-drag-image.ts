let image: HTMLImageElement | null = null;

/** A fully transparent 1 px image: the floating label is the drag's only picture. */
export function transparentDragImage(): HTMLImageElement {
  if (!image) {
    image = new Image(1, 1);
    image.src = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
  }
  return image;
}
