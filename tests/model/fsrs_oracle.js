// Holds the game's memory states, as memory_schedule_table prints them on stdin, against
// ts-fsrs stepping the same askings; prints both side by side and fails on any difference of
// 1e-6 or more.
'use strict';
const fs = require('fs');
const { FSRSVersion, fsrs, generatorParameters } = require('ts-fsrs');

const scheduler = fsrs(generatorParameters({ enable_fuzz: false, enable_short_term: true }));
const tolerance = 1e-6;
const grades = { 1: 'Again', 2: 'Hard', 3: 'Good', 4: 'Easy' };

const lines = fs.readFileSync(0, 'utf8').split('\n').filter((line) => line !== '');
if (lines.length === 0) {
  console.error('no memory states read');
  process.exit(1);
}

const cell = (x) => (x === null ? '—' : x.toFixed(8));
console.log('| sequence | t | grade | S game | S ts-fsrs | D game | D ts-fsrs | R game | R ts-fsrs |');
console.log('|---|---|---|---|---|---|---|---|---|');
let differences = 0;
let largest = 0;
let sequence = null;
let state = null;
for (const line of lines) {
  const [name, days, grade, r, s, d] = line.split('\t');
  if (name !== sequence) {
    sequence = name;
    state = null;
  }
  const t = Number(days);
  const g = Number(grade);
  const game = { r: r === '-' ? null : Number(r), s: Number(s), d: Number(d) };
  const oracleR = state === null ? null : scheduler.forgetting_curve(t, state.stability);
  state = scheduler.next_state(state, t, g);
  const apart = (a, b) => {
    if ((a === null) !== (b === null))
      return true;
    largest = Math.max(largest, a === null ? 0 : Math.abs(a - b));
    return a !== null && Math.abs(a - b) >= tolerance;
  };
  const differs = apart(game.r, oracleR) || apart(game.s, state.stability) ||
                  apart(game.d, state.difficulty);
  differences += differs;
  console.log(`| ${name} | ${t} | ${grades[g]} | ${cell(game.s)} | ${cell(state.stability)} | ` +
              `${cell(game.d)} | ${cell(state.difficulty)} | ${cell(game.r)} | ${cell(oracleR)} |` +
              (differs ? ' DIFFERS' : ''));
}
if (differences > 0) {
  console.error(`${differences} of ${lines.length} steps differ from ts-fsrs by ${tolerance} or more`);
  process.exit(1);
}
console.log(`${lines.length} steps agree with ts-fsrs ${FSRSVersion} within ${tolerance}; ` +
            `the largest difference ${largest.toExponential(2)}`);
