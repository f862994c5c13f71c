// web_store.js — the page's high-score store, put into index.js ahead of the game (--pre-js).
// The page (web/index.html) makes Module.webPage, with its status line, before index.js loads;
// it calls Module.webStore.load() before the runtime starts, start() once the game's code is
// there and before the game runs, and forget() for its button.
//
// The browser keeps the table alone, as the record 'table': {table: its 51 bytes, build: the
// note of the fin.slf it was saved in (its length, where the table lies, a fingerprint of the
// rest and the table that build came with)}. At the start the stored table is checked and
// carried into the served fin.slf before the game loads it, as `slftool install` carries a
// table into a new build's file: a new build's art comes with the player's records. A stored
// table that cannot be used is left out and the status line says why.
//
// A save merges, as the game's own save does on a disk: in one readwrite transaction the stored
// table is read, the rows this fight changed go into it where they beat the row there (the
// table's rule, in the game's code: web_scores.cpp), and the table is written back. A record
// another tab saved meanwhile stays. An earlier page kept the whole fin.slf under 'fin.slf':
// its table is taken out of it when it is sound, and the old record goes at the next save.
(function() {
  'use strict';
  var page = Module.webPage;
  var TablePath = '/game/fin.slf';
  var TableBytes = 51;
  var RowBytes = 17;
  var database = null;
  var stored = {table: undefined, old: undefined}; // the records as read at the start
  var served = {tableAt: 0, note: null}; // where the table lies in the served file; its build
  var known = null; // the table in the game's file as the page last read or wrote it
  var writingTable = false;

  function exchange(pointer, length) {
    return Module.HEAPU8.subarray(pointer, pointer + length);
  }

  // Why a stored table cannot be used, or '' when it can; a sound one is left in the exchange.
  function tableProblem(bytes) {
    if (!(bytes instanceof Uint8Array)) return 'it is not a table';
    if (bytes.length !== TableBytes) return 'it has ' + bytes.length + ' bytes, not 51';
    exchange(Module._web_scoreTable(), TableBytes).set(bytes);
    return Module._web_scoreCheckTable() ? '' : Module.UTF8ToString(Module._web_scoreProblem());
  }

  // The table in a record {table, build}, or in an earlier page's {bytes} (a whole fin.slf).
  function tableOf(record, old) {
    if (!record || typeof record !== 'object') return {problem: 'it is not a table'};
    if (!old) {
      var problem = tableProblem(record.table);
      return problem ? {problem: problem} : {table: record.table.slice(), build: record.build};
    }
    if (!(record.bytes instanceof Uint8Array)) return {problem: 'it is not a fin.slf'};
    var at = Module._malloc(Math.max(1, record.bytes.length));
    exchange(at, record.bytes.length).set(record.bytes);
    var ok = Module._web_scoreFromFile(at, record.bytes.length);
    Module._free(at);
    if (!ok) return {problem: Module.UTF8ToString(Module._web_scoreProblem())};
    return {table: exchange(Module._web_scoreTable(), TableBytes).slice()};
  }

  // The table is its build's own default: no player's records to carry.
  function isBuildDefault(table, build) {
    if (!(build instanceof Uint8Array) || build.length !== Module._web_scoreNoteBytes()) return false;
    exchange(Module._web_scoreTable(), TableBytes).set(table);
    exchange(Module._web_scoreNote(), build.length).set(build);
    return !!Module._web_scoreIsDefault(build.length);
  }

  function readTable() {
    return FS.readFile(TablePath).slice(served.tableAt, served.tableAt + TableBytes);
  }

  function writeTable(table) {
    writingTable = true;
    try {
      var stream = FS.open(TablePath, 'r+');
      FS.write(stream, table, 0, TableBytes, served.tableAt);
      FS.close(stream);
    } finally {
      writingTable = false;
    }
  }

  function openDatabase(done) {
    var request;
    try {
      request = indexedDB.open('shiftfight', 1);
    } catch (e) {
      done(null);
      return;
    }
    request.onupgradeneeded = function() { request.result.createObjectStore('tables'); };
    request.onsuccess = function() { done(request.result); };
    request.onerror = function() { done(null); };
    request.onblocked = function() { done(null); };
  }

  // Whether the browser lets the page keep its settings (localStorage; the port reads and writes
  // them, web_port.cpp): a page whose storage is refused says so once, with the table's word.
  function settingsKept() {
    try {
      var store = window.localStorage;
      store.setItem('shiftfight.probe', '1');
      store.removeItem('shiftfight.probe');
      return true;
    } catch (e) {
      return false;
    }
  }

  // Before the game starts: the stored records, read while the scene files come in.
  function load() {
    Module.addRunDependency('stored-table');
    var finished = false;
    var finish = function() {
      if (finished) return;
      finished = true;
      Module.removeRunDependency('stored-table');
    };
    var settings = settingsKept();
    openDatabase(function(db) {
      database = db;
      if (!db) {
        page.tell(settings ? 'High scores cannot be kept in this browser.'
                           : 'This browser refuses the page its storage: high scores and settings ' +
                             'cannot be kept.');
        finish();
        return;
      }
      if (!settings) page.tell('Settings cannot be kept in this browser: it refuses the page its storage.');
      try {
        var transaction = db.transaction('tables', 'readonly');
        var tables = transaction.objectStore('tables');
        var getTable = tables.get('table');
        var getOld = tables.get('fin.slf');
        transaction.oncomplete = function() {
          stored = {table: getTable.result, old: getOld.result};
          finish();
        };
        transaction.onabort = function() {
          page.tell('The high scores kept in this browser could not be read (' +
                 errorName(transaction.error) + ').');
          finish();
        };
      } catch (e) {
        page.tell('The high scores kept in this browser could not be read (' + errorName(e) + ').');
        finish();
      }
    });
  }

  // Once the game's code is there and before it loads fin.slf: the stored table into the file.
  function carryStoredTable() {
    served.tableAt = Module._web_scoreServed();
    if (!served.tableAt) return; // a fin.slf the game cannot save into: the game says so
    served.note = exchange(Module._web_scoreNote(), Module._web_scoreNoteBytes()).slice();
    var found = null;
    if (stored.table !== undefined) found = tableOf(stored.table, false);
    else if (stored.old !== undefined) found = tableOf(stored.old, true);
    if (found && found.problem) {
      page.storedProblem = found.problem;
      page.tell('The high scores kept in this browser cannot be used (' + found.problem +
             '): the game starts with its own table.');
      page.showForget();
    } else if (found && !isBuildDefault(found.table, found.build)) {
      exchange(Module._web_scoreTable(), TableBytes).set(found.table);
      if (Module._web_scoreCarry()) page.carried = true;
    }
    known = readTable();
  }

  function errorName(error) {
    return error && error.name ? error.name : 'no reason given';
  }

  function storeFailed(error) {
    page.storeFailures++;
    page.tell('Your high score was not stored in this browser (' + errorName(error) +
           '); it is lost when the page is closed.');
  }

  // After the game wrote its table: the rows it changed, merged into the stored table.
  function storeTable() {
    if (!served.tableAt) return;
    var fight = readTable();
    var rows = [];
    for (var row = 0; row * RowBytes < TableBytes; row++) {
      for (var i = row * RowBytes; i < (row + 1) * RowBytes; i++) {
        if (fight[i] !== known[i]) {
          rows.push(row);
          break;
        }
      }
    }
    if (!rows.length) return;
    if (!database) {
      storeFailed({name: 'this browser keeps no data for the page'});
      return;
    }
    var transaction, result = null, taken = 0;
    try {
      transaction = database.transaction('tables', 'readwrite');
      var tables = transaction.objectStore('tables');
      var getTable = tables.get('table');
      var getOld = tables.get('fin.slf');
      // Requests finish in order: by now both results are in.
      getOld.onsuccess = function() {
        var base = getTable.result !== undefined ? tableOf(getTable.result, false) : {};
        if (!base.table && getOld.result !== undefined) base = tableOf(getOld.result, true);
        var table = exchange(Module._web_scoreTable(), TableBytes);
        table.set(base.table || known);
        exchange(Module._web_scoreFight(), TableBytes).set(fight);
        rows.forEach(function(r) { taken += Module._web_scoreMerge(r); });
        result = table.slice();
        if (!taken) return; // the store holds better rows: nothing to write
        tables.put({table: result, build: served.note}, 'table');
        if (getOld.result !== undefined) tables.delete('fin.slf');
      };
    } catch (e) {
      storeFailed(e);
      return;
    }
    transaction.oncomplete = function() {
      // The game's file shows the table as stored, other tabs' records too.
      writeTable(result);
      known = result;
      if (taken) page.saves++;
      else page.beaten++;
      if (taken === rows.length) page.status('High score saved in this browser.');
      else page.tell('Not kept: another page of this game saved a better result for that opponent.');
    };
    transaction.onabort = function() { storeFailed(transaction.error); };
  }

  // The game saves with one write into the file it loaded: that write (and only a write that
  // changed something) is stored once the game gives the page its next turn.
  function watchTable() {
    var node = FS.lookupPath(TablePath).node;
    var ops = node.stream_ops;
    node.stream_ops = Object.assign({}, ops, {
      write: function(stream, buffer, offset, length, position, canOwn) {
        var written = ops.write(stream, buffer, offset, length, position, canOwn);
        if (written > 0 && !writingTable) setTimeout(storeTable, 0);
        return written;
      },
    });
  }

  function forget() {
    if (!database) return;
    var transaction = database.transaction('tables', 'readwrite');
    transaction.objectStore('tables').delete('table');
    transaction.objectStore('tables').delete('fin.slf');
    transaction.oncomplete = function() { location.reload(); };
  }

  // Once the game's code is there and before it runs.
  function start() {
    carryStoredTable();
    watchTable();
  }

  Module.webStore = {load: load, start: start, forget: forget};
})();
