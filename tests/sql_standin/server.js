#!/usr/bin/env node
// A small stand-in for the serverless Postgres HTTP SQL endpoint, in front of a real PostgreSQL.
//
//   node server.js --port P --pg postgres://user@127.0.0.1:5432/db [--host 127.0.0.1]
//
// POST /sql with the headers "Neon-Connection-String", "Neon-Raw-Text-Output: true" and
// optionally "Neon-Array-Mode: true"; the body (whatever its content type) is JSON, either
// {"query": text, "params": [text or null, ...]} or {"queries": [such objects]}, the latter run
// as one transaction ("Neon-Batch-Isolation-Level", "Neon-Batch-Read-Only" and
// "Neon-Batch-Deferrable" shape its BEGIN). Answers {command, rowCount, rowAsArray, fields, rows}
// or {results: [...]}; values are the server's text forms. A database error answers 400 with the
// Postgres error fields; a failure to reach the database answers 500.
//
// The database reached is the one given with --pg; the user, password and database name come
// from the connection string of the request (as the real endpoint does), the host from --pg.
//
// Test controls, on the same port:
//   POST /_standin/fault  {"mode": "status", "status": 500, "count": N}  next N /sql answer 500
//                         {"mode": "stall", "count": N}                  next N /sql never answer
//                         {"mode": "stall_after_commit", "count": N}     run, then never answer
//                         {"mode": "none"}                               clear the faults
//                         optional "after": M lets M requests through first; "body": text is
//                         the answer's body in "status" mode
//   GET  /_standin/log    the recent /sql requests (headers, body, answer status), newest last
//   POST /_standin/reset  clears the faults and the log
'use strict';

const http = require('http');
const path = require('path');
const { Pool } = require(path.join(__dirname, '..', 'node_modules', 'pg'));
const parseConnectionString = require(path.join(__dirname, '..', 'node_modules',
                                                'pg-connection-string')).parse;

const MAX_BODY = 64 * 1024 * 1024;
const LOG_KEEP = 50;

function parseArgs(argv) {
    const out = { port: 0, pg: '', host: '127.0.0.1' };
    for (let i = 2; i < argv.length; i++) {
        const a = argv[i];
        const next = () => {
            if (i + 1 >= argv.length) fail(`missing value after ${a}`);
            return argv[++i];
        };
        if (a === '--port') out.port = Number(next());
        else if (a === '--pg') out.pg = next();
        else if (a === '--host') out.host = next();
        else fail(`unknown argument ${a}`);
    }
    if (!out.pg) fail('--pg is required');
    if (!Number.isInteger(out.port) || out.port < 0 || out.port > 65535) fail('bad --port');
    return out;
}

function fail(msg) {
    process.stderr.write(`sql-standin: ${msg}\n`);
    process.exit(2);
}

// Never echo a password: the connection string travels in a header and may end up in our log.
function redact(connStr) {
    return String(connStr).replace(/(:\/\/[^:@/]*:)[^@/]*@/, '$1***@');
}

const args = parseArgs(process.argv);
const upstream = parseConnectionString(args.pg);
const pools = new Map();

function poolFor(connStr) {
    let key = connStr;
    let pool = pools.get(key);
    if (pool) return pool;
    let asked;
    try {
        asked = parseConnectionString(connStr);
    } catch (e) {
        return null;
    }
    pool = new Pool({
        host: upstream.host,
        port: upstream.port ? Number(upstream.port) : 5432,
        user: asked.user || upstream.user,
        password: asked.password !== undefined ? asked.password : upstream.password,
        database: asked.database || upstream.database,
        max: 8,
        idleTimeoutMillis: 30000,
        // Every value travels as the server's text form.
        types: { getTypeParser: () => (v) => v },
    });
    pool.on('error', () => {}); // an idle client's loss is seen by the next query
    pools.set(key, pool);
    return pool;
}

const NO_FAULT = { mode: 'none', count: 0, status: 500, after: 0, body: null };
let faults = { ...NO_FAULT };
const requestLog = [];
const stalled = new Set();

const ERROR_FIELDS = ['severity', 'code', 'detail', 'hint', 'position', 'internalPosition',
                      'internalQuery', 'where', 'schema', 'table', 'column', 'dataType',
                      'constraint', 'file', 'line', 'routine'];

class RequestError extends Error {
    constructor(status, message, extra) {
        super(message);
        this.status = status;
        this.extra = extra || {};
    }
}

function databaseError(err) {
    const body = { message: err.message };
    for (const f of ERROR_FIELDS) {
        if (err[f] !== undefined) body[f] = err[f];
    }
    // A Postgres error has a SQLSTATE; anything else is the stand-in failing to reach it.
    return err.code && /^[0-9A-Z]{5}$/.test(err.code)
        ? new RequestError(400, err.message, body)
        : new RequestError(500, `could not reach the database: ${err.message}`);
}

function checkQuery(q) {
    if (q === null || typeof q !== 'object' || Array.isArray(q))
        throw new RequestError(400, 'each query must be an object');
    if (typeof q.query !== 'string') throw new RequestError(400, '"query" must be text');
    const params = q.params === undefined ? [] : q.params;
    if (!Array.isArray(params)) throw new RequestError(400, '"params" must be a list');
    return {
        text: q.query,
        values: params.map((p) => (p === null || typeof p === 'string') ? p
                                  : typeof p === 'object' ? JSON.stringify(p) : String(p)),
    };
}

function shapeResult(res, arrayMode) {
    const fields = res.fields.map((f) => ({
        name: f.name,
        tableID: f.tableID,
        columnID: f.columnID,
        dataTypeID: f.dataTypeID,
        dataTypeSize: f.dataTypeSize,
        dataTypeModifier: f.dataTypeModifier,
        format: 'text',
    }));
    const rows = arrayMode ? res.rows
        : res.rows.map((r) => Object.fromEntries(fields.map((f, i) => [f.name, r[i]])));
    return { command: res.command, rowCount: res.rowCount, rowAsArray: arrayMode, fields, rows };
}

async function run(client, q) {
    // The endpoint runs every statement with the extended protocol: one statement per query.
    return client.query({ text: q.text, values: q.values, rowMode: 'array',
                          queryMode: 'extended' });
}

const ISOLATION = {
    ReadUncommitted: 'READ UNCOMMITTED',
    ReadCommitted: 'READ COMMITTED',
    RepeatableRead: 'REPEATABLE READ',
    Serializable: 'SERIALIZABLE',
};

function beginStatement(headers) {
    let s = 'BEGIN';
    const iso = headers['neon-batch-isolation-level'];
    if (iso !== undefined) {
        if (!ISOLATION[iso]) throw new RequestError(400, `unknown isolation level ${iso}`);
        s += ` ISOLATION LEVEL ${ISOLATION[iso]}`;
    }
    if (headers['neon-batch-read-only'] === 'true') s += ' READ ONLY';
    if (headers['neon-batch-deferrable'] === 'true') s += ' DEFERRABLE';
    return s;
}

async function execute(headers, body) {
    const connStr = headers['neon-connection-string'];
    if (!connStr) throw new RequestError(400, 'missing Neon-Connection-String header');
    if (headers['neon-raw-text-output'] !== 'true')
        throw new RequestError(400, 'this endpoint only answers with Neon-Raw-Text-Output: true');
    const arrayMode = headers['neon-array-mode'] === 'true';
    const pool = poolFor(connStr);
    if (!pool) throw new RequestError(400, 'invalid connection string');

    let parsed;
    try {
        parsed = JSON.parse(body);
    } catch (e) {
        throw new RequestError(400, `body is not JSON: ${e.message}`);
    }
    if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed))
        throw new RequestError(400, 'body must be a JSON object');

    const isBatch = Object.prototype.hasOwnProperty.call(parsed, 'queries');
    const queries = isBatch ? parsed.queries : [parsed];
    if (!Array.isArray(queries)) throw new RequestError(400, '"queries" must be a list');
    const checked = queries.map(checkQuery);
    const begin = isBatch ? beginStatement(headers) : null;

    let client;
    try {
        client = await pool.connect();
    } catch (e) {
        throw databaseError(e);
    }
    let broken = false;
    try {
        if (!isBatch) return shapeResult(await run(client, checked[0]), arrayMode);
        await client.query(begin);
        const results = [];
        try {
            for (const q of checked) results.push(shapeResult(await run(client, q), arrayMode));
            await client.query('COMMIT');
        } catch (e) {
            await client.query('ROLLBACK').catch(() => { broken = true; });
            throw e;
        }
        return { results };
    } catch (e) {
        if (e instanceof RequestError) throw e;
        if (!(e.code && /^[0-9A-Z]{5}$/.test(e.code))) broken = true;
        throw databaseError(e);
    } finally {
        client.release(broken);
    }
}

function send(res, status, obj) {
    const text = JSON.stringify(obj);
    res.writeHead(status, { 'Content-Type': 'application/json',
                            'Content-Length': Buffer.byteLength(text) });
    res.end(text);
}

function readBody(req) {
    return new Promise((resolve, reject) => {
        const chunks = [];
        let size = 0;
        req.on('data', (c) => {
            size += c.length;
            if (size > MAX_BODY) {
                reject(new RequestError(413, 'body too large'));
                req.destroy();
                return;
            }
            chunks.push(c);
        });
        req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
        req.on('error', reject);
    });
}

function remember(entry) {
    requestLog.push(entry);
    while (requestLog.length > LOG_KEEP) requestLog.shift();
}

function takeFault() {
    if (faults.mode === 'none' || faults.count <= 0) return null;
    if (faults.after > 0) {
        faults.after -= 1;
        return null;
    }
    const f = { ...faults };
    faults.count -= 1;
    if (faults.count <= 0) faults = { ...NO_FAULT };
    return f;
}

function stall(req, res) {
    stalled.add(res);
    const forget = () => stalled.delete(res);
    res.on('close', forget);
    req.on('close', forget);
}

async function handleSql(req, res) {
    const body = await readBody(req);
    const entry = {
        headers: {
            'neon-connection-string': req.headers['neon-connection-string'] ?? null,
            'neon-raw-text-output': req.headers['neon-raw-text-output'] ?? null,
            'neon-array-mode': req.headers['neon-array-mode'] ?? null,
            'content-type': req.headers['content-type'] ?? null,
        },
        body,
        status: null,
    };
    remember(entry);
    const fault = takeFault();
    if (fault && fault.mode === 'status') {
        entry.status = fault.status;
        log(`fault: answering ${fault.status}`);
        if (fault.body !== null) {
            res.writeHead(fault.status, { 'Content-Type': 'text/plain' });
            res.end(fault.body);
        } else {
            send(res, fault.status, { message: `stand-in fault: status ${fault.status}` });
        }
        return;
    }
    if (fault && fault.mode === 'stall') {
        entry.status = 'stalled';
        log('fault: stalling a request');
        stall(req, res);
        return;
    }
    try {
        const answer = await execute(req.headers, body);
        if (fault && fault.mode === 'stall_after_commit') {
            entry.status = 'stalled after commit';
            log('fault: ran the request, now stalling its answer');
            stall(req, res);
            return;
        }
        entry.status = 200;
        send(res, 200, answer);
    } catch (e) {
        const err = e instanceof RequestError ? e : new RequestError(500, String(e && e.message));
        entry.status = err.status;
        log(`answer ${err.status}: ${err.message}`);
        send(res, err.status, { message: err.message, ...err.extra });
    }
}

async function handleAdmin(req, res, url) {
    if (url === '/_standin/log' && req.method === 'GET') {
        send(res, 200, { requests: requestLog });
        return;
    }
    if (url === '/_standin/reset' && req.method === 'POST') {
        await readBody(req);
        faults = { ...NO_FAULT };
        requestLog.length = 0;
        send(res, 200, { ok: true });
        return;
    }
    if (url === '/_standin/fault' && req.method === 'POST') {
        let f;
        try {
            f = JSON.parse(await readBody(req));
        } catch (e) {
            send(res, 400, { message: 'fault body is not JSON' });
            return;
        }
        const mode = f && f.mode;
        if (!['none', 'status', 'stall', 'stall_after_commit'].includes(mode)) {
            send(res, 400, { message: 'mode must be none, status, stall or stall_after_commit' });
            return;
        }
        const count = f.count === undefined ? 1 : Number(f.count);
        const status = f.status === undefined ? 500 : Number(f.status);
        const after = f.after === undefined ? 0 : Number(f.after);
        const body = f.body === undefined ? null : String(f.body);
        if (!Number.isInteger(count) || count < 0 || !Number.isInteger(after) || after < 0 ||
            !Number.isInteger(status) || status < 100 || status > 599) {
            send(res, 400, { message: 'count and after must be whole numbers, ' +
                                      'status an HTTP status' });
            return;
        }
        faults = mode === 'none' ? { ...NO_FAULT } : { mode, count, status, after, body };
        send(res, 200, { ok: true, faults });
        return;
    }
    send(res, 404, { message: 'unknown control' });
}

function log(msg) {
    process.stdout.write(`sql-standin: ${msg}\n`);
}

const server = http.createServer((req, res) => {
    const url = req.url.split('?')[0];
    const handler = url === '/sql'
        ? (req.method === 'POST' ? handleSql(req, res)
                                 : Promise.resolve(send(res, 405, { message: 'POST only' })))
        : url.startsWith('/_standin/') ? handleAdmin(req, res, url)
        : Promise.resolve(send(res, 404, { message: 'not found' }));
    handler.catch((e) => {
        const err = e instanceof RequestError ? e : new RequestError(500, String(e && e.message));
        if (!res.headersSent) send(res, err.status, { message: err.message });
    });
});
server.keepAliveTimeout = 60000;
server.requestTimeout = 0; // stalls are deliberate; clients time out on their own

server.listen(args.port, args.host, () => {
    log(`listening on http://${args.host}:${server.address().port}/sql ` +
        `in front of ${redact(args.pg)}`);
});

function shutdown() {
    for (const res of stalled) res.destroy();
    server.close();
    Promise.all([...pools.values()].map((p) => p.end().catch(() => {})))
        .finally(() => process.exit(0));
    setTimeout(() => process.exit(0), 2000).unref();
}
process.on('SIGTERM', shutdown);
process.on('SIGINT', shutdown);
