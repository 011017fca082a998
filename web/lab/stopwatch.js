// The stopwatch: each ball's arrival at the lowest point beside the theory's time for the run's
// gravity and damping, one table for all tracks, with each track's spread of arrivals (the
// latest less the earliest). Its cells change only when a ball arrives (or its theory is shown),
// and a screen reader announces each arrival. A ball's theory may stay hidden until it arrives,
// so that the class predicts first.

import {words} from './words.js';

const seconds = (t) => (Number.isFinite(t) ? `${words.fixed(t, 3)} s` : words.never);
// A time as the stopwatch reads it, to the millisecond: balls whose arrivals read the same
// arrived together as far as the class can see.
export const readTime = (t) => Number(t.toFixed(3));
// Where a theory's figure is not shown yet, and where it is still being worked out.
const Hidden = '?';
const Pending = '…';
// The most of a frame the swing's theory takes to catch up with the run, ms: a long swing's is
// worked out over several frames rather than in one long task.
const TheoryBudget = 6;

export class Stopwatch {
  constructor(table, core) {
    this.table = table;
    this.core = core;
    this.cells = [];
  }

  // A group of rows per track, headed by the track's name (so that no column repeats it and the
  // table stays narrow beside the scenes), its balls, and a row for its spread.
  build(settings) {
    const core = this.core;
    this.dt = settings.dt;
    this.swing = settings.swing;
    this.cells = [];
    this.spreads = [];
    const groups = [];
    const columns = this.table.tHead.rows[0].cells.length;
    for (let r = 0; r < core.rows(); ++r) {
      const group = document.createElement('tbody');
      const heading = group.insertRow();
      heading.className = 'track';
      const name = document.createElement('th');
      name.scope = 'rowgroup';
      name.colSpan = columns;
      name.textContent = words.trackNames[core.trackName(r)];
      heading.append(name);
      const cells = [];
      settings.starts.forEach((start, b) => {
        const tr = group.insertRow();
        const theory = core.theoryTime(r, start);
        const values = [words.balls[b], `${words.number(start)} m`, '—', Hidden, ''];
        for (const value of values) {
          const td = document.createElement(tr.children.length < 1 ? 'th' : 'td');
          if (td.tagName === 'TH') td.scope = 'row';
          td.textContent = value;
          tr.append(td);
        }
        // The colour's name, which a small phone leaves out beside the dot and the number.
        const [number, ...colour] = words.balls[b].split(' ');
        tr.children[0].replaceChildren(`${number} `, Object.assign(document.createElement('span'),
                                                                  {className: 'colour', textContent: colour.join(' ')}));
        tr.children[0].className = `ball ball${b}`;
        cells.push({arrival: tr.children[2], theoryCell: tr.children[3],
                    difference: tr.children[4], theory, shown: -1, open: false});
      });
      this.cells.push(cells);
      // The track's spread, once two of its balls arrived; its words wrap to the table's width
      // rather than widen it.
      const spread = group.insertRow();
      spread.className = 'spread';
      const value = document.createElement('td');
      value.colSpan = columns;
      const said = document.createElement('div');
      value.append(said);
      spread.append(value);
      // On the circle, a pendulum, the releases' angles from the lowest point.
      const angles = settings.starts.map((start) => core.releaseAngle(r, start));
      this.spreads.push({cell: said, angles: angles.every((angle) => angle !== null)
          ? words.pendulum(angles.map((angle) => `${words.fixed(angle, 0)}°`)) : ''});
      groups.push(group);
    }
    for (const group of [...this.table.tBodies]) group.remove();
    this.table.append(...groups);
  }

  // Fills in the balls that have arrived since the last look, and the theory of those whose
  // theory `open(row, ball)` says may be shown.
  update(open = () => true) {
    this.open = open;
    this.step = this.core.stepCount();
    // In a swing, the theory's passes as far as the run has gone, in a slice of the frame; the
    // rest on the frames after, whether or not the run plays. (A run moved on meanwhile, or
    // another's steps such as a movie's, is the page's to draw.)
    if (this.swing && !this.core.swingTheory(TheoryBudget) && !this.again) {
      this.again = requestAnimationFrame(() => {
        this.again = 0;
        if (this.core.stepCount() === this.step) this.update(this.open);
      });
    }
    this.cells.forEach((cells, r) => cells.forEach((cell, b) => {
      const step = this.core.arrivalStep(r, b) ?? -1;
      const seen = open(r, b);
      if (step === cell.shown && seen === cell.open) return;
      cell.shown = step;
      cell.open = seen;
      cell.theoryCell.textContent = seen ? seconds(cell.theory) : Hidden;
      if (step < 0) {
        cell.arrival.textContent = '—';
        cell.difference.textContent = '';
        return;
      }
      const time = step * this.dt;
      cell.arrival.textContent = seconds(time);
      // A difference that reads as nothing has no sign.
      const size = words.fixed(Math.abs(time - cell.theory), 3);
      const sign = Number(size.replace(',', '.')) === 0 ? '' : time >= cell.theory ? '+' : '−';
      cell.difference.textContent = seen && Number.isFinite(cell.theory) ? `${sign}${size} s` : '';
    }));
    // Each track's spread, from the arrivals as they read; in a swing each ball's latest time
    // between two passes beside the theory's.
    this.spreads.forEach(({cell, angles}, r) => {
      const times = this.cells[r].filter(({shown}) => shown >= 0)
          .map(({shown}) => readTime(shown * this.dt));
      const text = times.length < 2 ? words.spreadPending
          : words.spread(words.fixed(Math.max(...times) - Math.min(...times), 3));
      const halves = !this.swing ? [] : [0, 1, 2, 3]
          .map((b) => [b, this.core.halfPeriod(r, b)])
          .filter(([, half]) => half.latest !== null)
          .map(([b, {latest, theory, working, passes}]) => {
            const expected = !open(r, b) ? Hidden : theory !== null ? words.fixed(theory, 3)
                : working ? Pending : '—';
            // The ball by its number alone: four of these share a line.
            return words.halfPeriod(String(b + 1), words.fixed(latest, 3), expected, passes);
          });
      const swung = halves.length ? `${words.halfPeriods}: ${halves.join(', ')}` : '';
      const said = [text, angles, swung].filter(Boolean).join('; ');
      if (cell.textContent !== said) cell.textContent = said;
    });
  }
}
