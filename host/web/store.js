// The game folders in the browser's storage, file by file: each file is one record of
// IndexedDB (its path, its bytes, the count of its writes), read into the program's folder at
// the start and written back alone when the program has written it, so that two tabs on the
// same folder, the game's or the editor's, never undo each other's files. A tab does not
// overwrite a file that another tab wrote after this tab read or wrote it: it keeps the newer
// one, says so, and the player may still store this tab's copy (force).
'use strict';

var RedizStore = (function () {
  const DB = 'rediz-files', FILES = 'files';
  let db = null;
  const known = new Map();  // path -> the count of writes this tab read or made (0: no file)

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }
  function finished(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = tx.onabort = () => reject(tx.error);
    });
  }
  async function open() {
    if (db) return db;
    const r = indexedDB.open(DB, 1);
    r.onupgradeneeded = () => r.result.createObjectStore(FILES);
    db = await request(r);
    return db;
  }
  function within(folder) { return IDBKeyRange.bound(folder + '/', folder + '/\uffff'); }

  // The records of a folder's files (and of its subfolders'): [{path, data, version, time}].
  async function records(folder) {
    const files = (await open()).transaction(FILES, 'readonly').objectStore(FILES);
    const [keys, values] = await Promise.all([request(files.getAllKeys(within(folder))),
                                              request(files.getAll(within(folder)))]);
    return keys.map((path, i) => Object.assign({ path }, values[i]));
  }
  async function record(path) {
    const files = (await open()).transaction(FILES, 'readonly').objectStore(FILES);
    const r = await request(files.get(path));
    return r ? Object.assign({ path }, r) : null;
  }
  // Every stored path.
  async function paths() {
    return request((await open()).transaction(FILES, 'readonly').objectStore(FILES).getAllKeys());
  }

  function makeParents(path) {
    let at = '';
    for (const part of path.split('/').slice(1, -1)) {
      at += '/' + part;
      try { FS.mkdir(at); } catch (e) { /* there already */ }
    }
  }

  // The folder as an earlier page kept it (the whole folder in one database named after it):
  // its files become records of their own, and the old database goes once they are stored.
  async function takeOldFolder(folder) {
    if (!indexedDB.databases || !(await indexedDB.databases()).some((d) => d.name === folder)) return [];
    const old = await request(indexedDB.open(folder));
    let taken = [];
    if (old.objectStoreNames.contains('FILE_DATA')) {
      const files = old.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const [keys, values] = await Promise.all([request(files.getAllKeys()), request(files.getAll())]);
      taken = keys.map((path, i) => ({ path, entry: values[i] }))
        .filter((f) => f.entry && f.entry.contents && FS.isFile(f.entry.mode) && f.path.startsWith(folder + '/'))
        .map((f) => ({ path: f.path, data: new Uint8Array(f.entry.contents), version: 1, time: Date.now() }));
    }
    old.close();
    if (taken.length) {
      const tx = (await open()).transaction(FILES, 'readwrite');
      for (const f of taken) tx.objectStore(FILES).put({ data: f.data, version: 1, time: f.time }, f.path);
      await finished(tx);
    }
    indexedDB.deleteDatabase(folder);
    return taken;
  }

  // Puts the folder's stored files into the program's file system.
  async function load(folder) {
    let got = await records(folder);
    if (!got.length) got = await takeOldFolder(folder);
    for (const r of got) {
      makeParents(r.path);
      FS.writeFile(r.path, r.data);
      known.set(r.path, r.version);
    }
  }

  // Stores the program's file at path (absolute). Resolves to null once stored, or, when
  // another tab wrote the file after this tab last read or wrote it, to that newer record,
  // and nothing is stored (unless force).
  async function store(path, force) {
    let data;
    try { data = FS.readFile(path); } catch (e) { return null; }  // gone again
    const tx = (await open()).transaction(FILES, 'readwrite');
    const files = tx.objectStore(FILES);
    const now = await request(files.get(path));
    const theirs = now ? now.version : 0;
    if (!force && theirs !== (known.get(path) || 0)) {
      await finished(tx);
      return Object.assign({ path }, now || { version: 0, time: Date.now() });
    }
    files.put({ data, version: theirs + 1, time: Date.now() }, path);
    await finished(tx);
    known.set(path, theirs + 1);
    return null;
  }

  // Writes bytes as the record of path, whatever is there (the page's own files: an automatic
  // save, a campaign's first files).
  async function put(path, data) {
    const tx = (await open()).transaction(FILES, 'readwrite');
    const files = tx.objectStore(FILES);
    const now = await request(files.get(path));
    files.put({ data, version: (now ? now.version : 0) + 1, time: Date.now() }, path);
    await finished(tx);
  }

  // Removes a folder's files (and its subfolders').
  async function removeFolder(folder) {
    const tx = (await open()).transaction(FILES, 'readwrite');
    tx.objectStore(FILES).delete(within(folder));
    await finished(tx);
  }

  return { load, store, put, record, records, paths, removeFolder };
})();
