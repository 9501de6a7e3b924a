// A player on the phone's touch screen who plays a stage to its end: one thumb on the move
// stick, one on the look area, one on the fire button, as a person holds a phone. It sees the
// game through its read-only state (where it stands and looks, where the enemies are, whether
// the crosshair is red) and does everything with fingers: it turns towards the nearest enemy,
// walks up to it while it is far or hidden, fires while the crosshair is red on it, sidesteps
// when a wall stops it, reloads an empty magazine and taps the medikit button when hurt.
//   const player = await TouchPlayer.start(page, fingers);
//   const complete = await player.play_until_complete(timeout_ms);
// When play stops getting anywhere it throws one line naming what did not happen.
import { game_state, object_at } from './game_page.mjs';

// Finger ids: one for each control held, one for the taps in between.
const kStickFinger = 1;
const kLookFinger = 2;
const kFireFinger = 3;
const kTapFinger = 4;

const kAimHeight = 1.1;         // metres above an enemy's feet: its body
const kFireConeYaw = 3;         // degrees off the target it still fires
const kFireConePitch = 6;
const kShootingRange = 16;      // metres: closer than this with the crosshair red, it stands
const kTurnBeforeWalking = 45;  // degrees: further off than this it turns on the spot
const kLookAlong = 10;          // degrees: the view this close to a hidden enemy, it walks up
const kLookGain = 0.8;          // of the angle still to turn, per step
const kMostLookPixels = 60;     // CSS pixels of one look finger's move at most
const kStuckMs = 1500;          // walking this long within kStuckMetres: a wall
const kStuckMetres = 0.5;
const kSidestepMs = 1200;
const kLowHealth = 0.35;        // of the maximum: time for a medikit
const kHealEveryMs = 3000;
const kCalibrationPixels = 40;  // the first swipe, which tells how far a pixel turns the view

// How long play may go without what it is for, before that is the fault.
const kQuietMs = 120_000;          // without an enemy falling
const kFiringWithoutHarm = 40;     // steps with the fire finger down on a red crosshair, rounds in
                                   // the magazine, and no enemy losing health
const kWalkingWithoutMoving = 20_000;  // ms of the stick pushed with the player staying within
const kWalkingMetres = 1;              // this

const wrap_degrees = (degrees) => ((((degrees + 180) % 360) + 360) % 360) - 180;

// Waits until the page has drawn `count` more frames, so that what the fingers did has reached
// the game's frame.
async function frames_pass(page, count) {
  await page.evaluate((n) => new Promise((resolve) => {
    const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
    next(n);
  }), count);
}

function live(state, path) {
  return path ? object_at(state, path)?.live === true : false;
}

export class TouchPlayer {
  // Finds the controls on the screen and learns, by one small swipe, how far the look area
  // turns the view per pixel.
  static async start(page, fingers) {
    const state = await game_state(page);
    const player = new TouchPlayer(page, fingers, await screen_layout(page, state));
    await player.calibrate_look(state);
    return player;
  }

  constructor(page, fingers, layout) {
    this.page = page;
    this.fingers = fingers;
    this.layout = layout;
    this.degrees_per_pixel = 0;
    this.look_at = null;     // where the look finger is, while it is down
    this.walk_check = null;  // { at, position }: where the player was when walking was last checked
    this.sidestep_until = 0;
    this.sidestep_side = 1;
    this.last_heal = 0;
    this.seen = { steps: 0, red_crosshair: 0, fire_down: 0 };
  }

  async calibrate_look(state) {
    const before = state.player.view.yaw;
    const [x, y] = this.layout.look_centre;
    await this.fingers.down(kLookFinger, x, y);
    for (let step = 1; step <= 4; ++step) {
      await this.fingers.move(kLookFinger, x + (kCalibrationPixels * step) / 4, y);
      await frames_pass(this.page, 1);
    }
    await this.fingers.up(kLookFinger);
    await frames_pass(this.page, 2);
    const turned = wrap_degrees((await game_state(this.page)).player.view.yaw - before);
    this.degrees_per_pixel = turned / kCalibrationPixels;
    // A look area that turns the view the wrong way, or hardly at all, cannot aim.
    if (!(this.degrees_per_pixel > 0.05)) {
      throw new Error(`the look area does not turn the view: a ${kCalibrationPixels} px swipe to the right ` +
                      `turned it ${turned.toFixed(2)}°`);
    }
  }

  // Plays until the stage's complete panel shows; resolves to the state then.
  async play_until_complete(timeout_ms) {
    const watch = new Watch(timeout_ms);
    try {
      for (;;) {
        const state = await game_state(this.page);
        if (object_at(state, 'Completepanel')?.live) return state;
        const alive = state.enemies.filter((e) => !e.dead);
        const fault = watch.fault(state, alive);
        if (fault) throw new Error(`${fault} (${this.summary(state, alive)})`);
        await this.step(state, alive, watch);
        await frames_pass(this.page, 1);
      }
    } finally {
      await this.fingers.lift_all();
      this.look_at = null;
    }
  }

  summary(state, alive) {
    const s = this.seen;
    const target = state.player?.view && nearest(state, alive);
    const aim = target && aim_at(state.player.view, target);
    const nearest_text = aim ? `the nearest ${aim.distance.toFixed(1)} m off and ${aim.yaw.toFixed(0)}° aside`
                             : 'none near';
    return `${alive.length} enemies left, ${nearest_text}; hit points ${state.player?.hit_points}; ` +
           `${s.steps} steps, ${s.red_crosshair} with the crosshair red, ${s.fire_down} firing`;
  }

  // One look at the game and what the fingers do about it, sent as one set of touches.
  async step(state, alive, watch) {
    ++this.seen.steps;
    const view = state.player?.view;
    const target = view && state.time_scale !== 0 ? nearest(state, alive) : undefined;
    if (!target) return this.fingers.set({ [kStickFinger]: null, [kFireFinger]: null });
    if (await this.heal_if_low(state)) return undefined;
    if (state.player.ammo === 0 && state.player.reserve > 0) await this.tap(this.layout.reload);
    const aim = aim_at(view, target);
    const red = live(state, state.input.RedRectangle);
    const firing = red && Math.abs(aim.yaw) < kFireConeYaw && Math.abs(aim.pitch) < kFireConePitch;
    // Walks up while the enemy is far, or while it is hidden and the view is on it.
    const walking = Math.abs(aim.yaw) < kTurnBeforeWalking &&
                    (red ? aim.distance > kShootingRange : Math.abs(aim.yaw) < kLookAlong);
    this.seen.red_crosshair += red;
    this.seen.fire_down += firing;
    watch.acted({ firing: firing && state.player.ammo > 0, walking });
    return this.fingers.set({
      [kLookFinger]: this.look(aim.yaw * kLookGain, aim.pitch * kLookGain),
      [kFireFinger]: firing ? this.layout.fire : null,
      [kStickFinger]: this.stick_at(walking, state.player.position),
    });
  }

  // Where the look finger goes to turn the view by about these degrees. It lifts when it would
  // leave the screen, and grips the look area again at its centre in the next step.
  look(yaw, pitch) {
    if (!this.look_at) {
      this.look_at = this.layout.look_centre;
      return this.look_at;
    }
    const clamp = (v) => Math.max(-kMostLookPixels, Math.min(kMostLookPixels, v));
    const x = this.look_at[0] + clamp(yaw / this.degrees_per_pixel);
    const y = this.look_at[1] + clamp(-pitch / this.degrees_per_pixel);
    const { width, height } = this.layout.screen;
    this.look_at = x > 8 && x < width - 8 && y > height * 0.15 && y < height * 0.85 ? [x, y] : null;
    return this.look_at;
  }

  // Where the stick finger goes: forward while `walking`, aside for a while when walking gets
  // nowhere, lifted while standing.
  stick_at(walking, position) {
    const now = Date.now();
    if (!walking) {
      this.walk_check = null;
      return null;
    }
    if (!this.walk_check) this.walk_check = { at: now, position };
    if (now - this.walk_check.at > kStuckMs) {
      if (distance(position, this.walk_check.position) < kStuckMetres && now > this.sidestep_until) {
        this.sidestep_until = now + kSidestepMs;
        this.sidestep_side = -this.sidestep_side;
      }
      this.walk_check = { at: now, position };
    }
    const [right, forward] = now < this.sidestep_until ? [this.sidestep_side, 0.3] : [0, 1];
    const [x, y] = this.layout.stick_centre;
    const reach = this.layout.stick_reach / Math.hypot(right, forward);
    return [x + right * reach, y - forward * reach];
  }

  // The medikit button, when hit points run low and a kit is left.
  async heal_if_low(state) {
    const { hit_points, max_hit_points } = state.player;
    if (hit_points > kLowHealth * max_hit_points || (state.prefs.MediKit ?? 0) < 1) return false;
    if (Date.now() - this.last_heal < kHealEveryMs) return false;
    this.last_heal = Date.now();
    await this.tap(this.layout.medikit);
    return true;
  }

  async tap(at) {
    await this.fingers.set({ [kTapFinger]: at });
    await frames_pass(this.page, 2);
    await this.fingers.set({ [kTapFinger]: null });
  }
}

// What must keep happening while a stage is played: the player alive, enemies falling, shots
// on a red crosshair hurting, a pushed stick moving the player. `fault` names the first that
// stopped.
class Watch {
  constructor(timeout_ms) {
    this.until = Date.now() + timeout_ms;
    this.timeout_ms = timeout_ms;
    this.alive = Infinity;
    this.last_fall = Date.now();
    this.health = Infinity;
    this.firing_steps = 0;      // since an enemy last lost health
    this.walking_since = null;  // { at, position } while the stick is pushed
    this.position = null;
  }

  fault(state, alive) {
    const now = Date.now();
    if (state.player?.dead || live(state, 'failpaenl')) return 'the player died';
    if (now > this.until) return `the stage was not complete within ${this.timeout_ms} ms`;
    if (alive.length < this.alive) [this.alive, this.last_fall] = [alive.length, now];
    if (now - this.last_fall > kQuietMs) return `no enemy fell for ${kQuietMs} ms`;
    const health = alive.reduce((sum, e) => sum + e.health, 0);
    if (health < this.health) this.firing_steps = 0;
    this.health = health;
    if (this.firing_steps >= kFiringWithoutHarm) {
      return `the fire button was held on a red crosshair for ${this.firing_steps} steps and no enemy lost health`;
    }
    this.position = state.player?.position ?? this.position;
    const walked = this.walking_since && this.position ? distance(this.position, this.walking_since.position) : 0;
    if (walked > kWalkingMetres) this.walking_since = { at: now, position: this.position };
    if (this.walking_since && now - this.walking_since.at > kWalkingWithoutMoving) {
      return `the stick was pushed for ${kWalkingWithoutMoving} ms and the player moved ${walked.toFixed(2)} m`;
    }
    return null;
  }

  acted({ firing, walking }) {
    this.firing_steps += firing;
    if (!walking) this.walking_since = null;
    else if (!this.walking_since && this.position) this.walking_since = { at: Date.now(), position: this.position };
  }
}

// The controls' places on the page, in CSS pixels.
async function screen_layout(page, state) {
  const canvas = await page.evaluate(() => {
    const rect = document.querySelector('canvas').getBoundingClientRect();
    return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
  });
  const [screen_width, screen_height] = state.screen;
  const box = (name) => {
    const o = object_at(state, `Canvas/TouchPanel/${name}`);
    if (!o?.live || !o.box) throw new Error(`the touch panel has no live ${name} on the screen`);
    const [left, top, right, bottom] = o.box;
    return { x: canvas.left + (((left + right) / 2) / screen_width) * canvas.width,
             y: canvas.top + (((top + bottom) / 2) / screen_height) * canvas.height,
             width: ((right - left) / screen_width) * canvas.width };
  };
  const centre = (name) => {
    const { x, y } = box(name);
    return [x, y];
  };
  return {
    screen: { width: canvas.width, height: canvas.height },
    stick_centre: centre('MoveStick'),
    stick_reach: box('MoveStick').width * 0.45,  // a little short of the rim: a full push
    look_centre: centre('LookPad'),
    fire: centre('FirePad'),
    reload: centre('ReloadPad'),
    medikit: centre('MedikitButton'),
  };
}

function nearest(state, alive) {
  const eye = state.player.view.position;
  let best;
  for (const enemy of alive) {
    const d = distance(enemy.position, eye);
    if (!best || d < best.d) best = { enemy, d };
  }
  return best?.enemy;
}

// Degrees the view must still turn to the enemy's body, right and up positive, and how far it is.
function aim_at(view, enemy) {
  const [ex, ey, ez] = view.position;
  const dx = enemy.position[0] - ex;
  const dy = enemy.position[1] + kAimHeight - ey;
  const dz = enemy.position[2] - ez;
  const degrees = (radians) => (radians * 180) / Math.PI;
  return {
    yaw: wrap_degrees(degrees(Math.atan2(dx, dz)) - view.yaw),
    pitch: degrees(Math.atan2(dy, Math.hypot(dx, dz))) - view.pitch,
    distance: Math.hypot(dx, dy, dz),
  };
}

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
