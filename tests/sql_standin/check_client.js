#!/usr/bin/env node
// Runs the official serverless Postgres client against the HTTP SQL stand-in, to show that the
// stand-in speaks the endpoint's protocol. Needs ZENTAVO_SQL_ENDPOINT (the stand-in's /sql URL)
// and ZV_PG_URL (the PostgreSQL behind it); tools/services.sh exports both. Exits 1 on the first
// failed check.
'use strict';

const path = require('path');
const assert = require('assert/strict');
const { neon, neonConfig, NeonDbError } = require(
    path.join(__dirname, '..', 'node_modules', '@neondatabase', 'serverless'));

const endpoint = process.env.ZENTAVO_SQL_ENDPOINT;
const pgUrl = process.env.ZV_PG_URL;
if (!endpoint || !pgUrl) {
    process.stderr.write('check_client: ZENTAVO_SQL_ENDPOINT and ZV_PG_URL must be set ' +
                         '(source tools/services.sh; services_start)\n');
    process.exit(1);
}

neonConfig.fetchEndpoint = () => endpoint;
const control = endpoint.replace(/\/sql$/, '/_standin');

// The client wants a password; the throwaway server trusts every local login.
const url = new URL(pgUrl);
if (!url.password) url.password = 'unused-password';
const connectionString = url.toString();
const sql = neon(connectionString, { disableWarningInBrowsers: true });
const table = `check_client_${process.pid}`;

async function controlPost(what, body) {
    const res = await fetch(`${control}/${what}`, { method: 'POST', body: JSON.stringify(body) });
    assert.equal(res.status, 200, `control ${what} failed`);
}

async function expectDbError(promise, code) {
    try {
        await promise;
    } catch (e) {
        assert.ok(e instanceof NeonDbError, `expected a database error, got ${e}`);
        assert.equal(e.code, code, `expected SQLSTATE ${code}, got ${e.code}: ${e.message}`);
        return e;
    }
    assert.fail(`expected SQLSTATE ${code}, the query succeeded`);
}

const checks = [
    ['typed values come back parsed from their text forms', async () => {
        const rows = await sql.query(
            "SELECT $1::int AS n, $2::text AS t, $3::jsonb AS j, true AS b, NULL::text AS z",
            [42, 'día ñ', JSON.stringify({ a: [1, 2] })]);
        assert.deepEqual(rows, [{ n: 42, t: 'día ñ', j: { a: [1, 2] }, b: true, z: null }]);
    }],
    ['array mode and full results carry fields and row counts', async () => {
        const res = await sql.query('SELECT g AS k, g * 2 AS v FROM generate_series(1, 3) g',
                                    [], { arrayMode: true, fullResults: true });
        assert.deepEqual(res.rows, [[1, 2], [2, 4], [3, 6]]);
        assert.deepEqual(res.fields.map((f) => f.name), ['k', 'v']);
        assert.equal(res.fields[0].dataTypeID, 23);
        assert.equal(res.rowCount, 3);
        assert.equal(res.command, 'SELECT');
    }],
    ['a transaction commits all of its statements', async () => {
        const results = await sql.transaction([
            sql.query(`CREATE TABLE ${table} (clave text PRIMARY KEY, datos jsonb NOT NULL)`),
            sql.query(`INSERT INTO ${table} SELECT key, value FROM jsonb_each($1::jsonb)`,
                      [JSON.stringify({ a: { x: 1 }, b: [2] })]),
            sql.query(`SELECT clave, datos::text FROM ${table} ORDER BY clave`, [],
                      { arrayMode: true }),
        ]);
        assert.equal(results.length, 3);
        assert.deepEqual(results[2], [['a', '{"x": 1}'], ['b', '[2]']]);
    }],
    ['a failing statement rolls the whole transaction back', async () => {
        const e = await expectDbError(sql.transaction([
            sql.query(`INSERT INTO ${table} VALUES ('c', '1')`),
            sql.query(`INSERT INTO ${table} VALUES ('a', '2')`),
        ]), '23505');
        assert.equal(e.severity, 'ERROR');
        assert.equal(e.constraint, `${table}_pkey`);
        const rows = await sql.query(`SELECT count(*)::int AS n FROM ${table}`);
        assert.deepEqual(rows, [{ n: 2 }]);
    }],
    ['errors carry the Postgres fields', async () => {
        const e = await expectDbError(sql.query('SELEC 1'), '42601');
        assert.equal(e.position, '1');
        await expectDbError(sql.query('SELECT * FROM no_such_table_here'), '42P01');
        await expectDbError(sql.query('SELECT 1; SELECT 2'), '42601');
    }],
    ['transaction options reach BEGIN', async () => {
        await expectDbError(sql.transaction(
            [sql.query(`DELETE FROM ${table}`)],
            { isolationLevel: 'Serializable', readOnly: true }),
            '25006');
        const [[row]] = await sql.transaction(
            [sql.query('SHOW transaction_isolation')], { isolationLevel: 'RepeatableRead' });
        assert.deepEqual(row, { transaction_isolation: 'repeatable read' });
    }],
    ['the fault switch answers 500 once, then the endpoint works again', async () => {
        await controlPost('fault', { mode: 'status', status: 500, count: 1 });
        await assert.rejects(sql.query('SELECT 1'), /HTTP status 500/);
        assert.deepEqual(await sql.query('SELECT 1 AS one'), [{ one: 1 }]);
    }],
    ['the client sends the three headers and no JSON content type', async () => {
        const res = await fetch(`${control}/log`);
        const { requests } = await res.json();
        const last = requests[requests.length - 1];
        assert.equal(last.headers['neon-raw-text-output'], 'true');
        assert.equal(last.headers['neon-array-mode'], 'true');
        assert.ok(last.headers['neon-connection-string'].startsWith('postgres'));
        assert.notEqual(last.headers['content-type'], 'application/json');
    }],
];

(async () => {
    let failed = 0;
    try {
        for (const [name, fn] of checks) {
            try {
                await fn();
                process.stdout.write(`PASS  ${name}\n`);
            } catch (e) {
                failed++;
                process.stdout.write(`FAIL  ${name}\n      ${e && e.stack || e}\n`);
            }
        }
    } finally {
        await sql.query(`DROP TABLE IF EXISTS ${table}`).catch(() => {});
    }
    process.stdout.write(`${checks.length - failed} of ${checks.length} checks passed\n`);
    process.exit(failed ? 1 : 0);
})();
