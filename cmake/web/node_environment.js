// Runs before main in the web build's node programs: the program sees node's environment
// (TZ, HOME, the tests' variables) instead of the browser's fixed one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
