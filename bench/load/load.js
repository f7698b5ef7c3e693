#!/usr/bin/env node
'use strict';
// Load benchmark of the game server against a minimal Node relay (baseline.js), with the same
// generator (worker.js in several processes). Loopback only; everything stops by itself.
//
//   node bench/load/load.js --server build/bench/server/zentavo-server [--players 1000[,2000...]]
//        [--seconds 20] [--workers 8] [--match-seconds 0] [--only zentavo,baseline,colyseus]
//        [--database]
//
// Needs FIREBASE_AUTH_EMULATOR_HOST (players sign up through the Auth emulator's REST API).
// The Colyseus relay (colyseus/relay.js) needs `npm install --prefix bench/load/colyseus` (run.sh
// does it). With several player counts every server is measured at each, and a Markdown table
// of all the runs ends the output. Prints, for each server: messages in and out per second, move-to-arrival latency (p50, p99,
// max), server CPU per second of load and per message, server memory per connection, messages
// lost and connections dropped; then our CPU per message and p99 over the baseline's. With
// --match-seconds N, a second scenario queues every player for public trivia matches for N s
// and reports matches completed per minute and the p99 of "estado" after each answer.
const { fork, spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Histogram } = require('./histogram');

function arg(name, fallback) {
    const i = process.argv.indexOf('--' + name);
    return i > 0 ? process.argv[i + 1] : fallback;
}
const SIZES = String(arg('players', 1000)).split(',').map(Number);
let PLAYERS = SIZES[0];
const SECONDS = Number(arg('seconds', 20));
const WORKERS = Number(arg('workers', 8));
const MATCH_SECONDS = Number(arg('match-seconds', 0));
const ONLY = arg('only', '').split(',').filter(Boolean);
const KINDS = ['baseline', 'colyseus', 'zentavo'].filter((k) => ONLY.length === 0 || ONLY.includes(k));
const MATCH_MODE = arg('match-mode', 'educativo'); // or pvp
// The game server keeps its stores in a fresh PostgreSQL database behind the HTTP SQL stand-in
// (ZV_PG_URL and ZENTAVO_SQL_ENDPOINT from tools/services.sh).
const DATABASE = process.argv.includes('--database');
const PSQL = ['/usr/lib/postgresql', ...(fs.existsSync('/usr/lib/postgresql') ? fs.readdirSync('/usr/lib/postgresql').sort() : [])]
    .slice(1).map((v) => `/usr/lib/postgresql/${v}/bin/psql`).filter((f) => fs.existsSync(f)).pop() || 'psql';
const SERVER = arg('server', path.join(__dirname, '..', '..', 'build', 'bench', 'server', 'zentavo-server'));
const TICKS = 100; // USER_HZ of /proc/<pid>/stat on Linux

function cpuSeconds(pid, tid) {
    const file = tid ? `/proc/${pid}/task/${tid}/stat` : `/proc/${pid}/stat`;
    const fields = fs.readFileSync(file, 'utf8').split(') ')[1].split(' ');
    return (Number(fields[11]) + Number(fields[12])) / TICKS;
}
function rssBytes(pid) {
    const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) * 1024 : 0;
}

function sql(url, statement) {
    const r = spawnSync(PSQL, [url, '-Atq', '-c', statement], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`psql: ${r.stderr}`);
    return r.stdout.trim().split('|');
}

function freshDatabase() {
    const pg = process.env.ZV_PG_URL;
    if (!pg || !process.env.ZENTAVO_SQL_ENDPOINT) throw new Error('--database needs ZV_PG_URL and ZENTAVO_SQL_ENDPOINT (tools/services.sh)');
    const name = `zv_bench_${process.pid}_${Date.now() % 100000}`;
    sql(pg, `CREATE DATABASE ${name}`);
    const url = new URL(pg);
    url.pathname = '/' + name;
    // The stand-in takes the database and user from the connection string, as the real endpoint.
    url.password = 'bench';
    return url.toString();
}

async function signUp(count) {
    const host = process.env.FIREBASE_AUTH_EMULATOR_HOST;
    if (!host) throw new Error('FIREBASE_AUTH_EMULATOR_HOST is not set (source tools/services.sh; services_start)');
    const url = `http://${host}/identitytoolkit.googleapis.com/v1/accounts:signUp?key=bench`;
    const run = Date.now().toString(36);
    const users = new Array(count);
    let next = 0;
    async function one() {
        while (next < count) {
            const i = next++;
            const name = 'P' + String(i).padStart(4, '0');
            const res = await fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json' },
                body: JSON.stringify({ email: `carga-${run}-${i}@example.com`, password: 'clave-carga-1',
                                       displayName: name, returnSecureToken: true }) });
            const j = await res.json();
            if (!j.idToken) throw new Error('sign-up failed: ' + JSON.stringify(j));
            users[i] = { name, token: j.idToken };
        }
    }
    await Promise.all(Array.from({ length: 32 }, one));
    return users;
}

function startServer(kind) {
    return new Promise((resolve, reject) => {
        let child;
        let dir = null;
        let env = null;
        if (kind === 'baseline') {
            child = spawn(process.execPath, [path.join(__dirname, 'baseline.js')], { stdio: ['ignore', 'pipe', 'inherit'] });
        } else if (kind === 'colyseus') {
            const port = 20000 + Math.floor(Math.random() * 20000);
            child = spawn(process.execPath, [path.join(__dirname, 'colyseus', 'relay.js'), String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
        } else {
            dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-load-'));
            const files = ['datos=estadisticas.json', 'amigos=amigos.json', 'instituciones=instituciones.json',
                           'incidentes=incidentes.log', 'salas=salas.json', 'avisos=avisos.json',
                           'sanciones=sanciones.json', 'entregas=entregas.json', 'minijuegos=minijuegos.json']
                .map((f) => `--${f.split('=')[0]}=${dir}/${f.split('=')[1]}`);
            env = { ...process.env, HOME: dir, XDG_DATA_HOME: dir };
            delete env.DATABASE_URL;
            if (DATABASE) env.DATABASE_URL = freshDatabase();
            // Every simulated player comes from this one address, all signing in at once.
            const limits = [`--max-por-direccion=${PLAYERS + 10}`, `--max-conexiones=${Math.max(1000, PLAYERS + 10)}`];
            child = spawn(SERVER, ['--puerto=0', '--direccion=127.0.0.1', ...limits, ...files], { stdio: ['ignore', 'pipe', 'inherit'], env });
        }
        let out = '';
        const timer = setTimeout(() => reject(new Error(`${kind} did not start: ${out}`)), 20000);
        child.stdout.on('data', (d) => {
            out += d;
            const m = /escuchando en ws:\/\/\S+:(\d+)|listening (\d+)/.exec(out);
            if (m) { clearTimeout(timer); resolve({ child, port: Number(m[1] || m[2]), dir, db: env ? env.DATABASE_URL : undefined }); }
        });
        child.on('exit', (code) => reject(new Error(`${kind} exited ${code}: ${out}`)));
    });
}

function ask(worker, message, answerType) {
    return new Promise((resolve) => {
        const on = (m) => { if (m.type === answerType) { worker.off('message', on); resolve(m); } };
        worker.on('message', on);
        worker.send(message);
    });
}

async function measure(kind, users) {
    const server = await startServer(kind);
    const pid = server.child.pid;
    // For attaching a profiler (perf record -p) to the run.
    if (process.env.ZV_LOAD_PID_FILE) fs.writeFileSync(process.env.ZV_LOAD_PID_FILE, `${pid}\n`);
    const rss0 = rssBytes(pid);
    const workers = Array.from({ length: WORKERS }, () => fork(path.join(__dirname, 'worker.js')));
    // Whole plazas per process: shares are multiples of 16, so a move and its arrivals are timed
    // on one clock.
    const share = Math.ceil(PLAYERS / WORKERS / 16) * 16;
    const slices = workers.map((_, i) => users.slice(i * share, (i + 1) * share));
    const connected = await Promise.all(workers.map((w, i) => ask(w, { type: 'connect', port: server.port, users: slices[i], kind, group: i }, 'connected')));
    const ok = connected.reduce((a, m) => a + m.ok, 0);
    const plazas = new Set();
    for (const w of workers) for (const p of (await ask(w, { type: 'join' }, 'joined')).plazas) plazas.add(p);
    const rss1 = rssBytes(pid);
    const cpu0 = cpuSeconds(pid);
    // The main thread alone: for the game server that is the lobby's thread.
    const main0 = cpuSeconds(pid, pid);
    const t0 = Date.now();
    const reports = (await Promise.all(workers.map((w) => ask(w, { type: 'run', seconds: SECONDS }, 'ran')))).map((m) => m.report);
    const cpu = cpuSeconds(pid) - cpu0;
    const mainCpu = cpuSeconds(pid, pid) - main0;
    const wall = (Date.now() - t0) / 1000;
    const hist = new Histogram();
    const sum = { moves: 0, beats: 0, received: 0, relays: 0, expected: 0, got: 0, foreign: 0, dropped: 0 };
    for (const r of reports) {
        hist.merge(Histogram.fromJSON(r.hist));
        for (const k of Object.keys(sum)) sum[k] += r[k];
    }
    let match = null;
    if (MATCH_SECONDS > 0 && kind === 'zentavo') {
        const cpuM = cpuSeconds(pid);
        const mainM = cpuSeconds(pid, pid);
        const commits = () => Number(sql(server.db, 'SELECT xact_commit FROM pg_stat_database WHERE datname = current_database()')[0]);
        const commits0 = server.db ? commits() : 0;
        const tM = Date.now();
        const mr = (await Promise.all(workers.map((w) => ask(w, { type: 'match', seconds: MATCH_SECONDS, mode: MATCH_MODE, drain: 120 }, 'matched')))).map((m) => m.report);
        const mh = new Histogram();
        const beats = new Histogram();
        const rooms = new Set();
        let finished = 0, unfinished = 0;
        for (const r of mr) {
            mh.merge(Histogram.fromJSON(r.hist));
            beats.merge(Histogram.fromJSON(r.beats));
            for (const c of r.rooms) rooms.add(c);
            finished += r.finished;
            unfinished += r.unfinished;
        }
        const wallM = (Date.now() - tM) / 1000;
        match = { finished: rooms.size, perMinute: rooms.size / (MATCH_SECONDS / 60), p99: mh.quantile(0.99), p50: mh.quantile(0.5),
                  answers: mh.n, cpu: cpuSeconds(pid) - cpuM, mainBusy: (cpuSeconds(pid, pid) - mainM) / wallM, played: finished, unfinished, beatMax: beats.max, beatP99: beats.quantile(0.99) };
        if (server.db) {
            match.batchesPerS = (commits() - commits0) / wallM;
            // A clean stop writes every store; then the database must hold every match played.
            const exit = new Promise((resolve) => server.child.once('exit', resolve));
            server.child.kill('SIGTERM');
            match.exitCode = await exit;
            const [accounts, played] = sql(server.db, "SELECT count(*), coalesce(sum((datos->>'partidas')::int), 0) FROM cuentas");
            match.dbAccounts = Number(accounts);
            match.dbPlayed = Number(played);
            match.dbMatches = Number(sql(server.db, 'SELECT count(*) FROM partidas')[0]);
        }
    }
    for (const w of workers) w.send({ type: 'stop' });
    server.child.kill('SIGKILL');
    if (server.dir) fs.rmSync(server.dir, { recursive: true, force: true });
    const inPerS = (sum.moves + sum.beats) / SECONDS;
    const outPerS = sum.received / SECONDS;
    return {
        kind, players: PLAYERS, ok, plazas: plazas.size, inPerS, outPerS,
        p50: hist.quantile(0.5), p99: hist.quantile(0.99), max: hist.max,
        cpuPerS: cpu / wall, mainBusy: mainCpu / wall, cpuPerMsgUs: (cpu / (sum.moves + sum.beats + sum.received)) * 1e6,
        memPerConnKB: (rss1 - rss0) / Math.max(1, ok) / 1024,
        lost: sum.expected - sum.got, expected: sum.expected, dropped: sum.dropped, foreign: sum.foreign, match,
    };
}

function print(r) {
    const f = (x, d = 1) => (Number.isFinite(x) ? x.toFixed(d) : '-');
    console.log(`${r.kind}: ${r.ok} players in ${r.plazas} plazas, ${SECONDS} s of moves`);
    console.log(`  messages in ${f(r.inPerS, 0)}/s, out ${f(r.outPerS, 0)}/s`);
    console.log(`  move to arrival: p50 ${f(r.p50, 2)} ms, p99 ${f(r.p99, 2)} ms, max ${f(r.max, 2)} ms`);
    console.log(`  server CPU ${f(r.cpuPerS, 3)} s per second of load, ${f(r.cpuPerMsgUs, 2)} us per message in or out, main thread ${f(r.mainBusy * 100, 1)} % busy`);
    console.log(`  server memory ${f(r.memPerConnKB, 1)} KB per connection`);
    console.log(`  lost ${r.lost} of ${r.expected} relays, ${r.dropped} connections dropped` + (r.foreign ? `, ${r.foreign} untimed` : ''));
    if (r.match) {
        const m = r.match;
        console.log(`  matches: ${m.finished} finished (${f(m.perMinute, 1)}/min), ${m.played} played by the players (${m.unfinished} still playing at the end), "estado" after an answer p50 ${f(m.p50, 2)} ms, p99 ${f(m.p99, 2)} ms over ${m.answers} answers`);
        console.log(`  heartbeat round trip during the matches: p99 ${f(m.beatP99, 2)} ms, max ${f(m.beatMax, 2)} ms (the lobby thread's longest stall, bounded above); main thread ${f(m.mainBusy * 100, 1)} % busy`);
        if (m.dbAccounts !== undefined)
            console.log(`  database: ${f(m.batchesPerS, 1)} transactions/s during the matches; after the stop (exit ${m.exitCode}): ${m.dbAccounts} accounts, ${m.dbPlayed} matches counted in them (players saw ${m.played}), ${m.dbMatches} match records`);
    }
}

// One column per server and player count, the rows the README's table shows.
function table(results) {
    const f = (x, d = 1) => (Number.isFinite(x) ? x.toLocaleString('en-US', { maximumFractionDigits: d, minimumFractionDigits: d }) : '-');
    const rows = [
        ['messages in / out per second', (r) => `${f(r.inPerS, 0)} / ${f(r.outPerS, 0)}`],
        ['move to arrival p50 / p99 / max (ms)', (r) => `${f(r.p50)} / ${f(r.p99)} / ${f(r.max)}`],
        ['server CPU per second of load', (r) => `${f(r.cpuPerS, 2)} s`],
        ['CPU per message in or out', (r) => `${f(r.cpuPerMsgUs, 2)} µs`],
        ['main thread busy', (r) => `${f(r.mainBusy * 100, 0)} %`],
        ['memory per connection', (r) => `${f(r.memPerConnKB, 1)} KB`],
        ['relays lost / connections dropped', (r) => `${r.lost.toLocaleString('en-US')} / ${r.dropped}`],
    ];
    console.log('\n| | ' + results.map((r) => `${r.kind} ${r.players.toLocaleString('en-US')}`).join(' | ') + ' |');
    console.log('|---|' + results.map(() => '---|').join(''));
    for (const [name, cell] of rows) console.log(`| ${name} | ` + results.map(cell).join(' | ') + ' |');
}

(async () => {
    const all = await signUp(Math.max(...SIZES));
    const results = [];
    for (const size of SIZES) {
        PLAYERS = size;
        const users = all.slice(0, size);
        const here = {};
        for (const kind of KINDS) {
            here[kind] = await measure(kind, users);
            print(here[kind]);
            results.push(here[kind]);
        }
        const z = here.zentavo;
        for (const other of ['baseline', 'colyseus']) {
            const b = here[other];
            if (z && b)
                console.log(`zentavo / ${other} at ${size}: CPU per message ${(z.cpuPerMsgUs / b.cpuPerMsgUs).toFixed(2)}x, p99 ${(z.p99 / b.p99).toFixed(2)}x`);
        }
    }
    table(results);
    process.exit(0);
})().catch((e) => { console.error(e); process.exit(1); });
