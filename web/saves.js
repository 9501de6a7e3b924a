// Saved progress in the browser's storage. The store's folder /data is kept in IndexedDB
// (IDBFS): it is read in from there before main runs, so the game opens the progress saved last
// time, and copied back after every store write (the web host calls
// Module.tharvosSaves.request()). One copy runs at a time; a request made meanwhile starts
// another when it ends, so the last write always goes out. A copy goes out in one IndexedDB
// transaction, so one that fails leaves the copy before it whole; it is reported in one line
// and the next write tries again. When the progress cannot be read in, nothing is copied back
// either: a fresh store must never overwrite the one the browser still holds.
// The state is window.tharvosSaves: readable, busy, requests (writes asked to be copied),
// copies (made), failures, lastError.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/data';
  var saves = {'readable': false, 'busy': false, 'requests': 0, 'copies': 0, 'failures': 0, 'lastError': ''};
  Module['tharvosSaves'] = window['tharvosSaves'] = saves;
  var again = false;
  var lastStamp = 0;
  var reported = {};

  function describe(error) {
    if (error && error.name && error.message) return error.name + ': ' + error.message;
    if (error && error.errno !== undefined) return 'file error ' + error.errno;
    return String(error);
  }
  function report(what, error) {
    var line = 'tharvos: ' + dir + ': ' + what + ' (' + describe(error) + ')';
    if (reported[line]) return;  // a storage that keeps failing says so once
    reported[line] = true;
    console.error(line);
  }
  // The storage copies a file only when its time differs from the copy it holds; two writes in
  // one millisecond would share one. Every write gets a time of its own, later than any before.
  function stamp() {
    var time = Math.max(Date.now(), lastStamp + 1);
    lastStamp = time;
    FS.readdir(dir).forEach(function (name) {
      var path = dir + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) FS.utime(path, time, time);
    });
  }
  function copy() {
    saves['busy'] = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) {
        saves['failures']++;
        saves['lastError'] = describe(error);
        report("cannot copy the saved progress to the browser's storage; the copy there before stays, " +
               'and the next save tries again', error);
      } else {
        saves['copies']++;
      }
      saves['busy'] = false;
      if (again) copy();
    });
  }
  saves['request'] = function () {
    saves['requests']++;
    if (!saves['readable']) return;
    stamp();
    if (saves['busy']) again = true;
    else copy();
  };

  // A copy goes out whole or not at all. The storage aborts its transaction itself when the
  // disk is full; a file it refuses otherwise would leave the others to commit without it (a
  // log without its database), so the first file that fails aborts the transaction.
  ['storeRemoteEntry', 'removeRemoteEntry'].forEach(function (step) {
    var original = IDBFS[step];
    IDBFS[step] = function (store) {
      var args = Array.prototype.slice.call(arguments);
      var callback = args[args.length - 1];
      args[args.length - 1] = function (error) {
        if (error) {
          try { store.transaction.abort(); } catch (ignored) { /* already over */ }
        }
        callback(error);
      };
      return original.apply(IDBFS, args);
    };
  });

  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('tharvos-saves');
  FS.syncfs(true, function (error) {
    if (error) {
      saves['lastError'] = describe(error);
      report("cannot read the saved progress from the browser's storage; this visit plays without saving", error);
    } else {
      saves['readable'] = true;
    }
    removeRunDependency('tharvos-saves');
  });
});
