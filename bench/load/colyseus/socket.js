'use strict';
// A Colyseus client behind the small part of the `ws` interface the load generator uses, so
// the same generator drives all three servers. Greeting is local (Colyseus has no such step);
// "plaza_entrar" joins a plaza room; every room message reaches the generator as the JSON text
// the game server would send ({"t": type, ...}).
const path = require('path');
const { EventEmitter } = require('events');
const { Client } = require(path.join(__dirname, 'node_modules', '@colyseus', 'sdk'));

class ColyseusSocket extends EventEmitter {
    constructor(url, group) {
        super();
        this._client = new Client(url);
        this._group = group;
        this._room = null;
        this._name = '';
        setImmediate(() => this.emit('open'));
    }

    _deliver(type, payload) {
        this.emit('message', JSON.stringify({ ...(payload || {}), t: type }));
    }

    send(text) {
        const m = JSON.parse(text);
        if (m.t === 'hola') {
            this._name = m.nombre;
            this._deliver('bienvenida', { nombre: m.nombre });
        } else if (m.t === 'plaza_entrar') {
            this._client.joinOrCreate('plaza', { nombre: this._name, grupo: this._group }).then((room) => {
                this._room = room;
                room.onMessage('*', (type, payload) => this._deliver(type, payload));
                room.onLeave(() => this.emit('close'));
            }, (e) => this._deliver('error', { codigo: String(e && e.message) }));
        } else if (this._room) {
            const { t, ...rest } = m;
            this._room.send(t, rest);
        }
    }

    terminate() {
        if (this._room) this._room.connection.close();
    }
}

module.exports = { ColyseusSocket };
