// The Shamsi calendar: conversions, adding days, today's date, the two short forms, the
// checks of typed dates with their messages, and the server's date and time.

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LibraryDates.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "support/db/TestDataFolder.h"

#include <QCalendar>
#include <gtest/gtest.h>

namespace vemak::core {
namespace {

using shamsi::DateError;

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// ------------------------------------------------------------------ conversions

enum class Op { ToMiladi, ToShamsi, Add, Subtract };

struct ConversionCase {
    Op op;
    const char *input;
    int days;
    const char *format;
    const char *expected;
};

QString run(const ConversionCase &c)
{
    const QString in = QString::fromLatin1(c.input);
    const QString format = QString::fromLatin1(c.format);
    switch (c.op) {
    case Op::ToMiladi: return ShamsiToMiladi(in, format);
    case Op::ToShamsi: return MiladiToShamsi(in, format);
    case Op::Add: return ShamsiAddDays(in, qint16(c.days), format);
    case Op::Subtract: return ShamsiSubtractDays(in, qint16(c.days), format);
    }
    return {};
}

TEST(ShamsiCalendar, ConvertsAndAddsDaysAsTheCalendarStates)
{
    const ConversionCase cases[] = {
        {Op::ToShamsi, "20170128", 0, "", "951109"},
        {Op::ToShamsi, "20170128", 0, "Long", "13951109"},
        {Op::ToShamsi, "20170128", 0, "long", "13951109"},
        {Op::ToShamsi, "20170128", 0, "short", "951109"},
        {Op::ToShamsi, "20170128", 0, "anything", "951109"},
        {Op::ToMiladi, "13960101", 0, "LONG", "20170321"},
        {Op::ToMiladi, "960101", 0, "", "20170321"},  // the short Gregorian form of 2017 has eight digits
        {Op::ToShamsi, "20210320", 0, "", "991230"},
        {Op::ToShamsi, "20210321", 0, "", "14000101"},  // eight digits from 1400 on
        {Op::ToMiladi, "14031230", 0, "LONG", "20250320"},
        {Op::ToMiladi, "14040101", 0, "LONG", "20250321"},
        {Op::Subtract, "951109", 10, "", "951029"},
        {Op::Add, "960101", -1, "", "951230"},  // 1395 is a leap year
        {Op::Add, "961229", 1, "", "970101"},   // 1396 is not
        {Op::Add, "991230", 1, "", "14000101"},
        {Op::Subtract, "14000101", 1, "", "991230"},
        {Op::Add, "14000101", -1, "", "991230"},
        {Op::Subtract, "991230", -1, "", "14000101"},
        {Op::Add, "13991230", 1, "LONG", "14000101"},
        {Op::Subtract, "14000105", 10, "", "991225"},
        // a six-digit Shamsi text of the 1400s, as the data library stores it
        {Op::ToMiladi, "050922", 0, "LONG", "20261213"},
        {Op::ToMiladi, "14050922", 0, "", "20261213"},
        {Op::Add, "050922", 1, "", "14050923"},
        {Op::Add, "491229", 1, "LONG", "14491230"},  // 1449 is a leap year
        {Op::Add, "491230", 1, "LONG", "14500101"},
        {Op::Add, "500101", -1, "LONG", "13491229"},
    };
    for (const ConversionCase &c : cases)
        EXPECT_EQ(run(c), QString::fromLatin1(c.expected)) << c.input << " " << c.days << " " << c.format;
}

TEST(ShamsiCalendar, ASixDigitGregorianTextIsOfThe1900s)
{
    EXPECT_EQ(MiladiToShamsi(QStringLiteral("790321"), QStringLiteral("LONG")), QStringLiteral("13580101"));
    EXPECT_EQ(MiladiToShamsi(QStringLiteral("790321"), QString()), QStringLiteral("580101"));
    // every Gregorian year is past 1400, so the short Gregorian form always has eight digits
    EXPECT_EQ(ShamsiToMiladi(QStringLiteral("13580101"), QString()), QStringLiteral("19790321"));
}

TEST(ShamsiCalendar, ConvertersRefuseTextsThatAreNotDates)
{
    const ConversionCase cases[] = {
        {Op::ToMiladi, "95/11/09", 0, "", nullptr},  // slashed forms are for display only
        {Op::ToMiladi, "9511a9", 0, "", nullptr},
        {Op::ToMiladi, "", 0, "", nullptr},
        {Op::ToMiladi, "1395110", 0, "", nullptr},
        {Op::ToMiladi, "951309", 0, "", nullptr},
        {Op::ToMiladi, "950009", 0, "", nullptr},
        {Op::ToMiladi, "950100", 0, "", nullptr},
        {Op::ToMiladi, "961230", 0, "", nullptr},  // Esfand 1396 has 29 days
        {Op::ToMiladi, "13960732", 0, "", nullptr},
        {Op::ToShamsi, "20170229", 0, "", nullptr},
        {Op::ToShamsi, "21000229", 0, "", nullptr},
        {Op::ToShamsi, "2017-01-28", 0, "", nullptr},
        {Op::Add, "14071230", 1, "", nullptr},  // 1407 is a common year
        {Op::Subtract, "abcdef", 1, "", nullptr},
    };
    for (const ConversionCase &c : cases)
        EXPECT_THROW(run(c), DateError) << c.input;
}

TEST(ShamsiCalendar, EveryDayOfYears1300To1500RoundTrips)
{
    InitMonthTables();
    QString previous;
    int days = 0;
    for (int year = 1300; year <= 1500; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= shamsi::monthLength(year, month); ++day, ++days) {
                const QString shamsiText = QStringLiteral("%1%2%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
                const QString miladi = ShamsiToMiladi(shamsiText, QStringLiteral("LONG"));
                const QDate expected = shamsi::toGregorian({year, month, day});
                ASSERT_EQ(miladi, expected.toString(QStringLiteral("yyyyMMdd"))) << shamsiText.toStdString();
                ASSERT_EQ(MiladiToShamsi(miladi, QStringLiteral("LONG")), shamsiText);
                if (!previous.isEmpty()) {
                    ASSERT_EQ(ShamsiAddDays(previous, 1, QStringLiteral("LONG")), shamsiText);
                }
                previous = shamsiText;
            }
        }
    }
    // 201 years of the 33-year rule: 49 leap years among 1300..1500.
    EXPECT_EQ(days, 201 * 365 + (shamsi::leapYearsThrough(1500) - shamsi::leapYearsThrough(1299)));
}

TEST(ShamsiCalendar, EstimateAndCorrectAgreesWithExactReckoningOverItsWholeRange)
{
    using namespace calendar;
    // Shamsi years 1 to 2400 ...
    const int lastShamsi = shamsi::dayNumber(2401, 1, 1) - 1;
    for (int n = 1; n <= lastShamsi; ++n) {
        const shamsi::Date exact = shamsi::fromDayNumber(n);
        ASSERT_EQ(DayNumberToShamsi(n + shamsi::kGregorianDayOffset), exact) << n;
        ASSERT_EQ(ShamsiDayNumber(exact.year, exact.month, exact.day), n) << n;
    }
    // ... and Gregorian years 1 to 2999, against Qt's proleptic Gregorian calendar.
    const qint64 julianOfYear1 = QDate(1, 1, 1).toJulianDay();
    const qint64 julianOf3000 = QDate(3000, 1, 1).toJulianDay();
    for (qint64 jd = julianOfYear1; jd < julianOf3000; ++jd) {
        const qint32 gregorianNumber = qint32(jd - julianOfYear1 + 1);
        const QDate q = QDate::fromJulianDay(jd);
        ASSERT_EQ(MiladiDayNumber(q.year(), q.month(), q.day()), gregorianNumber) << jd;
        if (gregorianNumber > shamsi::kGregorianDayOffset) {
            const shamsi::Date d = DayNumberToMiladi(gregorianNumber - shamsi::kGregorianDayOffset);
            ASSERT_EQ(d, (shamsi::Date{q.year(), q.month(), q.day()})) << jd;
        }
    }
}

TEST(ShamsiCalendar, AgreesWithQtsJalaliCalendarWhereThatFollowsThe33YearRule)
{
    const QCalendar jalali(QCalendar::System::Jalali);
    for (qint64 jd = QDate(1921, 3, 21).toJulianDay(); jd < QDate(2057, 3, 20).toJulianDay(); ++jd) {
        const QCalendar::YearMonthDay ymd = jalali.partsFromDate(QDate::fromJulianDay(jd));
        const QString gregorian = QDate::fromJulianDay(jd).toString(QStringLiteral("yyyyMMdd"));
        ASSERT_EQ(MiladiToShamsi(gregorian, QStringLiteral("LONG")),
                  QStringLiteral("%1%2%3").arg(ymd.year).arg(ymd.month, 2, 10, QLatin1Char('0')).arg(ymd.day, 2, 10, QLatin1Char('0')))
            << gregorian.toStdString();
    }
}

struct LeapCase {
    int year;
    int leap;
};

TEST(ShamsiCalendar, LeapYearsFollowThe33YearRule)
{
    const LeapCase cases[] = {{1370, 1}, {1374, 0}, {1375, 1}, {1395, 1}, {1396, 0}, {1399, 1}, {1400, 0},
                              {1403, 1}, {1404, 0}, {1407, 0}, {1408, 1}, {1412, 1}, {33, 0}, {34, 1}};
    for (const LeapCase &c : cases)
        EXPECT_EQ(calendar::IsShamsiLeap(c.year), c.leap) << c.year;

    const LeapCase counts[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {32, 8}, {33, 8}, {34, 9}, {1395, 339}, {1399, 340}};
    for (const LeapCase &c : counts)
        EXPECT_EQ(calendar::ShamsiLeapCount(c.year), c.leap) << c.year;

    const LeapCase miladi[] = {{2016, 1}, {2017, 0}, {2000, 1}, {2100, 0}, {1900, 0}, {2400, 1}};
    for (const LeapCase &c : miladi)
        EXPECT_EQ(calendar::IsMiladiLeap(c.year), c.leap) << c.year;
}

TEST(ShamsiCalendar, FormatsPartsAndSlashes)
{
    struct Case {
        int year, month, day;
        const char *format;
        const char *expected;
    } cases[] = {
        {1395, 11, 9, "", "951109"},
        {1395, 11, 9, "LONG", "13951109"},
        {1399, 12, 30, "SHORT", "991230"},
        {1400, 1, 1, "", "14000101"},
        {1400, 1, 1, "Long", "14000101"},
        {2017, 3, 21, "", "20170321"},
        {1979, 3, 21, "", "19790321"},
        {1350, 1, 1, "", "500101"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calendar::FormatDateParts(c.year, c.month, c.day, QString::fromLatin1(c.format)), QString::fromLatin1(c.expected));

    const std::pair<const char *, const char *> slashes[] = {
        {"13951109", "1395/11/09"}, {"951109", "95/11/09"}, {"14000101", "1400/01/01"}, {"20170321", "2017/03/21"}};
    for (const auto &[in, out] : slashes)
        EXPECT_EQ(InsertDateSlashes(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ShamsiCalendar, MonthNames)
{
    const std::pair<int, const char *> cases[] = {
        {1, "فروردين"}, {2, "ارديبهشت"}, {6, "شهريور"}, {7, "مهر"}, {9, "آذر"}, {10, "دي"}, {12, "اسفند"}, {0, ""}, {13, ""}, {-1, ""}};
    for (const auto &[month, name] : cases)
        EXPECT_EQ(ShamsiMonthName(qint16(month)), S(name)) << month;
}

// ------------------------------------------------------------------ today

struct TodayCase {
    QDate date;
    const char *format;
    const char *expected;
};

TEST(ShamsiCalendar, TodayComesFromTheProgramClock)
{
    const TodayCase cases[] = {
        {QDate(2017, 1, 28), "", "951109"},
        {QDate(2017, 1, 28), "Long", "13951109"},
        {QDate(2021, 3, 20), "", "991230"},
        {QDate(2021, 3, 21), "", "14000101"},
        {QDate(2021, 3, 21), "Long", "14000101"},
        {QDate(2026, 12, 13), "", "14050922"},
    };
    for (const TodayCase &c : cases) {
        os::FixedClock clock(QDateTime(c.date, QTime(23, 59, 59)));
        os::ScopedClock scoped(clock);
        EXPECT_EQ(TodayShamsi(QString::fromLatin1(c.format)), QString::fromLatin1(c.expected)) << c.date.toString().toStdString();
    }
}

TEST(ShamsiCalendar, ListFiltersStartTenDaysBackAcrossTheYearChange)
{
    os::FixedClock clock(QDateTime(QDate(2021, 3, 25), QTime(8, 0)));  // 1400/01/05
    os::ScopedClock scoped(clock);
    EXPECT_EQ(ShamsiSubtractDays(TodayShamsi(QString()), 10, QString()), QStringLiteral("991225"));
    EXPECT_EQ(ShamsiSubtractDays(TodayShamsi(QString()), 15, QString()), QStringLiteral("991220"));
}

// ------------------------------------------------------------------ the two short forms

TEST(ShamsiCalendar, DatesOfBothShortFormsCompareThroughTheLongForm)
{
    const std::pair<const char *, const char *> toLong[] = {
        {"050922", "14050922"}, {"991230", "13991230"}, {"000101", "14000101"}, {"14000101", "14000101"},
        {"05/09/22", "14050922"}, {"1405/09/22", "14050922"}, {" 950101 ", "13950101"}, {"500101", "13500101"},
        {"491229", "14491229"}};
    for (const auto &[in, out] : toLong)
        EXPECT_EQ(ShamsiLongDate(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;

    const std::pair<const char *, const char *> toStored[] = {
        {"14050922", "050922"}, {"1399/12/30", "991230"}, {"991230", "991230"}, {"14000101", "000101"}};
    for (const auto &[in, out] : toStored)
        EXPECT_EQ(ShamsiStoredDate(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;

    for (const char *bad : {"", "0509", "051230", "95-01-01", "abcdef", "14071230"}) {
        EXPECT_THROW(ShamsiLongDate(QString::fromLatin1(bad)), DateError) << bad;
        EXPECT_THROW(ShamsiStoredDate(QString::fromLatin1(bad)), DateError) << bad;
    }

    // Today's short form (eight digits in 1400) against stored six-digit dates on either
    // side of the year change: compared as they are the order is wrong, through the long
    // form it is right.
    os::FixedClock clock(QDateTime(QDate(2021, 3, 21), QTime(12, 0)));
    os::ScopedClock scoped(clock);
    const QString today = TodayShamsi(QString());
    ASSERT_EQ(today, QStringLiteral("14000101"));
    EXPECT_LT(ShamsiLongDate(QStringLiteral("991230")), ShamsiLongDate(today));
    EXPECT_GT(ShamsiLongDate(QStringLiteral("000102")), ShamsiLongDate(today));
    EXPECT_EQ(ShamsiLongDate(QStringLiteral("000101")), ShamsiLongDate(today));
    EXPECT_EQ(ShamsiStoredDate(today), datalib::ShamsiDate(QDate(2021, 3, 21), 0));
}

// ------------------------------------------------------------------ the checks

struct CheckCase {
    const char *text;
    bool valid;
    const char *message;  // nullptr: no message
};

const char *const kAttention = "توجه";
const char *const kAttentionStretched = "توجــــه";

TEST(ShamsiCalendar, CheckShamsiDateTellsWhatIsWrong)
{
    const CheckCase cases[] = {
        {"1395/12/30", true, nullptr},
        {"1370/12/30", true, nullptr},
        {"1374/12/30", false, "مقدار روز اشتباه وارد شده"},
        {"1396/12/30", false, "مقدار روز اشتباه وارد شده"},
        {"1396/12/29", true, nullptr},
        {"1396/07/31", false, "مقدار روز اشتباه وارد شده"},
        {"1396/07/30", true, nullptr},
        {"1396/06/31", true, nullptr},
        {"1396/06/32", false, "مقدار روز اشتباه وارد شده"},
        {"96/01/28", false, "سال كامل وارد نشده"},
        // leap years by the 33-year rule, as the converters count them
        {"1399/12/30", true, nullptr},
        {"1400/12/30", false, "مقدار روز اشتباه وارد شده"},
        {"1403/12/30", true, nullptr},
        {"1407/12/30", false, "مقدار روز اشتباه وارد شده"},
        {"1408/12/30", true, nullptr},
        // "13" put before a typed yy/mm/dd of the 1400s
        {"1303/12/30", true, nullptr},
        {"1307/12/30", false, "مقدار روز اشتباه وارد شده"},
        {"1308/12/30", true, nullptr},
        {"1305/09/22", true, nullptr},
        // each message in its turn
        {"0000/01/01", false, "سال وارد نشده"},
        {"13__/__/__", false, "سال كامل وارد نشده"},
        {"1395/00/10", false, "ماه وارد نشده"},
        {"1395/10/00", false, "روز وارد نشده"},
        {"1395/13/01", false, "مقدار ماه اشتباه وارد شده"},
        {"1395/1/155", false, "مقدار روز اشتباه وارد شده"},
        {"1396/7/030", true, nullptr},  // ten characters: split at the two slashes
        {"1396/7/031", false, "مقدار روز اشتباه وارد شده"},
        {"13951230xx", false, "روز وارد نشده"},  // ten characters without slashes: fixed places
        {"1396/1/5", false, "ماه وارد نشده"},  // eight characters: fixed places
    };
    for (const CheckCase &c : cases) {
        os::ScriptedMessageBoxes boxes;
        EXPECT_EQ(CheckShamsiDate(QString::fromUtf8(c.text)), c.valid) << c.text;
        if (!c.message) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.text;
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << c.text;
        const os::MessageRequest &shown = boxes.shown().front();
        EXPECT_EQ(shown.text, S(c.message)) << c.text;
        EXPECT_EQ(shown.title, S(kAttentionStretched)) << c.text;
        EXPECT_EQ(shown.flags, 0) << c.text;
        EXPECT_TRUE(shown.systemBox) << c.text;
    }
}

TEST(ShamsiCalendar, CheckShamsiDateWantsAtLeastEightCharacters)
{
    for (const char *text : {"", "95/1/1", "1395/1"}) {
        os::ScriptedMessageBoxes boxes;
        EXPECT_FALSE(CheckShamsiDate(QString::fromLatin1(text))) << text;
        ASSERT_EQ(boxes.shown().size(), 1) << text;
        const os::MessageRequest &shown = boxes.shown().front();
        EXPECT_EQ(shown.text, S("تاريخ كامل وارد نشده"));
        EXPECT_EQ(shown.title, S(kAttention));
        EXPECT_EQ(shown.flags, os::MbInformation | os::MbRightAlign);
        EXPECT_FALSE(shown.systemBox);
    }
}

TEST(ShamsiCalendar, EveryDateTheCheckAcceptsConverts)
{
    os::ScriptedMessageBoxes boxes;
    for (int yy = 0; yy <= 99; ++yy) {
        for (int day : {29, 30}) {
            const QString typed = QStringLiteral("%1/12/%2").arg(yy, 2, 10, QLatin1Char('0')).arg(day);
            const QString stored = QString(typed).remove(QLatin1Char('/'));
            bool converts = true;
            try {
                ShamsiToMiladi(stored, QStringLiteral("long"));
            } catch (const DateError &) {
                converts = false;
            }
            EXPECT_EQ(CheckShamsiDate(QStringLiteral("13") + typed), converts) << typed.toStdString();
        }
    }
}

TEST(ShamsiCalendar, CheckMiladiDateTellsWhatIsWrong)
{
    const CheckCase cases[] = {
        {"", true, nullptr},
        {"2016/02/29", true, nullptr},
        {"2000/02/29", true, nullptr},
        {"2017/02/28", true, nullptr},
        {"2017/02/29", false, "مقدار روز اشتباه وارد شده"},
        {"2100/02/29", false, "مقدار روز اشتباه وارد شده"},  // 2100 is not a leap year
        {"2017/04/30", true, nullptr},
        {"2017/04/31", false, "مقدار روز اشتباه وارد شده"},
        {"2017/12/31", true, nullptr},
        {"2017/13/01", false, "مقدار ماه اشتباه وارد شده"},
        {"2017/00/10", false, "مقدار ماه اشتباه وارد شده"},
        {"2017/10/00", false, "مقدار روز اشتباه وارد شده"},
        {"2017/4/031", false, "مقدار روز اشتباه وارد شده"},
        {"2017/4/030", true, nullptr},
    };
    for (const CheckCase &c : cases) {
        os::ScriptedMessageBoxes boxes;
        EXPECT_EQ(CheckMiladiDate(QString::fromLatin1(c.text)), c.valid) << c.text;
        if (!c.message) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.text;
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << c.text;
        EXPECT_EQ(boxes.shown().front().text, S(c.message)) << c.text;
        EXPECT_EQ(boxes.shown().front().title, S(kAttentionStretched)) << c.text;
        EXPECT_EQ(boxes.shown().front().flags, 0) << c.text;
    }
}

// ------------------------------------------------------------------ the server

class ServerDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSession();
        session().gConnection = datalib::NewConnection(m_folder.server(), QStringLiteral("Vemak"), QStringLiteral("sa"), QString());
        session().gConnection->OpenConnection();
    }
    void TearDown() override { resetSession(); }

    test::TestDataFolder m_folder{test::TestDataFolder::SchemaOnly};
};

struct ServerCase {
    QDateTime now;
    const char *date;
    const char *full;
    const char *year;
    const char *shortForm;
    const char *time;
    const char *viewTime;
};

TEST_F(ServerDate, ReadsTheServersDateAndTime)
{
    const ServerCase cases[] = {
        {QDateTime(QDate(2017, 1, 28), QTime(9, 7, 45)), "1/28/2017", "1395/11/09", "1395", "951109", "0907", "09:07"},
        {QDateTime(QDate(2021, 3, 20), QTime(23, 59, 59)), "3/20/2021", "1399/12/30", "1399", "991230", "2359", "23:59"},
        {QDateTime(QDate(2021, 3, 21), QTime(0, 0)), "3/21/2021", "1400/01/01", "1400", "14000101", "0000", "00:00"},
        {QDateTime(QDate(2026, 12, 13), QTime(14, 30, 1)), "12/13/2026", "1405/09/22", "1405", "14050922", "1430", "14:30"},
    };
    for (const ServerCase &c : cases) {
        os::FixedClock clock(c.now);
        os::ScopedClock scoped(clock);
        os::ScriptedMessageBoxes boxes;
        const std::string at = c.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(GetServerDate(), QString::fromLatin1(c.date)) << at;
        EXPECT_EQ(GetServerShamsiDate(QStringLiteral("Full")), QString::fromLatin1(c.full)) << at;
        EXPECT_EQ(GetServerShamsiDate(QStringLiteral("SysYear")), QString::fromLatin1(c.year)) << at;
        EXPECT_EQ(GetServerShamsiDate(QString()), QString::fromLatin1(c.shortForm)) << at;
        EXPECT_EQ(GetServerTime(QString()), QString::fromLatin1(c.time)) << at;
        EXPECT_EQ(GetServerTime(QStringLiteral("View")), QString::fromLatin1(c.viewTime)) << at;
        // The clock timer compares the full form with the library's format 3.
        EXPECT_EQ(GetServerShamsiDate(QStringLiteral("Full")), datalib::ShamsiDate(c.now.date(), 3)) << at;
        EXPECT_TRUE(boxes.shown().isEmpty()) << at;
    }
}

// A stamp is one statement's answer: its time and its day (stored as yymmdd) of the same
// moment, across midnight and 1399/1400 alike; no answer gives the date message and nothing.
TEST_F(ServerDate, AStampIsOneReadingOfTheServersClock)
{
    const struct {
        QDateTime now;
        const char *date;
        const char *time;
    } cases[] = {
        {QDateTime(QDate(2021, 2, 25), QTime(9, 5, 40)), "991207", "09:05"},
        {QDateTime(QDate(2021, 3, 20), QTime(23, 59, 59)), "991230", "23:59"},
        {QDateTime(QDate(2021, 3, 21), QTime(0, 0, 1)), "000101", "00:00"},
        {QDateTime(QDate(2024, 12, 2), QTime(16, 30)), "030912", "16:30"},
    };
    for (const auto &c : cases) {
        const std::string at = c.now.toString(Qt::ISODate).toStdString();
        os::FixedClock clock(c.now);
        os::ScopedClock scoped(clock);
        QStringList sent;
        const ServerQuery counted = [&sent](const QString &sql) {
            sent << sql;
            return session().gConnection->Execute(sql);
        };
        const ServerStamp stamp = GetServerStamp(counted);
        EXPECT_EQ(stamp.date, QString::fromLatin1(c.date)) << at;
        EXPECT_EQ(stamp.time, QString::fromLatin1(c.time)) << at;
        EXPECT_TRUE(stamp.isValid()) << at;
        EXPECT_EQ(sent.size(), 1) << at;
    }
    os::ScriptedMessageBoxes boxes;
    const ServerStamp none = GetServerStamp([](const QString &) { return datalib::Recordset(); });
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.time, QString());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().front().text, S("خطا در تهيه تاريخ سيستم"));
}

TEST_F(ServerDate, NoRowGivesTheMessageAndAnEmptyAnswer)
{
    const ServerQuery noRow = [](const QString &) { return datalib::Recordset(); };
    const QString dateError = S("خطا در تهيه تاريخ سيستم");
    const QString timeError = S("خطا در تهيه ساعت سيستم");
    struct Case {
        std::function<QString()> call;
        QString expected;
        QString message;
    } cases[] = {
        {[&] { return GetServerDate(noRow); }, QString(), dateError},
        {[&] { return GetServerShamsiDate(QStringLiteral("Full"), noRow); }, QString(), dateError},
        {[&] { return GetServerShamsiDate(QStringLiteral("SysYear"), noRow); }, QString(), dateError},
        {[&] { return GetServerShamsiDate(QString(), noRow); }, QString(), dateError},
        {[&] { return GetServerTime(QStringLiteral("View"), noRow); }, QStringLiteral(":"), timeError},
        {[&] { return GetServerTime(QString(), noRow); }, QString(), timeError},
    };
    for (const Case &c : cases) {
        os::ScriptedMessageBoxes boxes;
        EXPECT_EQ(c.call(), c.expected);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().front().text, c.message);
        EXPECT_EQ(boxes.shown().front().flags, os::MbCritical);
        EXPECT_EQ(boxes.shown().front().title, S("سيستم وماک"));
        EXPECT_FALSE(boxes.shown().front().systemBox);
    }
}

TEST_F(ServerDate, WithoutAConnectionTheDateFailsAndTheTimeIsEmpty)
{
    session().gConnection.reset();
    os::ScriptedMessageBoxes boxes;
    EXPECT_THROW(GetServerDate(), DbError);
    EXPECT_THROW(GetServerShamsiDate(QStringLiteral("Full")), DbError);
    EXPECT_EQ(GetServerTime(QStringLiteral("View")), QStringLiteral(":"));
    EXPECT_EQ(GetServerTime(QString()), QString());

    const ServerQuery failing = [](const QString &) -> datalib::Recordset { throw DbError(QStringLiteral("lost")); };
    EXPECT_EQ(GetServerTime(QStringLiteral("View"), failing), QStringLiteral(":"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
}  // namespace vemak::core
