const TRANSPARENT_PIXEL =
  "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";

// Made when the module loads, so it is decoded long before the first drag: WebKitGTK stalls the
// whole page on a drag whose image has not loaded yet.
const image = typeof Image === "undefined" ? null : new Image(1, 1);
if (image) image.src = TRANSPARENT_PIXEL;

/**
 * Gives a drag a fully transparent 1 px picture, so the floating label is its only visual. Until
 * the picture is ready the engine's default picture is used instead.
 */
export function setTransparentDragImage(transfer: DataTransfer): void {
  if (image?.complete && image.naturalWidth > 0) transfer.setDragImage(image, 0, 0);
}
