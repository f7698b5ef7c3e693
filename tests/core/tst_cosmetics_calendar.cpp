/*
 * Checks the calendar side of the cosmetics: turning Unix times into dates six hours behind UTC,
 * the yearly event windows and the numbering of three-month seasons. Windows and seasons begin at
 * local midnight; the starting second belongs to them and the closing one does not. The date of
 * season one is state held by Cosmetics, so it is cleared around each test, and a test has to set
 * it before asking for season numbers. Where there is no answer the result is an empty list, an
 * empty object, 0 or infinity.
 */
#include "core/cosmetics.h"

#include <QtTest>
#include <cmath>

// Event windows and season dates, all on UTC-6 whatever the machine's zone.
namespace {
constexpr double HOUR = 3600;
constexpr double MINUTE = 60;
// 00:00 at UTC-6 is 06:00 UTC.
constexpr double DEC15_2026 = 1797314400; // 15 December 2026 00:00 UTC-6
// The Christmas window lasts 23 days and this is the first second after it. The constants for 3
// November are exclusive ends in the same way.
constexpr double JAN07_2027 = 1799301600; // 7 January 2027 00:00 UTC-6
constexpr double OCT15_2026 = 1792044000;
constexpr double NOV03_2026 = 1793685600;
constexpr double OCT15_2027 = 1823580000;
constexpr double DEC15_2025 = 1765778400;
constexpr double JAN07_2026 = 1767765600;
} // namespace

class TestCosmeticsCalendar : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each of its data rows, so a start date set in one row
    // cannot reach the next.
    void init() { Cosmetics::set_season_one({}); }
    void cleanup() { Cosmetics::set_season_one({}); }

    void local_dates_data();
    void local_dates();
    void active_events_data();
    void active_events();
    void windows();
    void next_event_start_data();
    void next_event_start();
    void parse_date_data();
    void parse_date();
    void seasons_data();
    void seasons();
    void seasons_without_a_start();
};

void TestCosmeticsCalendar::local_dates_data() {
    QTest::addColumn<double>("time");
    QTest::addColumn<QList<int>>("fields");
    // year, month, day, weekday (1 Monday), hour, minute, second
    QTest::newRow("shop epoch") << 1796018400.0 << QList<int>{2026, 11, 30, 1, 0, 0, 0};
    QTest::newRow("one second before") << 1796018399.0 << QList<int>{2026, 11, 29, 7, 23, 59, 59};
    QTest::newRow("fraction dropped") << 1796018400.9 << QList<int>{2026, 11, 30, 1, 0, 0, 0};
    // Six hours before 1 January 1970 UTC it is still Wednesday 31 December 1969, 18:00.
    QTest::newRow("unix zero") << 0.0 << QList<int>{1969, 12, 31, 3, 18, 0, 0};
    // 45296 seconds are 12 hours, 34 minutes and 56 seconds past local midnight.
    QTest::newRow("leap day") << 1835416800.0 + 45296 << QList<int>{2028, 2, 29, 2, 12, 34, 56};
}

void TestCosmeticsCalendar::local_dates() {
    QFETCH(double, time);
    QFETCH(QList<int>, fields);
    const LocalDate d = Cosmetics::local_date(time);
    QCOMPARE((QList<int>{d.year, d.month, d.day, d.weekday, d.hour, d.minute, d.second}), fields);
    // Going back from the date must give the start of that local day. For time 0 the clock shows
    // 18:00:00, so midnight is 0 - 64800 = -64800.
    QCOMPARE(Cosmetics::local_midnight(d.year, d.month, d.day),
             std::floor(time) - (d.hour * HOUR + d.minute * MINUTE + d.second));
}

void TestCosmeticsCalendar::active_events_data() {
    QTest::addColumn<double>("time");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("14 Dec 23:59") << DEC15_2026 - MINUTE << QStringList{};
    QTest::newRow("15 Dec 00:00") << DEC15_2026 << QStringList{"navidad"};
    QTest::newRow("15 Dec 05:59 UTC is still 14 Dec") << DEC15_2026 - 1 << QStringList{};
    // 17 days after 15 December the year has changed, but the window that opened in the old year
    // is still running.
    QTest::newRow("1 Jan") << DEC15_2026 + 17 * 86400 << QStringList{"navidad"};
    QTest::newRow("6 Jan 23:59") << JAN07_2027 - MINUTE << QStringList{"navidad"};
    QTest::newRow("7 Jan 00:00") << JAN07_2027 << QStringList{};
    QTest::newRow("14 Oct 23:59:59") << OCT15_2026 - 1 << QStringList{};
    QTest::newRow("15 Oct") << OCT15_2026 << QStringList{"halloween"};
    QTest::newRow("2 Nov 23:59:59") << NOV03_2026 - 1 << QStringList{"halloween"};
    QTest::newRow("3 Nov") << NOV03_2026 << QStringList{};
    QTest::newRow("summer") << 1783000000.0 << QStringList{};
}

void TestCosmeticsCalendar::active_events() {
    QFETCH(double, time);
    QFETCH(QStringList, events);
    QCOMPARE(Cosmetics::active_events(time), events);
}

// event_window gives the start and the exclusive end of the window that contains the time, or an
// empty list when there is none.
void TestCosmeticsCalendar::windows() {
    // The window that starts in 2026 runs to 7 January 2027 06:00 UTC.
    QCOMPARE(Cosmetics::event_window("navidad", DEC15_2026 + HOUR),
             (QList<double>{DEC15_2026, JAN07_2027}));
    // On 1 January the window found started the year before.
    QCOMPARE(Cosmetics::event_window("navidad", JAN07_2026 - 6 * 86400),
             (QList<double>{DEC15_2025, JAN07_2026}));
    QCOMPARE(Cosmetics::event_window("halloween", OCT15_2026),
             (QList<double>{OCT15_2026, NOV03_2026}));
    // The end second already lies outside the window. An unknown event name gives the same empty
    // answer, as the next line shows.
    QVERIFY(Cosmetics::event_window("halloween", NOV03_2026).isEmpty());
    QVERIFY(Cosmetics::event_window("pascua", DEC15_2026 + HOUR).isEmpty());
}

void TestCosmeticsCalendar::next_event_start_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("start");
    // 1 November lies inside the 2026 window, yet the answer is October 2027: only a start
    // strictly later than the given time counts.
    QTest::newRow("halloween on 1 Nov gives next year")
        << "halloween" << 1793534400.0 << OCT15_2027;
    QTest::newRow("halloween just before its start") << "halloween" << OCT15_2026 - 1 << OCT15_2026;
    QTest::newRow("halloween exactly at its start") << "halloween" << OCT15_2026 << OCT15_2027;
    QTest::newRow("navidad on 1 Jan") << "navidad" << JAN07_2027 - 6 * 86400 << 1828850400.0;
    QTest::newRow("navidad in summer") << "navidad" << 1783000000.0 << DEC15_2026;
    // Infinity compares later than any real time, so an unknown event cannot pass for the nearest
    // one.
    QTest::newRow("unknown event")
        << "pascua" << 1783000000.0 << std::numeric_limits<double>::infinity();
}

void TestCosmeticsCalendar::next_event_start() {
    QFETCH(QString, event);
    QFETCH(double, time);
    QFETCH(double, start);
    QCOMPARE(Cosmetics::next_event_start(event, time), start);
}

void TestCosmeticsCalendar::parse_date_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonObject>("date");
    const QJsonObject none;
    QTest::newRow("valid") << "2027-1-10" << QJsonObject{{"year", 2027}, {"month", 1}, {"day", 10}};
    QTest::newRow("padded") << " 2027-01-10 \n"
                            << QJsonObject{{"year", 2027}, {"month", 1}, {"day", 10}};
    QTest::newRow("day 28") << "2026-02-28"
                            << QJsonObject{{"year", 2026}, {"month", 2}, {"day", 28}};
    QTest::newRow("year before 2026") << "2025-05-10" << none;
    // Days above 28 are refused even in January, where they exist. A date with a day up to 28 can
    // be moved on by whole months and still land on a real day.
    QTest::newRow("day 29") << "2027-01-29" << none;
    QTest::newRow("30 February") << "2027-02-30" << none;
    QTest::newRow("month 13") << "2027-13-10" << none;
    QTest::newRow("month 0") << "2027-00-10" << none;
    QTest::newRow("slashes") << "2027/01/10" << none;
    QTest::newRow("two parts") << "2027-01" << none;
    QTest::newRow("four parts") << "2027-01-10-1" << none;
    QTest::newRow("not a number") << "2027-ene-10" << none;
    QTest::newRow("fraction") << "2027-1.5-10" << none;
    // The year does not fit in a 32-bit int and has to be refused, not wrapped into some other
    // year.
    QTest::newRow("huge year") << "99999999999999-01-10" << none;
    QTest::newRow("empty") << "" << none;
}

void TestCosmeticsCalendar::parse_date() {
    QFETCH(QString, text);
    QFETCH(QJsonObject, date);
    QCOMPARE(Cosmetics::parse_date(text), date);
}

void TestCosmeticsCalendar::seasons_data() {
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("season");
    // Season one starts 2027-11-10 (06:00 UTC); season 2 2028-02-10, season 3 2028-05-10.
    QTest::newRow("before season one") << 1825826400.0 - 1 << 0;
    QTest::newRow("start of season one") << 1825826400.0 << 1;
    // Season one lasts 92 days and season two 90, because seasons step by three calendar months
    // and not by a fixed number of seconds.
    QTest::newRow("end of season one") << 1833775200.0 - 1 << 1;
    QTest::newRow("start of season two") << 1833775200.0 << 2;
    QTest::newRow("start of season three") << 1841551200.0 << 3;
    // Ten years hold 40 seasons. 3652.5 days end half a day short of 10 November 2037, when season
    // 41 begins, so this is still season 40.
    QTest::newRow("years later") << 1825826400.0 + 10 * 365.25 * 86400 << 40;
}

void TestCosmeticsCalendar::seasons() {
    QFETCH(double, time);
    QFETCH(int, season);
    // Needed in each row, since init has just cleared the start date.
    Cosmetics::set_season_one(Cosmetics::parse_date("2027-11-10"));
    QCOMPARE(Cosmetics::season_start(1), 1825826400.0);
    QCOMPARE(Cosmetics::season_start(2), 1833775200.0);
    QCOMPARE(Cosmetics::season_start(3), 1841551200.0);
    // Season 5 crosses into the next year: 2028-11-10.
    QCOMPARE(Cosmetics::season_start(5), Cosmetics::local_midnight(2028, 11, 10));
    QCOMPARE(Cosmetics::season_start(6), Cosmetics::local_midnight(2029, 2, 10));
    QCOMPARE(Cosmetics::season_at(time), season);
}

void TestCosmeticsCalendar::seasons_without_a_start() {
    QVERIFY(Cosmetics::season_one().isEmpty());
    // With no start date season 1 lies at infinity, no time reaches it, and season_at answers 0.
    QCOMPARE(Cosmetics::season_start(1), std::numeric_limits<double>::infinity());
    QCOMPARE(Cosmetics::season_at(1900000000.0), 0);
    // A record that parse_date would not give leaves the season unset.
    Cosmetics::set_season_one(QJsonObject{{"year", 2027}, {"month", 2}, {"day", 30}});
    QVERIFY(Cosmetics::season_one().isEmpty());
    Cosmetics::set_season_one(Cosmetics::parse_date("2027-02-03"));
    // Time 1900000000 falls on 17 March 2030. Twelve steps of three months from 3 February 2027
    // reach 3 February 2030 and the next one would reach 3 May, so this is season 13.
    QCOMPARE(Cosmetics::season_at(1900000000.0), 13);
    // Absurd times answer without walking billions of seasons.
    QVERIFY(Cosmetics::season_at(1e300) > 100000000);
    QVERIFY(Cosmetics::season_at(std::numeric_limits<double>::infinity()) > 100000000);
    // NaN has no place on the time line and gets the same answer as a time before season one.
    QCOMPARE(Cosmetics::season_at(std::nan("")), 0);
    Cosmetics::set_season_one({});
    QCOMPARE(Cosmetics::season_at(1900000000.0), 0);
}

QTEST_APPLESS_MAIN(TestCosmeticsCalendar)
#include "tst_cosmetics_calendar.moc"
