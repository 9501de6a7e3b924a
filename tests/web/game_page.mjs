// The game's page as the browser test and the benchmarks see it: its read-only state (the QA
// driver's state document, through the page's `tharvosState()`), where things are on the
// screen, and touches on them.
import { sleep, wait_for } from './phone.mjs';

// The state document, or null while the game has not started.
export async function game_state(page) {
  return page.evaluate(() => (window.tharvosState ? window.tharvosState() : null));
}

// Waits until `test(state)` holds for the game's state; resolves to that state.
export function wait_for_state(page, what, test, timeout_ms) {
  return wait_for(what, async () => {
    const state = await game_state(page);
    return state && test(state) ? state : state === null ? null : false;
  }, timeout_ms);
}

export function object_at(state, path) {
  return state.objects.find((o) => o.path === path || o.path.endsWith(`/${path}`));
}

// The live button bound to `op` (and `arg`, when given), as the driver's `click` finds it.
export function button_bound_to(state, op, arg) {
  return state.buttons.find((b) => b.live && b.interactable &&
    b.bindings.some((binding) => (binding.op === op || binding.op.endsWith(`.${op}`)) &&
      (arg === undefined || binding.arg === arg)));
}

// Screen pixels of the game to CSS pixels of the page, through the canvas's place on it.
async function to_page(page, state, [x, y]) {
  const canvas = await page.evaluate(() => {
    const element = document.querySelector('canvas');
    const rect = element.getBoundingClientRect();
    return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
  });
  const [width, height] = state.screen;
  return [canvas.left + (x / width) * canvas.width, canvas.top + (y / height) * canvas.height];
}

// The centre of an object's box on the page, plus `along` of its size ([-0.5..0.5] each way).
export async function page_point(page, state, path, along = [0, 0]) {
  const object = object_at(state, path);
  if (!object || !object.box) throw new Error(`${path}: no such object with a box on the screen`);
  if (!object.live) throw new Error(`${path}: is not live`);
  const [left, top, right, bottom] = object.box;
  return to_page(page, state, [(left + right) / 2 + along[0] * (right - left),
                               (top + bottom) / 2 + along[1] * (bottom - top)]);
}

// A finger taps the centre of the object at `path` (a button's own path, or its end).
export async function tap_object(page, fingers, state, path) {
  const [x, y] = await page_point(page, state, path);
  await fingers.tap(x, y);
}

// Taps the button bound to `op`/`arg` and waits until `then(state)` holds.
export async function tap_button(page, fingers, op, arg, then, what) {
  const state = await wait_for_state(page, `a live button bound to ${op} ${arg ?? ''}`,
    (s) => button_bound_to(s, op, arg) !== undefined);
  await tap_object(page, fingers, state, button_bound_to(state, op, arg).path);
  return wait_for_state(page, what ?? `after tapping ${op}`, then);
}

// Pixel variance of a screenshot (PNG bytes), over its grey levels: near 0 for a blank page.
// The browser decodes it, so the test needs no image library.
export async function pixel_variance(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let sum = 0;
    let squares = 0;
    const count = pixels.length / 4;
    for (let i = 0; i < pixels.length; i += 4) {
      const grey = 0.299 * pixels[i] + 0.587 * pixels[i + 1] + 0.114 * pixels[i + 2];
      sum += grey;
      squares += grey * grey;
    }
    const mean = sum / count;
    return squares / count - mean * mean;
  }, Buffer.from(png).toString('base64'));
}

export { sleep };
