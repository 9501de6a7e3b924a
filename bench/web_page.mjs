// The game's page on a phone, measured: headless chromium on its software renderer, a 412×915
// viewport at 2.6 device pixels. Reports, asserts nothing (goals in brackets):
//   - the menu's first frame from the start of the navigation, on a fresh profile [<= 1 s];
//   - frames a second in the second wave of stage 11, the game's bot playing [>= 30], with the
//     page's own thread's time a frame beside it (the game's wasm and its GL calls) and the CPU
//     time a frame of the browser's page process (all its threads) and of its GPU process, which
//     draws the frame on the software renderer's threads (they also spin a while as they wait
//     for work, so its figure is more than the drawing's own cost);
//   - the page's download (html, js, wasm, data), gzipped [<= 4 MB].
//   node bench/web_page.mjs PAGE_FOLDER [--runs N] [--wave-seconds S] [--wave-only] [--first-only]
//                           [--trace FILE] [--query PARAMETERS]
// --wave-only measures the second wave alone, --first-only the download and the first frame
// alone; --trace FILE writes a DevTools trace (the GPU process's categories among them), for the
// browser's trace viewer: of the first run's start with --first-only, else of the wave's first
// seconds; --query adds PARAMETERS (a=1&b=2) to the wave's page address (?seed=N, say).
// scripts/bench runs it on build/web after the native benchmarks.
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { game_state, object_at, wait_for_state } from '../tests/web/game_page.mjs';
import { open_phone, sleep, wait_for } from '../tests/web/phone.mjs';
import { serve_folder } from '../tests/web/static_server.mjs';

const args = process.argv.slice(2);
const page_folder = args[0];
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at < 0 ? fallback : args[at + 1];
};
if (!page_folder) {
  console.error('web_page.mjs: usage: node bench/web_page.mjs PAGE_FOLDER [--runs N] [--wave-seconds S]');
  process.exit(2);
}
const runs = Number(option('--runs', 5));
const wave_seconds = Number(option('--wave-seconds', 10));
const wave_only = args.includes('--wave-only');
const first_only = args.includes('--first-only');
const trace_file = option('--trace', null);
const query = option('--query', null);
const kTraceCategories = ['gpu', 'gpu.service', 'viz', 'cc', 'benchmark', 'toplevel', 'blink', 'v8', 'devtools.timeline',
                          'disabled-by-default-devtools.timeline', 'disabled-by-default-gpu.service',
                          'disabled-by-default-viz.gpu_composite_time', 'gpu.angle', 'disabled-by-default-gpu.decoder',
                          'disabled-by-default-gpu.device'];
const kPageFiles = ['tharvos.html', 'tharvos.js', 'tharvos.wasm', 'tharvos.data'];

// Records, before any of the page's scripts run, the moment the web host says its first frame
// is on the canvas (it sets window.tharvosReady), and counts animation frames from then on.
function watch_frames() {
  let ready = false;
  window.tharvosBench = { first_frame_ms: null, frames: 0 };
  Object.defineProperty(window, 'tharvosReady', {
    configurable: true,
    get: () => ready,
    set: (value) => {
      if (value && window.tharvosBench.first_frame_ms === null) window.tharvosBench.first_frame_ms = performance.now();
      ready = value;
    },
  });
  const count = () => {
    window.tharvosBench.frames += 1;
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
}

// The CPU seconds (user and system, all threads) so far of the browser's processes of `type`
// ("gpu-process", "renderer"), found under /proc among the descendants of `root_pid` by their
// command lines.
async function child_cpu_seconds(root_pid, type) {
  const processes = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await readFile(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // fields[1]: the parent's pid; [11], [12]: user and system time
      processes.push({ pid: Number(entry), parent: Number(fields[1]),
                       seconds: (Number(fields[11]) + Number(fields[12])) / kClockTicks });
    } catch {
      // A process that ended while we looked.
    }
  }
  const ours = new Set([root_pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const process of processes) {
      if (!ours.has(process.pid) && ours.has(process.parent)) {
        ours.add(process.pid);
        grew = true;
      }
    }
  }
  let seconds = 0;
  for (const process of processes) {
    if (!ours.has(process.pid)) continue;
    const command = await readFile(`/proc/${process.pid}/cmdline`, 'utf8').catch(() => '');
    if (command.includes(`--type=${type}`)) seconds += process.seconds;
  }
  return seconds;
}
const kClockTicks = 100;  // Linux's USER_HZ

async function with_phone(job) {
  const profile = await mkdtemp(path.join(tmpdir(), 'tharvos-bench-'));
  const phone = await open_phone(profile);
  try {
    await phone.page.evaluateOnNewDocument(watch_frames);
    return await job(phone);
  } finally {
    await phone.close();
    await rm(profile, { recursive: true, force: true });
  }
}

// The first frame from the navigation's start, when the page's last file had come in, and the
// moments of the start that the web host marks on the page's timeline ("tharvos: ..." marks).
async function first_frame(url, trace) {
  return with_phone(async ({ page }) => {
    if (trace) await page.tracing.start({ path: trace, categories: kTraceCategories });
    await page.goto(url, { waitUntil: 'load', timeout: 120_000 });
    const ms = await wait_for('the first frame', () => page.evaluate(() => window.tharvosBench.first_frame_ms), 120_000, 20);
    if (trace) await page.tracing.stop();
    const files_ms = await page.evaluate(() => Math.max(...performance.getEntriesByType('resource')
      .filter((entry) => /tharvos\.(js|wasm|data)$/.test(entry.name)).map((entry) => entry.responseEnd)));
    const marks = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
      .filter((mark) => mark.name.startsWith('tharvos: ')).map((mark) => [mark.name.slice(9), mark.startTime])));
    return { ms, files_ms, marks };
  });
}

// Each mark's median over the runs, in the order they came.
function timeline(firsts) {
  const names = Object.keys(firsts[0].marks).sort((a, b) => firsts[0].marks[a] - firsts[0].marks[b]);
  return names.map((name) => `${name} ${median(firsts.map((first) => first.marks[name] ?? NaN)).toFixed(0)}`).join(', ');
}

// Stage 11 of map 1 started from the page (?map=1&stage=11), the bot clearing the first wave
// (four enemies); then animation frames counted for up to `wave_seconds` once the second wave's
// seven are in play. The count stops early when the wave's last enemy falls or the player dies:
// what follows is the stage's end panel, not the wave.
async function second_wave_fps(url) {
  return with_phone(async ({ browser, page }) => {
    await page.goto(`${url}?autoplay=1&map=1&stage=11${query ? `&${query}` : ''}`, { waitUntil: 'load', timeout: 120_000 });
    await wait_for_state(page, 'the second wave', (s) => s.scene === 'IndustryScene' &&
      s.statics.EnemySpawner.RandVal === 7, 900_000);
    const count = () => page.evaluate(() => [window.tharvosBench.frames, performance.now()]);
    const [frames_before, at_before] = await count();
    const browser_pid = browser.process().pid;
    const cpu = async () => ({ gpu: await child_cpu_seconds(browser_pid, 'gpu-process'),
                               page: await child_cpu_seconds(browser_pid, 'renderer') });
    let tracing = trace_file !== null && !first_only;
    if (tracing) await page.tracing.start({ path: trace_file, categories: kTraceCategories });
    const busy_before = (await page.metrics()).TaskDuration;
    const cpu_before = await cpu();
    let last = { frames: frames_before, at: at_before, busy: busy_before, cpu: cpu_before };
    let state = await game_state(page);
    const in_wave = (s) => s.statics.EnemySpawner.RandVal > 0 && object_at(s, 'failpaenl')?.live !== true;
    while (last.at - at_before < wave_seconds * 1000 && in_wave(state)) {
      await sleep(1000);
      const busy = (await page.metrics()).TaskDuration;
      const [frames, at] = await count();
      const cpu_now = await cpu();
      state = await game_state(page);
      if (in_wave(state)) last = { frames, at, busy, cpu: cpu_now };
      if (tracing && at - at_before > 3000) {
        await page.tracing.stop();
        tracing = false;
      }
    }
    if (tracing) await page.tracing.stop();
    const frames = last.frames - frames_before;
    const ms_a_frame = (seconds) => (seconds * 1000) / Math.max(1, frames);
    return {
      fps: frames / Math.max(0.001, (last.at - at_before) / 1000),
      seconds: (last.at - at_before) / 1000,
      page_ms: ms_a_frame(last.busy - busy_before),
      gpu_cpu_ms: ms_a_frame(last.cpu.gpu - cpu_before.gpu),
      page_cpu_ms: ms_a_frame(last.cpu.page - cpu_before.page),
      left: state.statics.EnemySpawner.RandVal,
      failed: object_at(state, 'failpaenl')?.live === true,
    };
  });
}

async function download_bytes() {
  let raw = 0;
  let gzipped = 0;
  const present = new Set(await readdir(page_folder));
  for (const file of kPageFiles) {
    if (!present.has(file)) throw new Error(`${path.join(page_folder, file)}: missing, build the page first`);
    const bytes = await readFile(path.join(page_folder, file));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzipped };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1024 / 1024).toFixed(2);

const server = await serve_folder(page_folder);
const url = `${server.url}tharvos.html`;
try {
  if (!wave_only) {
    const size = await download_bytes();
    console.log(`download: ${mb(size.gzipped)} MB gzipped (${mb(size.raw)} MB as served) [goal <= 4 MB gzipped]`);
    const firsts = [];
    for (let run = 0; run < runs; ++run) firsts.push(await first_frame(url, run === 0 && first_only ? trace_file : null));
    const ms = firsts.map((first) => first.ms);
    console.log(`menu's first frame from navigation: median ${median(ms).toFixed(0)} ms over ${runs} fresh profiles ` +
                `(${ms.map((value) => value.toFixed(0)).join(', ')}; the page's files all in by ` +
                `${median(firsts.map((first) => first.files_ms)).toFixed(0)} ms) [goal <= 1000 ms]`);
    console.log(`  its start, medians in ms from navigation: ${timeline(firsts)}`);
  }
  const wave = first_only ? null : await second_wave_fps(url);
  if (wave) console.log(`second wave of stage 11: ${wave.fps.toFixed(1)} frames a second over ${wave.seconds.toFixed(1)} s of it, ` +
              `the page's thread busy ${wave.page_ms.toFixed(1)} ms a frame, CPU a frame: the page's process ` +
              `${wave.page_cpu_ms.toFixed(1)} ms, the GPU process ${wave.gpu_cpu_ms.toFixed(1)} ms ` +
              `(${wave.left} enemies left at the end${wave.failed ? ', the player dead by then' : ''}) [goal >= 30]`);
  console.log(`load average ${loadavg().map((value) => value.toFixed(1)).join(' ')}: the machine's other work slows ` +
              'all of these figures');
} finally {
  await server.close();
}
