'use strict';
// The baseline: a minimal relay with the game server's plaza fan-out and nothing else. It greets
// any "hola", fills plazas of 16 in join order, relays each "plaza_mover" (serialised once) to
// the other members, answers "latido". Prints "listening PORT" and runs until killed.
const path = require('path');
const WebSocket = require(path.join(__dirname, '..', '..', 'tests', 'node_modules', 'ws'));

const SIZE = 16;
const wss = new WebSocket.Server({ host: '127.0.0.1', port: 0, perMessageDeflate: false, maxPayload: 2048 });
const plazas = []; // arrays of clients
let next = 1;

wss.on('connection', (ws) => {
    ws.on('message', (data) => {
        let m;
        try { m = JSON.parse(data); } catch (e) { return; }
        if (m.t === 'hola') {
            ws.name = m.nombre;
            ws.send(JSON.stringify({ t: 'bienvenida', nombre: ws.name, id_jugador: 'B-' + next++ }));
        } else if (m.t === 'plaza_entrar') {
            let plaza = plazas.find((p) => p.length < SIZE);
            if (!plaza) { plaza = []; plazas.push(plaza); }
            plaza.push(ws);
            ws.plaza = plaza;
            ws.send(JSON.stringify({ t: 'plaza', numero: plazas.indexOf(plaza) + 1, tu_nombre: ws.name,
                                     jugadores: plaza.map((c) => ({ nombre: c.name })) }));
        } else if (m.t === 'plaza_mover') {
            if (!ws.plaza || !Number.isFinite(m.x) || !Number.isFinite(m.y)) return;
            const frame = JSON.stringify({ t: 'plaza_mover', nombre: ws.name, x: m.x, y: m.y });
            for (const c of ws.plaza) if (c !== ws && c.readyState === WebSocket.OPEN) c.send(frame);
        } else if (m.t === 'latido') {
            ws.send('{"t":"latido"}');
        }
    });
    ws.on('close', () => {
        if (ws.plaza) ws.plaza.splice(ws.plaza.indexOf(ws), 1);
    });
});
wss.on('listening', () => console.log(`listening ${wss.address().port}`));
