'use strict';
// One load-generator process: a share of the players, driven by the coordinator (load.js) over
// IPC. Commands: connect, join (plazas, one player after the other), run (moves and heartbeats
// for a fixed time), match (queue for public matches and play them), stop.
const path = require('path');
const WebSocket = require(path.join(__dirname, '..', '..', 'tests', 'node_modules', 'ws'));
const { Histogram } = require('./histogram');

let players = []; // {name, token, ws, plaza, plazaName, sent: [], got: Map(sender -> count), open}
let port = 0;
let kind = '';
let group = 0;
const byName = new Map(); // plaza name -> player index (this process only)
let dropped = 0;
let foreign = 0;

function now() { return performance.now(); }

function connectOne(p) {
    return new Promise((resolve) => {
        const url = `ws://127.0.0.1:${port}`;
        const ws = kind === 'colyseus' ? new (require('./colyseus/socket').ColyseusSocket)(url, group)
                                       : new WebSocket(url, { perMessageDeflate: false });
        p.ws = ws;
        p.open = false;
        p.waiters = [];
        ws.on('open', () => {
            p.open = true;
            ws.send(JSON.stringify({ t: 'hola', protocolo: 12, nombre: p.name, id_token: p.token }));
        });
        ws.on('message', (data) => onMessage(p, data, resolve));
        ws.on('close', () => {
            if (p.open && !p.closing) dropped += 1;
            p.open = false;
            resolve(false);
        });
        ws.on('error', () => resolve(false));
    });
}

// Per-run state, reset by `run` and `match`.
let hist = new Histogram();
let received = 0;
let relays = 0;
let matchState = null;
// Heartbeat round trips: the lobby's thread answers them, so their longest is its longest stall.
let beatHist = new Histogram();

function onMessage(p, data, resolveConnect) {
    const t0 = now();
    received += 1;
    let m;
    try { m = JSON.parse(data); } catch (e) { return; }
    switch (m.t) {
    case 'bienvenida':
        resolveConnect(true);
        break;
    case 'plaza':
        p.plaza = m.numero;
        p.plazaName = m.tu_nombre;
        byName.set(m.tu_nombre, players.indexOf(p));
        if (p.onPlaza) { const f = p.onPlaza; p.onPlaza = null; f(m); }
        break;
    case 'plaza_mover': {
        relays += 1;
        const s = byName.get(m.nombre);
        if (s === undefined) { foreign += 1; break; }
        const sender = players[s];
        const k = p.got.get(s) || 0;
        p.got.set(s, k + 1);
        const sentAt = sender.sent[k];
        if (sentAt !== undefined) hist.add(t0 - sentAt);
        break;
    }
    case 'latido':
        if (p.beatAt !== undefined) { beatHist.add(t0 - p.beatAt); p.beatAt = undefined; }
        break;
    case 'error':
        if (p.onPlaza && m.codigo) { const f = p.onPlaza; p.onPlaza = null; f(m); }
        p.errors = (p.errors || 0) + 1;
        break;
    default:
        if (matchState) onMatchMessage(p, m, t0);
    }
}

async function connectAll(list) {
    players = list.map((u) => ({ name: u.name, token: u.token, sent: [], got: new Map() }));
    let ok = 0;
    const CONCURRENT = 25;
    for (let i = 0; i < players.length; i += CONCURRENT) {
        const results = await Promise.all(players.slice(i, i + CONCURRENT).map(connectOne));
        ok += results.filter(Boolean).length;
    }
    return ok;
}

async function joinAll() {
    const plazas = new Set();
    for (const p of players) {
        if (!p.open) continue;
        const reply = await new Promise((resolve) => {
            p.onPlaza = resolve;
            p.ws.send(JSON.stringify({ t: 'plaza_entrar' }));
            setTimeout(() => { if (p.onPlaza) { p.onPlaza = null; resolve(null); } }, 5000);
        });
        if (reply && reply.t === 'plaza') plazas.add(reply.numero);
    }
    return [...plazas];
}

function sendBeat(p) {
    if (!p.open) return;
    p.beatAt = now();
    p.ws.send('{"t":"latido"}');
    p.beats = (p.beats || 0) + 1;
}

// Every player moves 10 times a second (spread over the 100 ms), heartbeats every 5 s.
function run(seconds) {
    return new Promise((resolve) => {
        hist = new Histogram();
        received = 0;
        relays = 0;
        foreign = 0;
        for (const p of players) { p.sent = []; p.got = new Map(); p.beats = 0; }
        const started = now();
        let tick = 0;
        const SLOTS = 10; // one tenth of the players each 10 ms
        const timer = setInterval(() => {
            const slot = tick % SLOTS;
            tick += 1;
            const elapsed = (now() - started) / 1000;
            if (elapsed >= seconds) {
                clearInterval(timer);
                // Let the last relays arrive before counting.
                setTimeout(() => resolve(report(seconds)), 2000);
                return;
            }
            for (let i = slot; i < players.length; i += SLOTS) {
                const p = players[i];
                if (!p.open || p.plaza === undefined) continue;
                const k = p.sent.length;
                const x = 40 + ((k * 7 + i) % 300);
                const y = 60 + ((k * 3 + i) % 100);
                p.sent.push(now());
                p.ws.send(`{"t":"plaza_mover","x":${x},"y":${y}}`);
            }
            if (tick % 500 === 1) for (const p of players) sendBeat(p);
        }, 10);
    });
}

function report(seconds) {
    let moves = 0, beats = 0, expected = 0, got = 0;
    const perPlaza = new Map();
    players.forEach((p, i) => {
        if (p.plaza === undefined) return;
        if (!perPlaza.has(p.plaza)) perPlaza.set(p.plaza, []);
        perPlaza.get(p.plaza).push(i);
    });
    for (const p of players) { moves += p.sent.length; beats += p.beats || 0; }
    for (const members of perPlaza.values()) {
        for (const r of members) {
            for (const s of members) {
                if (r === s) continue;
                expected += players[s].sent.length;
                got += players[r].got.get(s) || 0;
            }
        }
    }
    return { seconds, moves, beats, received, relays, expected, got, foreign, dropped,
             hist: hist.toJSON() };
}

// ---- match scenario ----
// Each player queues for a public trivia match (or duel), readies in the waiting room, loads,
// answers on its turn and queues again when the match ends. Latency: from "responder" to the
// next "estado".
function onMatchMessage(p, m, t0) {
    const st = matchState;
    if (process.env.ZV_LOAD_DEBUG && p === players[0]) console.error(JSON.stringify(m).slice(0, 300));
    switch (m.t) {
    case 'sala':
        if (m.codigo) p.room = m.codigo;
        if (!p.ready) { p.ready = true; p.ws.send('{"t":"listo","listo":true}'); }
        break;
    case 'cargando':
        p.inMatch = true;
        if (!p.loaded) { p.loaded = true; p.ws.send('{"t":"cargado"}'); }
        break;
    case 'estado': {
        if (p.answeredAt !== undefined) { st.hist.add(t0 - p.answeredAt); p.answeredAt = undefined; }
        if (m.fase === 'terminada') break;
        if (m.turno === m.tu_asiento && m.fase === 'pregunta' && p.lastTurn !== m.ronda + ':' + m.turno) {
            p.lastTurn = m.ronda + ':' + m.turno;
            const delay = 300 + Math.floor(Math.random() * 700);
            setTimeout(() => {
                if (!p.open) return;
                p.answeredAt = now();
                p.ws.send(JSON.stringify({ t: 'responder', opcion: Math.floor(Math.random() * 4) }));
            }, delay);
        }
        break;
    }
    case 'estado_pvp':
        if (p.answeredAt !== undefined) { st.hist.add(t0 - p.answeredAt); p.answeredAt = undefined; }
        if (m.fase === 'choosing' && !m.confirmaste) {
            p.answeredAt = now();
            const card = (m.mano || [])[0];
            p.ws.send(JSON.stringify({ t: 'pvp_accion', accion: card ? { tipo: 'ataque', carta: card.malware } : { tipo: 'av' } }));
        }
        break;
    case 'fuera_de_sala':
    case 'perfil':
        if (p.inMatch && m.t === 'perfil') {
            p.inMatch = false;
            st.finished += 1;
            if (p.room) st.rooms.add(p.room);
            p.ready = false;
            p.loaded = false;
            if (st.open) queue(p);
        }
        break;
    case 'evento':
        if (m.tipo === 'inicio' || m.tipo === 'turno') p.inMatch = true;
        break;
    default:
        break;
    }
}

function queue(p) {
    if (!p.open) return;
    p.ws.send(JSON.stringify(matchState.mode === 'pvp' ? { t: 'buscar_partida', modo: 'pvp' } : { t: 'buscar_partida', jugadores: 4 }));
}

// Queues for `seconds`, then lets the matches under way finish (at most `drain` seconds more),
// so every match a player finished is one the server recorded.
function match(seconds, mode, drain) {
    return new Promise((resolve) => {
        matchState = { hist: new Histogram(), finished: 0, rooms: new Set(), open: true, mode };
        received = 0;
        beatHist = new Histogram();
        for (const p of players) { p.ready = false; p.inMatch = false; queue(p); }
        // Each player beats every 5 s at its own phase, so the round trips time the server, not
        // a burst of a thousand beats queued behind each other.
        let beatTick = 0;
        const beats = setInterval(() => {
            for (let i = beatTick++ % 50; i < players.length; i += 50) sendBeat(players[i]);
        }, 100);
        const started = now();
        setTimeout(() => {
            matchState.open = false;
            const check = setInterval(() => {
                const busy = players.filter((p) => p.open && p.inMatch).length;
                if (busy > 0 && now() - started < (seconds + drain) * 1000) return;
                clearInterval(check);
                clearInterval(beats);
                resolve({ finished: matchState.finished, rooms: [...matchState.rooms], received, dropped, unfinished: busy,
                          hist: matchState.hist.toJSON(), beats: beatHist.toJSON() });
            }, 200);
        }, seconds * 1000);
    });
}

process.on('message', async (cmd) => {
    if (cmd.type === 'connect') {
        port = cmd.port;
        kind = cmd.kind;
        group = cmd.group;
        dropped = 0;
        byName.clear();
        const ok = await connectAll(cmd.users);
        process.send({ type: 'connected', ok });
    } else if (cmd.type === 'join') {
        process.send({ type: 'joined', plazas: await joinAll() });
    } else if (cmd.type === 'run') {
        process.send({ type: 'ran', report: await run(cmd.seconds) });
    } else if (cmd.type === 'match') {
        process.send({ type: 'matched', report: await match(cmd.seconds, cmd.mode, cmd.drain || 0) });
    } else if (cmd.type === 'stop') {
        for (const p of players) { p.closing = true; if (p.ws) p.ws.terminate(); }
        process.exit(0);
    }
});
