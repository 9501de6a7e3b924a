// The game's page on a phone, played with touches alone as a person would play it: headless
// chromium emulating a 412×915 phone at 2.6 device pixels, fingers sent through the DevTools
// protocol, the page served from the web build's folder. The game's read-only page hook
// (`tharvosState()`, the QA driver's state document) says where the buttons are and what
// happened; every step the test takes is a touch.
//   node phone_plays_test.mjs PAGE_FOLDER      (the folder with tharvos.html)
// The steps run in order on one phone profile: the menu drawn, a stage started by taps, the
// stick and the fire button held together, a stage played to its end with the stick, the look
// area and the fire button (touch_player.mjs) and its coins found again after a reload and after
// the browser itself starts again on the same profile. Every page has the same seed, so the
// stage has the same enemies in the same places each time.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  button_bound_to, game_state, object_at, page_point, pixel_variance, tap_button, tap_object, wait_for_state,
} from './game_page.mjs';
import { open_phone, sleep, wait_for } from './phone.mjs';
import { serve_folder } from './static_server.mjs';
import { TouchPlayer } from './touch_player.mjs';

const page_folder = process.argv[2];
if (!page_folder) {
  console.error('phone_plays_test.mjs: usage: node phone_plays_test.mjs PAGE_FOLDER');
  process.exit(2);
}

// Generous: the software renderer on a busy machine runs the game at a few frames a second.
const kLoadMs = 120_000;
const kStageMs = 300_000;
// Three enemies in stage 1 of map 1, one near the player's spawn and two further on.
const kSeed = 6;

let server;
let profile;
let phone;
let page_url;

before(async () => {
  server = await serve_folder(page_folder);
  page_url = `${server.url}tharvos.html`;
  profile = await mkdtemp(path.join(tmpdir(), 'tharvos-phone-'));
});

after(async () => {
  if (phone) await phone.close();
  if (server) await server.close();
  if (profile) await rm(profile, { recursive: true, force: true });
});

async function open_page() {
  if (!phone) {
    phone = await open_phone(profile);
    phone.page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  }
  await phone.page.goto(`${page_url}?seed=${kSeed}`, { waitUntil: 'load', timeout: kLoadMs });
  return wait_for_state(phone.page, 'the menu on the page', (s) => s.scene === 'MainMenu' && s.frame > 2, kLoadMs);
}

// Taps away what covers the menu on a fresh install (the privacy notice, the language panel,
// the daily reward window), each only while it is there.
async function tap_past_first_run_panels() {
  const { page, fingers } = phone;
  for (const name of ['AcceptButton', 'Language/OkButton', 'CloseWindowButton']) {
    const state = await game_state(page);
    const button = object_at(state, name);
    if (!button || !button.live) continue;
    await tap_object(page, fingers, state, button.path);
    await wait_for_state(page, `${name} tapped away`, (s) => !object_at(s, name).live);
  }
}

// Play, map 1, stage 1: each a tap at its button's box, then the map behind its loading screen.
async function tap_into_stage_one() {
  const { page, fingers } = phone;
  await tap_past_first_run_panels();
  await tap_button(page, fingers, 'MenuManager.Play', undefined, (s) => object_at(s, 'Mapselectionpanel').live,
    'the map selection after Play');
  await tap_button(page, fingers, 'MenuManager.LoadMap', 1, (s) => s.statics.MenuManager.CheckMap === 1 &&
    button_bound_to(s, 'MenuManager.LoadGame', 1) !== undefined, 'map 1 and its stages after its button');
  return tap_button(page, fingers, 'MenuManager.LoadGame', 1,
    (s) => s.scene === 'IndustryScene' && object_at(s, 'Canvas/TouchPanel/FirePad')?.live,
    'stage 1 of map 1 with its touch panel after the stage button', kLoadMs);
}

test('the menu is drawn on the phone', async () => {
  await open_page();
  const png = await phone.page.screenshot({ type: 'png' });
  const variance = await pixel_variance(phone.page, png);
  // A blank page (one colour) has none; the menu's panels and texts have plenty.
  assert.ok(variance > 100, `the menu's screenshot is nearly blank: grey-level variance ${variance.toFixed(1)}`);
  const size = await phone.page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    return [canvas.width, canvas.height, window.devicePixelRatio];
  });
  assert.deepEqual(size.slice(0, 2), [Math.round(412 * size[2]), Math.round(915 * size[2])],
    'the canvas has the phone\'s device pixels');
});

test('the page plays from the seed of its address', async () => {
  const { log } = await game_state(phone.page);
  assert.ok(log.includes(`Seed ${kSeed}`), `the log has ${log.find((l) => l.startsWith('Seed')) ?? 'no seed'}`);
});

test('taps on play, the map and the stage start stage 1', async () => {
  const state = await tap_into_stage_one();
  assert.equal(state.statics.MenuManager.Checkstage, 1);
  assert.notEqual(state.player, null, 'the stage has its player');
});

test('two fingers at once: the stick moves the player while the fire button fires', async () => {
  const { page, fingers } = phone;
  const start = await wait_for_state(page, 'the player with a loaded gun', (s) => s.player && s.player.ammo > 0);
  const from = object_at(start, start.player.path).position;
  const [stick_x, stick_y] = await page_point(page, start, 'Canvas/TouchPanel/MoveStick');
  const [fire_x, fire_y] = await page_point(page, start, 'Canvas/TouchPanel/FirePad');
  const stick_height = (await page_point(page, start, 'Canvas/TouchPanel/MoveStick', [0, -0.5]))[1] - stick_y;
  let held;
  let moved;
  let lifted;
  try {
    await fingers.down(1, stick_x, stick_y);
    await fingers.down(2, fire_x, fire_y);
    // Pushed forward, past the dead zone, while the fire finger holds.
    for (let step = 1; step <= 4; ++step) {
      await fingers.move(1, stick_x, stick_y + (stick_height * step) / 4);
      await sleep(50);
    }
    held = await wait_for_state(page, 'both fingers felt at once',
      (s) => s.input.fireHold === true && s.input.moveY > 0.5);
    moved = await wait_for_state(page, 'the player walked and fired',
      (s) => s.player.ammo < start.player.ammo && distance(object_at(s, s.player.path).position, from) > 0.5);
    // Each finger is its own: the fire finger lifts, and the stick stays pushed.
    await fingers.up(2);
    lifted = await wait_for_state(page, 'the fire finger lifted', (s) => s.input.fireHold === false);
  } finally {
    await fingers.lift_all();
  }
  assert.ok(held.input.moveY > 0.5 && held.input.fireHold);
  assert.ok(moved.player.ammo < start.player.ammo);
  assert.ok(lifted.input.moveY > 0.5, `the stick let go with the fire finger: moveY ${lifted.input.moveY}`);
  const released = await wait_for_state(page, 'the fingers lifted', (s) => !s.input.fireHold && s.input.moveY === 0);
  assert.equal(released.input.moveX, 0);
});

let coins_after_stage;

test('a stage played to its end with touches alone: its coins and its unlock are saved', async () => {
  const before_stage = await open_page();
  const coins_before = before_stage.prefs.cash ?? 0;
  const in_stage = await tap_into_stage_one();
  assert.ok(in_stage.enemies.length > 0, 'the stage has enemies to fight');
  const player = await TouchPlayer.start(phone.page, phone.fingers);
  const complete = await player.play_until_complete(kStageMs);
  assert.equal(complete.enemies.filter((e) => !e.dead).length, 0, 'every enemy fell');
  assert.equal(complete.prefs.cash, coins_before + 500);
  assert.equal(complete.prefs.Map12, 1, 'stage 2 of map 1 unlocked');
  coins_after_stage = complete.prefs.cash;
  // The store's write reaches the browser's storage in the background.
  await wait_for('the saves copied to the browser\'s storage',
    () => phone.page.evaluate(() => window.tharvosSaves && !window.tharvosSaves.busy && window.tharvosSaves.copies > 0));
});

test('the coins are still there after a reload', async () => {
  assert.notEqual(coins_after_stage, undefined, 'the stage before completed');
  const state = await open_page();
  assert.equal(state.prefs.cash, coins_after_stage);
  assert.equal(state.prefs.Map12, 1);
});

test('the coins are still there after the browser starts again on the same profile', async () => {
  assert.notEqual(coins_after_stage, undefined, 'the stage before completed');
  await phone.close();
  phone = undefined;
  const state = await open_page();
  assert.equal(state.prefs.cash, coins_after_stage);
  assert.equal(state.prefs.Map12, 1);
});

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
