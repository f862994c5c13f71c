// store_checks.mjs — the browser test's checks of the page's high-score store, in real tabs: a
// second tab that loaded before the first one saved wins another row and both records are kept;
// a new build served on the same origin shows the stored records on its own fin.slf; stored
// records that cannot be used are told at the start and left out while the game plays; a store
// over its quota (a DevTools override) and a save the game could not write are told in the
// status line.
import { waitFor } from './page_driver.mjs';
import {
  RowBytes, TableBytes, b64, makePlayer, newBuild, openTab, playFight, readStore, reloadTab,
  servedFin, statusHistory, statusLine, writeStore,
} from './page_tabs.mjs';

// tabA has won the first opponent's row (pageFin: the fin.slf it saved; the table at tableAt);
// tabB loaded before that save. Errors on tabs B and C go into tabA's.
export async function checkStore({ check, browser, server, url, site, tabA, tabB, pageFin, tableAt,
  tempDirs }) {
  const page = tabA.page;
  const tableOfA = pageFin.subarray(tableAt, tableAt + TableBytes);
  // Tab B loaded the default table before A saved; it wins the second opponent's row and
  // saves: both records are in the store and in the table A loads after a reload.
  await tabB.page.bringToFront();
  const wonB = await playFight(tabB, 1);
  const statusB = await statusHistory(tabB.page);
  const both = await readStore(page);
  const bothTable = both.table || Buffer.alloc(TableBytes);
  const rowOf = (table, r) => table ? table.subarray(r * RowBytes, r * RowBytes + RowBytes) : Buffer.alloc(0);
  const eve = Buffer.from('EVE         ', 'latin1');
  check('a second tab\'s record is stored beside the first tab\'s',
    wonB && both.table !== null && rowOf(both.table, 0).equals(rowOf(tableOfA, 0)) &&
    rowOf(both.table, 1).indexOf(eve) === 0 && /High score saved in this browser/.test(statusB),
    `won ${wonB}, status "${statusB}", stored ${both.table ? both.table.toString('latin1').replace(/[^ -~]/g, '.') : 'nothing'}`);
  await page.bringToFront();
  tabA.player = makePlayer(page);
  await reloadTab(tabA);
  const afterBoth = await servedFin(page);
  check('after a reload the first tab loads both records',
    both.table !== null && afterBoth.subarray(tableAt, tableAt + TableBytes).equals(both.table));

  // A new build on the same origin: another palette and another default table. The stored
  // records show on the new file; every other byte is the new build's.
  const newSite = newBuild(site, tableAt);
  tempDirs.push(newSite.dir);
  server.root = newSite.dir;
  tabA.player = makePlayer(page);
  await reloadTab(tabA);
  const onNew = await servedFin(page);
  const expected = Buffer.from(newSite.fin);
  bothTable.copy(expected, tableAt);
  check('a new build shows the stored records on its own fin.slf',
    onNew.equals(expected) && !onNew.equals(afterBoth) &&
    (await statusLine(page)).indexOf('cannot') < 0, await statusLine(page));

  // Stored records the game cannot use are told at the start and left out: the game starts
  // with the served table and plays. An earlier page's whole fin.slf gives its table.
  const bad = Buffer.from(bothTable);
  const cases = [
    { name: 'a table of 50 bytes', store: { table: { table: b64(bad.subarray(0, 50)) } },
      problem: /50 bytes/ },
    { name: 'a name with no end', store: { table: { table: b64(Buffer.concat([Buffer.from('ABCDEFGHIJKLM'), bad.subarray(13)])) } },
      problem: /row 1: its name has no end/ },
    { name: 'cells lost out of range', store: { table: { table: b64(Buffer.concat([bad.subarray(0, RowBytes + 15), Buffer.from([99, 0]), bad.subarray(RowBytes + 17)])) } },
      problem: /row 2: its cells lost/ },
    { name: 'a record that is no table', store: { table: { table: 'BOB' } }, problem: /not a table/ },
    { name: 'an earlier page\'s damaged fin.slf', store: { table: null, 'fin.slf': { generation: 1, bytes: b64(Buffer.from([1, 2, 3])) } },
      problem: /damaged/ },
    { name: 'an earlier page\'s fin.slf', store: { table: null, 'fin.slf': { generation: 1, bytes: b64(pageFin) } },
      table: tableOfA },
  ];
  for (const c of cases) {
    await writeStore(page, c.store);
    tabA.player = makePlayer(page);
    await reloadTab(tabA);
    const plays = await waitFor('the title', async () => tabA.player.scrollSkipped, 20000);
    const fin = await servedFin(page);
    const line = await statusLine(page);
    const want = Buffer.from(newSite.fin);
    if (c.table) c.table.copy(want, tableAt);
    const ended = await page.evaluate(() => Module.webPage.endedWith);
    check(`stored ${c.name}: ${c.problem ? 'told and left out' : 'its table is carried'}`,
      plays && ended === undefined && fin.equals(want) &&
      (c.problem ? c.problem.test(line) : line.indexOf('cannot') < 0), `status "${line}"`);
  }

  // A store over its quota is told; so is a save the game itself could not write (here its
  // file replaced under it during the name entry by one cut short: the save records into the
  // file that is there now, and refuses one it cannot use). Both in a context of their own.
  const quotaContext = await browser.newContext({ viewport: { width: 1000, height: 860 } });
  const tabC = await openTab(quotaContext, url, 'ann', async (p) => {
    const cdp = await quotaContext.newCDPSession(p);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 1 });
  });
  await waitFor('the title', async () => tabC.player.scrollSkipped, 20000);
  // The game's kind of save, one write into the file it loaded: a better time in the last row.
  const overQuota = await tabC.page.evaluate((at) => new Promise((resolve) => {
    const FS = Module.FS; // each game's files are its module's
    const table = FS.readFile('/game/fin.slf').slice(at, at + 51);
    table[2 * 17 + 13] = 100;
    table[2 * 17 + 14] = 0;
    const stream = FS.open('/game/fin.slf', 'r+');
    FS.write(stream, table, 0, 51, at);
    FS.close(stream);
    setTimeout(() => resolve({ status: document.getElementById('status').textContent,
      failures: Module.webPage.storeFailures }), 1500);
  }), tableAt);
  check('a store over quota says the score was not stored',
    overQuota.failures === 1 && /not stored in this browser \(QuotaExceededError\)/.test(overQuota.status),
    overQuota.status);
  tabC.player.beforeEnter = () => tabC.page.evaluate(() => {
    const FS = Module.FS;
    const bytes = FS.readFile('/game/fin.slf');
    FS.unlink('/game/fin.slf');
    FS.writeFile('/game/fin.slf', bytes.slice(0, 100));
  });
  await playFight(tabC, 0);
  const notSaved = await statusLine(tabC.page);
  check('a save the game could not write says "not saved" and why',
    tabC.player.saved === false && /^not saved: \S/.test(notSaved), notSaved);
  await quotaContext.close();
  tabA.errors.push(...tabB.errors, ...tabC.errors);
}
