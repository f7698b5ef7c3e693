'use strict';
// Latencies in 0.05 ms bins up to 10 s (beyond: the last bin), mergeable across processes.
const BIN = 0.05;
const BINS = 200000;

class Histogram {
    constructor(counts) {
        this.counts = counts ? Uint32Array.from(counts) : new Uint32Array(BINS);
        this.n = this.counts.reduce((a, b) => a + b, 0);
        this.max = 0;
    }
    add(ms) {
        const i = Math.min(BINS - 1, Math.max(0, Math.floor(ms / BIN)));
        this.counts[i] += 1;
        this.n += 1;
        if (ms > this.max) this.max = ms;
    }
    merge(other) {
        for (let i = 0; i < BINS; i++) this.counts[i] += other.counts[i];
        this.n += other.n;
        this.max = Math.max(this.max, other.max);
    }
    quantile(q) {
        if (this.n === 0) return NaN;
        const target = Math.ceil(q * this.n);
        let seen = 0;
        for (let i = 0; i < BINS; i++) {
            seen += this.counts[i];
            if (seen >= target) return (i + 1) * BIN;
        }
        return BINS * BIN;
    }
    // Sparse form for IPC.
    toJSON() {
        const pairs = [];
        for (let i = 0; i < BINS; i++) if (this.counts[i]) pairs.push(i, this.counts[i]);
        return { pairs, max: this.max };
    }
    static fromJSON(j) {
        const h = new Histogram();
        for (let k = 0; k < j.pairs.length; k += 2) { h.counts[j.pairs[k]] = j.pairs[k + 1]; h.n += j.pairs[k + 1]; }
        h.max = j.max;
        return h;
    }
}

module.exports = { Histogram };
