// The set-up's controls: they show the store's settings, the numbers in the page's language's
// form, and each change of one goes to the store (and makes the set-up anew where it changes
// the run); the link to the set-up; the page's own choices (pause at the bottom, the charts'
// kind and span, the sweep's axis, the class's prediction), kept in the store and shown by their
// controls.

import {restart, setUp} from './run.js';
import {page, withSettings} from './store.js';
import {toQuery} from './settings.js';
import {draw, status, unsay} from './views.js';
import {words} from './words.js';

const $ = (id) => document.getElementById(id);

// The page's own choices as the controls start, and the controls that show them.
export const Choices = {pauseBottom: true, wholeRun: false, chartKind: 'arc', sweepAxis: 'amplitude',
                        prediction: null};

// The controls show the settings; a refusal said under a field goes with the text it refused.
export function showSettings() {
  const {settings} = page.store.state;
  refusals.forEach((clear) => clear());
  $('track').value = settings.tracks.join(',');
  settings.starts.forEach((depth, b) => { $(`start${b + 1}`).value = words.number(depth); });
  const damping = $('damping');
  damping.querySelector('option[data-custom]')?.remove();
  if (settings.dampingRate !== null) {
    damping.value = 'rate';
  } else if (settings.damping === 1) {
    damping.value = 'none';
  } else if (settings.damping === page.demonstrationDamping) {
    damping.value = String(page.demonstrationDamping);
  } else {
    // A factor of a link's own keeps its place among the choices.
    const custom = new Option(words.perStep(words.number(settings.damping)), String(settings.damping));
    custom.dataset.custom = '';
    damping.insertBefore(custom, damping.querySelector('option[value="rate"]'));
    damping.value = custom.value;
  }
  $('damping-rate').value = words.number(settings.dampingRate ?? page.defaultRate);
  $('rate-field').hidden = settings.dampingRate === null;
  $('gravity').value = words.number(settings.gravity);
  $('dt').value = words.number(settings.dt);
  $('steps').value = words.number(settings.steps);
  $('speed').value = String(settings.speed);
  $('swing').checked = settings.swing;
  $('theory').value = settings.theory;
}

// The page's own choices as the store holds them.
function showChoices({pauseBottom, wholeRun, chartKind, sweepAxis, prediction}) {
  if ($('pause-bottom').checked !== pauseBottom) $('pause-bottom').checked = pauseBottom;
  if ($('whole-run').checked !== wholeRun) $('whole-run').checked = wholeRun;
  if ($('chart-kind').value !== chartKind) $('chart-kind').value = chartKind;
  if ($('sweep-axis').value !== sweepAxis) $('sweep-axis').value = sweepAxis;
  for (const input of document.querySelectorAll('input[name="prediction"]')) {
    const chosen = input.value === prediction;
    if (input.checked !== chosen) input.checked = chosen;
  }
}

// The link to the set-up, in the address bar and in the page.
export function writeAddress() {
  const {settings, language} = page.store.state;
  // A language chosen by the link or the page's control goes with the link.
  const query = toQuery(page.core, settings) + (language.chosen ? `&lang=${language.code}` : '');
  history.replaceState(null, '', `?${query}`);
  $('link').href = `?${query}`;
}

// A number control: a text field that takes the page's language's form of a number ("5,2" in
// German) and the other language's where it cannot be mistaken, read by the core against the
// setting's range. A value refused, or one that reads as either of two numbers, is said under
// the field (its description) and in the status line, quoted as typed, and the run keeps the
// value before.
const refusals = [];  // each field's way to take its refusal back
function numberControl(id, name, apply) {
  const input = $(id);
  const said = Object.assign(document.createElement('p'), {id: `${id}-refusal`,
                                                           className: 'refusal', hidden: true});
  input.closest('.field').after(said);
  input.setAttribute('aria-describedby', said.id);
  const clear = () => {
    input.removeAttribute('aria-invalid');
    said.hidden = true;
    said.textContent = '';
  };
  refusals.push(clear);
  input.addEventListener('change', () => {
    const typed = input.value;
    const read = page.core.readField(name, typed);
    if (!('value' in read)) {
      const label = input.labels[0].textContent;
      const text = read.ambiguous
          ? words.ambiguous(label, typed, ...read.ambiguous.map((value) => words.number(value)))
          : words.refused(label, page.core.settingTakes(name), typed);
      input.setAttribute('aria-invalid', 'true');
      said.textContent = text;
      said.hidden = false;
      said.scrollIntoView({block: 'nearest'});
      status(text, 'field');
      return;
    }
    clear();
    unsay();
    input.value = words.number(read.value);
    apply(read.value);
    setUp();
  });
}

// Each control's change to the store, and the views of the settings and the choices.
export function wireControls() {
  const {core, store} = page;
  const settings = () => store.state.settings;
  let before = store.state.settings;
  store.subscribe((state, changed, cause) => {
    if (changed.has('settings')) {
      // A ball dragged shows its start; a change from elsewhere than the controls shows all.
      if (cause === 'drag') {
        state.settings.starts.forEach((depth, b) => {
          if (depth !== before.starts[b]) $(`start${b + 1}`).value = words.number(depth);
        });
      } else if (cause !== 'field') {
        showSettings();
      }
      $('rate-field').hidden = state.settings.dampingRate === null;
      before = state.settings;
    }
    if (Object.keys(Choices).some((key) => changed.has(key))) showChoices(state);
    if (changed.has('wholeRun')) page.runCharts.showWhole(state.wholeRun);
    // The charts start over with the run, which they sample as it goes.
    if (changed.has('chartKind')) restart();
  });
  showChoices(store.state);

  // Enter in a field takes its value, and never reloads the page.
  $('controls').addEventListener('submit', (e) => e.preventDefault());
  $('track').addEventListener('change', (e) => {
    withSettings({tracks: core.readSetting('track', e.target.value)}, 'field');
    setUp();
  });
  $('swing').addEventListener('change', (e) => {
    withSettings({swing: e.target.checked}, 'field');
    setUp();
  });
  for (let b = 0; b < 4; ++b) {
    numberControl(`start${b + 1}`, 'start', (v) => {
      withSettings({starts: settings().starts.map((depth, i) => (i === b ? v : depth))}, 'field');
    });
  }
  $('damping').addEventListener('change', (e) => {
    const choice = e.target.value;
    const dampingRate = choice === 'rate'
        ? core.readField('damping-rate', $('damping-rate').value).value ?? page.defaultRate : null;
    withSettings({dampingRate, ...(choice === 'rate' ? {} : {damping: choice === 'none' ? 1
                                                                              : Number(choice)})},
                 'field');
    setUp();
  });
  numberControl('damping-rate', 'damping-rate', (v) => withSettings({dampingRate: v}, 'field'));
  numberControl('gravity', 'gravity', (v) => withSettings({gravity: v}, 'field'));
  numberControl('dt', 'dt', (v) => withSettings({dt: v}, 'field'));
  numberControl('steps', 'steps', (v) => withSettings({steps: v}, 'field'));
  $('speed').addEventListener('change', (e) => {
    withSettings({speed: Number(e.target.value)}, 'field');
    store.set({playTime: core.stepCount() * settings().dt});
    writeAddress();
  });
  $('theory').addEventListener('change', (e) => {
    withSettings({theory: e.target.value}, 'field');
    writeAddress();
    draw();
  });
  const choose = (id, key, read) => $(id).addEventListener('change', (e) => {
    store.set({[key]: read(e.target)}, 'field');
  });
  choose('pause-bottom', 'pauseBottom', (input) => input.checked);
  choose('whole-run', 'wholeRun', (input) => input.checked);
  choose('chart-kind', 'chartKind', (select) => select.value);
  choose('sweep-axis', 'sweepAxis', (select) => select.value);
  for (const choice of document.querySelectorAll('input[name="prediction"]')) {
    choice.addEventListener('change', (e) => store.set({prediction: e.target.value}, 'field'));
  }

  $('finer-step').addEventListener('click', () => {
    // The same physics at the finer step: the damping as a rate, the run as long.
    const {steps, dt, dampingRate, damping} = settings();
    const seconds = steps * dt;
    const finer = store.state.stepCheck.finer;
    withSettings({
      ...(dampingRate === null && damping !== 1
          ? {dampingRate: Number(core.dampingRate().toPrecision(6))} : {}),
      dt: finer,
      steps: Math.min(core.settingBounds('steps')[1], Math.ceil(seconds / finer - 1e-9)),
    }, 'finer step');
    setUp();
  });
}
