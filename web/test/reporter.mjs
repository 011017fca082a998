// How the browser tests report, whether or not the output is a terminal: each behaviour as it
// starts, its checks under it as they end ("ok" or "FAIL" and what was found), its notes, and at
// the end every failure again with its stack, and the counts.
//   node --test-reporter=./reporter.mjs lab_test.mjs ...

// The counts Node adds as notes of its own at the end, told here in one line instead.
const Summary = /^(tests|suites|pass|fail|cancelled|skipped|todo|duration_ms) /;

export default async function* report(source) {
  const failures = [];
  let passed = 0;
  for await (const {type, data} of source) {
    const indent = '  '.repeat(data?.nesting ?? 0);
    if (type === 'test:start' && data.nesting === 0) {
      yield `${data.name}\n`;
    } else if (type === 'test:pass' && data.details.skip) {
      yield `${indent}  (left out)\n`;
    } else if (type === 'test:pass' && data.nesting > 0) {
      ++passed;
      yield `${indent}ok   ${data.name}\n`;
    } else if (type === 'test:fail') {
      const error = data.details.error?.cause ?? data.details.error;
      // A behaviour whose checks failed is told by those checks; one that threw, by itself.
      if (data.details.error?.failureType !== 'subtestsFailed') failures.push({name: data.name, error});
      yield `${indent}FAIL ${data.name}\n`;
    } else if (type === 'test:diagnostic' && !Summary.test(data.message)) {
      yield `${indent}  note ${data.message}\n`;
    }
  }
  // Each with its stack, which names the test's line.
  for (const {name, error} of failures) {
    yield `\nFAIL ${name}\n${error?.stack ?? error?.message ?? error}\n`;
  }
  yield `\n${passed} checks passed, ${failures.length} failed\n`;
}
