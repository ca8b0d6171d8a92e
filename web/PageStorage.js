// The player's data folder in the page (linked in with --pre-js, so FS and
// IDBFS are at hand). The files live in the page's memory and are copied to
// the browser's IndexedDB, which answers only later; a phone may close the page
// at any moment, and then a copy still on its way is lost. So each file the
// game's store commits (engine/settings/PageStorage.h) is also written, before
// the frame that committed it ends, to localStorage, which the browser keeps
// once setItem returns: that is when the game's write counts as done. This
// copy, the journal, stays until a copy to IndexedDB that began after its last
// change has finished; a page that opens with a journal puts its files back
// over what IndexedDB gave, and copies them on.
var BombtrailStorage = (() => {
  const folder = '/data';
  const journalKey = 'bombtrail-journal:' + folder;
  const changed = new Set();  // files the store changed since the journal was written
  let journal = null;         // { path: base64 bytes, or null for a removed file }
  let version = 0;            // bumped on every journal write
  let queued = false, syncing = false, syncAgain = false, warnedFull = false;
  const stamps = {};          // the last modification time given to each file

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }

  function encode(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function decode(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // IDBFS copies a file only when its modification time differs from the
  // stored copy's; two changes in one millisecond would look like one.
  function stamp(path) {
    const t = Math.max(Date.now(), (stamps[path] || 0) + 1);
    stamps[path] = t;
    FS.utime(path, t, t);
  }

  function writeJournal() {
    queued = false;
    journal = journal || {};
    for (const path of changed) {
      if (exists(path)) {
        stamp(path);
        journal[path] = encode(FS.readFile(path));
      } else {
        journal[path] = null;
      }
    }
    changed.clear();
    version++;
    try {
      localStorage.setItem(journalKey, JSON.stringify(journal));
    } catch (e) {
      if (!warnedFull) console.warn('bombtrail: the browser refused a copy of the saved data in localStorage (' + e +
                                    '); it reaches IndexedDB a moment later, unless the page is closed first');
      warnedFull = true;
    }
    save();
  }

  function clearJournal() {
    journal = null;
    try { localStorage.removeItem(journalKey); } catch (e) {}
  }

  // One copy to IndexedDB at a time; asked again meanwhile, it runs once more
  // after, so no change is ever left out.
  function save() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    const covers = version;
    FS.syncfs(false, err => {
      syncing = false;
      if (err) console.warn('bombtrail: cannot copy the saved data to IndexedDB: ' + err);
      else {
        window.bombtrailSaves++;
        if (covers === version && !queued) clearJournal();
      }
      if (syncAgain) { syncAgain = false; save(); }
    });
  }

  // The files a page closed too early left in the journal, over IndexedDB's older copies.
  function restore() {
    let text = null;
    try { text = localStorage.getItem(journalKey); } catch (e) { return; }
    if (!text) return;
    let files;
    try {
      files = JSON.parse(text);
      if (!files || typeof files !== 'object') throw new Error('not a list of files');
    } catch (e) {
      // Kept for a look, never thrown away: it may hold the player's progress.
      console.warn('bombtrail: the saved data\'s copy in localStorage is unreadable (' + e.message + '); kept as ' +
                   journalKey + '.unreadable');
      try { localStorage.setItem(journalKey + '.unreadable', text); localStorage.removeItem(journalKey); } catch (e2) {}
      return;
    }
    const names = [];
    for (const path of Object.keys(files)) {
      const data = files[path];
      if (!path.startsWith(folder + '/')) continue;
      try {
        if (data === null) {
          if (exists(path)) FS.unlink(path);
        } else {
          FS.writeFile(path, decode(data));
          stamp(path);
          names.push(path);
        }
      } catch (e) {
        console.warn('bombtrail: cannot put back ' + path + ' from the saved data\'s copy in localStorage: ' + e);
      }
    }
    journal = files;
    version++;
    console.log('bombtrail: put back saved data that had not reached IndexedDB: ' + names.join(', '));
    save();
  }

  function mount() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('load saved data');
    FS.syncfs(true, err => {
      if (err) console.warn('bombtrail: cannot read the saved data from IndexedDB: ' + err);
      restore();
      removeRunDependency('load saved data');
    });
  }

  window.bombtrailSaves = 0;  // copies to IndexedDB finished (the browser check reads it)
  Module.preRun = [].concat(Module.preRun || [], mount);
  // Called by the game for each file a commit changed: the journal is written
  // once per task, after the last commit in it, before anything else can run.
  Module.bombtrailChanged = path => {
    changed.add(path);
    if (!queued) { queued = true; queueMicrotask(writeJournal); }
  };
  // Whatever else changed in the folder (the analytics log) goes along when the page is hidden or left.
  document.addEventListener('visibilitychange', () => { if (document.hidden) save(); });
  window.addEventListener('pagehide', save);
  return { folder, journalKey };
})();
