// The one check esbuild cannot make: a name used in the lab's scripts or the tests that nothing
// defines (a missing import, a misspelt variable) fails here, not in a class's browser.
import globals from 'globals';

export default [
  {
    files: ['lab/**/*.js'],
    languageOptions: {
      sourceType: 'module',
      // The page's and its workers' globals; CycloidLab is the module's factory inlined before.
      globals: {...globals.browser, ...globals.worker, CycloidLab: 'readonly'},
    },
    rules: {'no-undef': 'error'},
  },
  {
    files: ['test/**/*.mjs', 'lab/build.mjs', 'eslint.config.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node, ...globals.browser}},
    rules: {'no-undef': 'error'},
  },
];
