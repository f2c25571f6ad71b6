// Runs inside the game's module before it starts (linked with --pre-js).
//
// The data folder (saves, the settings file, the run history) is $XDG_DATA_HOME/ringfall on an
// IndexedDB-backed folder: read in full before main() runs, written back after each save
// (web_storage::write_out) and when the page is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/persist';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('ringfall-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('ringfall: the saved games could not be read: ' + err);
    removeRunDependency('ringfall-storage');
  });
});

Module.ringfallStorage = {
  busy: false,
  again: false,
  written: 0,  // writes that reached IndexedDB
  waiting: [],
  write: function () {
    var s = Module.ringfallStorage;
    if (s.busy) {
      s.again = true;
      return;
    }
    s.busy = true;
    var done = function (err) {
      if (err) console.warn('ringfall: the saved games could not be written: ' + err);
      else s.written++;
      if (s.again) {
        s.again = false;
        FS.syncfs(false, done);
        return;
      }
      s.busy = false;
      var w = s.waiting;
      s.waiting = [];
      w.forEach(function (f) { f(); });
    };
    FS.syncfs(false, done);
  },
  // Resolves once nothing is left to write.
  idle: function () {
    var s = Module.ringfallStorage;
    return new Promise(function (resolve) {
      if (!s.busy) resolve();
      else s.waiting.push(resolve);
    });
  },
};

if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.calledRun) Module.ringfallStorage.write();
  });
}

// What the game's frame loop tells the page: the scene on show (Module.ringfallScene) and the time
// each frame's work took, the last 600 of them (ringfallFrames.ms, milliseconds; count: all frames).
Module.ringfallFrames = { count: 0, ms: [] };
Module.ringfallFrame = function (ms) {
  var f = Module.ringfallFrames;
  f.count++;
  f.ms.push(ms);
  if (f.ms.length > 600) f.ms.shift();
};
