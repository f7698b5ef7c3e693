'use strict';
// The Colyseus relay: the plaza fan-out as a Colyseus user writes it, one room of 16 per plaza,
// each move broadcast to the others with `except`. Rooms are filtered by the generator process
// (`grupo`), so a move and its arrivals are timed on one clock, as with the other servers.
// Usage: node relay.js PORT; prints "listening PORT" and runs until killed.
const { Server, Room } = require('@colyseus/core');
const { WebSocketTransport } = require('@colyseus/ws-transport');

let plazas = 0;

class Plaza extends Room {
    onCreate() {
        this.maxClients = 16;
        this.autoDispose = true;
        this.numero = ++plazas;
        this.onMessage('plaza_mover', (client, m) => {
            if (!m || !Number.isFinite(m.x) || !Number.isFinite(m.y)) return;
            this.broadcast('plaza_mover', { nombre: client.userData.nombre, x: m.x, y: m.y }, { except: client });
        });
        this.onMessage('latido', (client) => client.send('latido', {}));
    }

    onJoin(client, options) {
        client.userData = { nombre: String(options.nombre) };
        client.send('plaza', { numero: this.numero, tu_nombre: client.userData.nombre });
    }
}

const port = Number(process.argv[2]);
const server = new Server({ greet: false, transport: new WebSocketTransport({ perMessageDeflate: false, maxPayload: 2048 }) });
server.define('plaza', Plaza).filterBy(['grupo']);
server.listen(port, '127.0.0.1').then(() => console.log(`listening ${port}`));
