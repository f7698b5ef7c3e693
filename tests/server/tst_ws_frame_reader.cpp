#include <QtEndian>
#include <QtTest>

#include "server/ws_frame_reader.h"
#include "server/ws_frames.h"

// The reader alone: client frames in every way they may be cut up on the wire, and each rule
// whose breach stops it (what came before the breach is delivered, nothing after).
class TestWsFrameReader : public QObject {
    Q_OBJECT

private slots:
    void pieces_of_any_size_data();
    void pieces_of_any_size();
    void faults_data();
    void faults();
    void pings_are_answered_between_fragments();
    void stops_at_the_message_cap_data();
    void stops_at_the_message_cap();
};

namespace {

constexpr int LIMIT = 2048;

// One client frame; `declared` overrides the length field.
QByteArray frame(quint8 opcode, const QByteArray& payload, bool fin = true, bool masked = true,
                 qint64 declared = -1, quint8 rsv = 0) {
    QByteArray out;
    out.append(char((fin ? 0x80 : 0x00) | rsv | opcode));
    const quint64 length = declared < 0 ? quint64(payload.size()) : quint64(declared);
    const char mask_bit = masked ? char(0x80) : char(0);
    char be[8];
    if (length < 126) {
        out.append(char(mask_bit | char(length)));
    } else if (length < 65536) {
        out.append(char(mask_bit | 126));
        qToBigEndian<quint16>(quint16(length), be);
        out.append(be, 2);
    } else {
        out.append(char(mask_bit | 127));
        qToBigEndian<quint64>(length, be);
        out.append(be, 8);
    }
    if (!masked)
        return out + payload;
    const char key[4] = {0x3a, char(0xc1), 0x05, 0x7e};
    out.append(key, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        out.append(char(payload.at(i) ^ key[i % 4]));
    return out;
}

struct Recorder : WsFrameReader::Sink {
    QList<QByteArray> messages;
    QList<bool> binary;
    QList<QByteArray> pings;
    int stops = 0;
    quint16 code = 0;
    QByteArray reason;

    void message(QByteArray payload, bool is_binary) override {
        QVERIFY(stops == 0);
        messages.append(payload);
        binary.append(is_binary);
    }
    void ping(const QByteArray& payload) override { pings.append(payload); }
    void stop(quint16 c, const QByteArray& r) override {
        ++stops;
        code = c;
        reason = r;
    }
};

} // namespace

void TestWsFrameReader::pieces_of_any_size_data() {
    QTest::addColumn<int>("piece");
    for (int piece : {1, 2, 3, 7, 13, 100, 4096})
        QTest::newRow(qPrintable(QString::number(piece))) << piece;
}

// Three messages (short, 16-bit length exactly at the limit, fragmented binary) arrive whole and
// in order however the bytes are cut.
void TestWsFrameReader::pieces_of_any_size() {
    QFETCH(int, piece);
    const QByteArray big = QByteArray(LIMIT - 2, 'b').prepend('"').append('"');
    const QByteArray wire = frame(0x1, "{\"t\":\"latido\"}") + frame(0x1, big) +
                            frame(0x2, "{\"t\":", false) + frame(0x0, "", false) +
                            frame(0x0, "\"x\"}");
    WsFrameReader reader(LIMIT);
    Recorder got;
    for (qsizetype at = 0; at < wire.size(); at += piece)
        reader.feed(wire.constData() + at, qMin<qsizetype>(piece, wire.size() - at), got);
    QCOMPARE(got.messages, (QList<QByteArray>{"{\"t\":\"latido\"}", big, "{\"t\":\"x\"}"}));
    QCOMPARE(got.binary, (QList<bool>{false, false, true}));
    QCOMPARE(got.stops, 0);
    QVERIFY(!reader.stopped());
}

void TestWsFrameReader::faults_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<int>("delivered");
    const QByteArray ok = frame(0x1, "{}");
    const QByteArray too_big = WsFrames::TOO_BIG_REASON;
    QTest::newRow("unmasked, before its length is known")
        << ok + frame(0x1, QByteArray(3000, 'x'), true, false).left(2) << 1002
        << WsFrames::UNMASKED_REASON << 1;
    QTest::newRow("one byte over") << ok + frame(0x1, QByteArray(LIMIT + 1, 'x')) + ok << 1009
                                   << too_big << 1;
    QTest::newRow("declared 2^40, no payload") << frame(0x2, "", true, true, qint64(1) << 40)
                                               << 1009 << too_big << 0;
    QTest::newRow("declared 2^63") << frame(0x1, "", true, true, std::numeric_limits<qint64>::max())
                                   << 1009 << too_big << 0;
    QTest::newRow("fragments over the limit")
        << frame(0x1, QByteArray(1500, 'x'), false) + frame(0x0, QByteArray(549, 'x')) << 1009
        << too_big << 0;
    QTest::newRow("text not utf-8") << ok + frame(0x1, "\xc0\xaf") + ok << 1007 << QByteArray() << 1;
    QTest::newRow("surrogate in text") << frame(0x1, "\xed\xa0\x80") << 1007 << QByteArray() << 0;
    QTest::newRow("text cut inside a character") << frame(0x1, "a\xe2\x82") << 1007 << QByteArray()
                                                 << 0;
    QTest::newRow("reserved bit") << frame(0x1, "{}", true, true, -1, 0x40) << 1002 << QByteArray()
                                  << 0;
    QTest::newRow("reserved opcode") << frame(0x3, "{}") << 1002 << QByteArray() << 0;
    QTest::newRow("continuation without start") << frame(0x0, "{}") << 1002 << QByteArray() << 0;
    QTest::newRow("new message inside a fragmented one")
        << frame(0x1, "{", false) + frame(0x1, "}") << 1002 << QByteArray() << 0;
    QTest::newRow("fragmented ping") << frame(0x9, "p", false) << 1002 << QByteArray() << 0;
    QTest::newRow("ping over 125 bytes") << frame(0x9, QByteArray(126, 'p')) << 1002 << QByteArray()
                                         << 0;
    QTest::newRow("close of one byte") << frame(0x8, "x") << 1002 << QByteArray() << 0;
    QTest::newRow("client's close, echoed") << ok + frame(0x8, "\x0f\xa0" "adios") + ok << 4000
                                            << QByteArray("adios") << 1;
    QTest::newRow("client's close without a code") << frame(0x8, "") << 0 << QByteArray() << 0;
}

void TestWsFrameReader::faults() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QByteArray, reason);
    QFETCH(int, delivered);
    WsFrameReader reader(LIMIT);
    Recorder got;
    reader.feed(bytes.constData(), bytes.size(), got);
    QCOMPARE(got.stops, 1);
    QCOMPARE(int(got.code), code);
    QCOMPARE(got.reason, reason);
    QCOMPARE(got.messages.size(), delivered);
    QVERIFY(reader.stopped());
    // Stopped for good.
    const QByteArray more = frame(0x1, "{}");
    reader.feed(more.constData(), more.size(), got);
    QCOMPARE(got.messages.size(), delivered);
    QCOMPARE(got.stops, 1);
}

void TestWsFrameReader::pings_are_answered_between_fragments() {
    const QByteArray wire = frame(0x1, "{\"t\":", false) + frame(0x9, "uno") + frame(0xA, "x") +
                            frame(0x0, "1}") + frame(0x9, "");
    WsFrameReader reader(LIMIT);
    Recorder got;
    reader.feed(wire.constData(), wire.size(), got);
    QCOMPARE(got.pings, (QList<QByteArray>{"uno", ""}));
    QCOMPARE(got.messages, QList<QByteArray>{"{\"t\":1}"});
    QCOMPARE(got.stops, 0);
}

void TestWsFrameReader::stops_at_the_message_cap_data() {
    QTest::addColumn<int>("cap");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
    QTest::newRow("more than there are") << 10;
}

// Five messages (one fragmented, pings between): each feed takes at most `cap` of them and says
// where it stopped; feeding the rest from there gives every message once, in order.
void TestWsFrameReader::stops_at_the_message_cap() {
    QFETCH(int, cap);
    QByteArray wire;
    QList<QByteArray> sent;
    for (int i = 0; i < 5; ++i) {
        const QByteArray m = "{\"i\":" + QByteArray::number(i) + "}";
        sent.append(m);
        wire += i == 2 ? frame(0x1, m.left(3), false) + frame(0x9, "p") + frame(0x0, m.mid(3))
                       : frame(0x1, m) + frame(0x9, "p");
    }
    WsFrameReader reader(LIMIT);
    Recorder got;
    qsizetype at = 0;
    for (int round = 0; round < 10 && at < wire.size(); ++round) {
        const qsizetype before = got.messages.size();
        at += reader.feed(wire.constData() + at, wire.size() - at, got, qMax(cap, 1));
        QVERIFY(got.messages.size() - before <= qMax(cap, 1));
    }
    QCOMPARE(at, wire.size());
    QCOMPARE(got.messages, sent);
    QCOMPARE(got.pings.size(), 5);
    if (cap == 0) {
        WsFrameReader idle(LIMIT);
        Recorder none;
        QCOMPARE(idle.feed(wire.constData(), wire.size(), none, 0), qsizetype(0));
        QVERIFY(none.messages.isEmpty() && none.pings.isEmpty());
    }
}

QTEST_APPLESS_MAIN(TestWsFrameReader)
#include "tst_ws_frame_reader.moc"
