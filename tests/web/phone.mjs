// A phone in headless chromium: Debian's browser on its software renderer, a 412×915 portrait
// screen at 2.6 device pixels to the CSS pixel, a touch screen, and fingers that reach the page
// through the DevTools protocol, so the game gets them as the finger events a phone sends.
import puppeteer from 'puppeteer-core';

export const kPhone = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const kUserAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

// THARVOS_CHROMIUM picks another browser binary.
export function chromium_path() {
  return process.env.THARVOS_CHROMIUM || '/usr/bin/chromium';
}

// Starts the browser on `profile` (a folder: the same folder again is the same phone, with its
// saved games) and opens one emulated phone page. Resolves to { browser, page, fingers, close }.
export async function open_phone(profile) {
  const browser = await puppeteer.launch({
    executablePath: chromium_path(),
    userDataDir: profile,
    headless: true,
    args: [
      '--headless=new',
      '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader',
      '--no-sandbox',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      '--autoplay-policy=no-user-gesture-required',
      `--window-size=${kPhone.width},${kPhone.height}`,
    ],
    defaultViewport: null,
    protocolTimeout: 120_000,
  });
  const [first] = await browser.pages();
  const page = first ?? (await browser.newPage());
  await page.setUserAgent(kUserAgent);
  await page.setViewport(kPhone);
  const session = await page.createCDPSession();
  await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const fingers = new Fingers(session);
  const close = async () => {
    await browser.close();
  };
  return { browser, page, fingers, close };
}

// Fingers on the screen, in CSS pixels from the page's top left. A start or a move carries
// every finger that is down, as a touch screen reports them (a second finger going down while
// the first holds is a touchStart with both); an end carries only the finger that lifts, which
// is how the browser tells which one it was (an end with none lifts them all).
export class Fingers {
  constructor(session) {
    this.session = session;
    this.down_now = new Map();  // id -> {x, y}
  }

  points(only) {
    return [...this.down_now]
      .filter(([id]) => only === undefined || id === only)
      .map(([id, at]) => ({ id, x: at.x, y: at.y, radiusX: 8, radiusY: 8, force: 1 }));
  }

  async down(id, x, y) {
    this.down_now.set(id, { x, y });
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }

  async move(id, x, y) {
    if (!this.down_now.has(id)) throw new Error(`finger ${id} moves but is not down`);
    this.down_now.set(id, { x, y });
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }

  async up(id) {
    if (!this.down_now.has(id)) throw new Error(`finger ${id} goes up but is not down`);
    const lifted = this.points(id);
    this.down_now.delete(id);
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: lifted });
  }

  // Several fingers at once, in as few touch events as a screen would send: `changes` maps a
  // finger id to its point [x, y], or to null to lift it. Fingers that go down start together,
  // then those already down move together, then the lifted ones end.
  async set(changes) {
    const starting = [];
    const moving = [];
    const lifting = [];
    for (const [id, at] of Object.entries(changes).map(([id, at]) => [Number(id), at])) {
      const now = this.down_now.get(id);
      if (at === null) {
        if (now) lifting.push(id);
      } else if (!now) {
        starting.push([id, at]);
      } else if (now.x !== at[0] || now.y !== at[1]) {
        moving.push([id, at]);
      }
    }
    if (starting.length) {
      for (const [id, [x, y]] of starting) this.down_now.set(id, { x, y });
      await this.session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
    }
    if (moving.length) {
      for (const [id, [x, y]] of moving) this.down_now.set(id, { x, y });
      await this.session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
    }
    if (lifting.length) {
      const lifted = this.points().filter((p) => lifting.includes(p.id));
      for (const id of lifting) this.down_now.delete(id);
      await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: lifted });
    }
  }

  // Down and up at one point, held for `hold_ms` so that the game sees both in different frames.
  async tap(x, y, hold_ms = 120) {
    const id = 90;
    await this.down(id, x, y);
    await sleep(hold_ms);
    await this.up(id);
  }

  async lift_all() {
    for (const id of [...this.down_now.keys()]) await this.up(id);
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `probe()` gives something other than undefined/false/null; throws with `what`
// and the last value seen once `timeout_ms` has passed.
export async function wait_for(what, probe, timeout_ms = 30_000, every_ms = 100) {
  const until = Date.now() + timeout_ms;
  let last;
  for (;;) {
    last = await probe();
    if (last !== undefined && last !== null && last !== false) return last;
    if (Date.now() > until) throw new Error(`${what}: not within ${timeout_ms} ms (last seen: ${JSON.stringify(last)})`);
    await sleep(every_ms);
  }
}
