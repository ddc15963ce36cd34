#pragma once
// The catalogue reports' fixture on a copy of the demo folder: 1403 documents (the demo's lie
// in other years) for two goods items, one with receipts and issues of both states and one
// transferred to the central office, ordering levels, and a fixed clock (1403/03/12); with
// helpers to read a procedure's lines and a report's PDF text.

#include "admin/AdminFixture.h"

#include "core/WorkingDate.h"
#include "dataview/CReportMan.h"
#include "mainwindow/CatalogueReports.h"
#include "platform/os/Clock.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

namespace vemak::test {

using reportman::test::readable;
using reportman::test::runProgram;
using reportman::test::textsNamed;

constexpr const char *kGoods = "930930";     // receipts and issues of both states
constexpr const char *kTransfer = "930931";  // transfers to the central office

class CatalogueReportsFixture : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        os::setClock(&clock);
        exec("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID, GorooheKalaID, IsActive, Vazn, NoInPackage, "
             "ForooshCode, DateEjad) VALUES (930.101, '930930', N'كالاي گزارش آزمون', 1.101, 1.101, 1.101, 1, 2.5, 12, 'F930', '030110'), "
             "(931.101, '930931', N'كالاي انتقال آزمون', 1.101, 1.101, 1.101, 1, NULL, NULL, NULL, NULL)");
        exec("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) VALUES (930.101, 930.101, 1.101, 1.101, 1), "
             "(931.101, 931.101, 1.101, 1.101, 1), (932.101, 931.101, 1.102, 1.101, 1)");
        // key, type, warehouse, warehouse type, date, state, number, other warehouse, issue number
        doc("930.101", 1, "1.101", "1.101", "030201", 4, 9301);
        doc("931.101", 1, "1.101", "1.101", "030205", 1, 9302);
        doc("932.101", 104, "1.101", "1.101", "030210", 4, 9303);
        doc("933.101", 104, "1.101", "1.101", "030211", 1, 9304);
        doc("934.101", 80, "1.101", "2.101", "030101", 4, 9305);
        doc("935.101", 1, "1.101", "1.101", "991215", 4, 9306);
        doc("936.101", 104, "1.101", "1.101", "000105", 4, 9307);
        doc("940.101", 105, "1.101", "1.101", "030203", 4, 9401, "1.102");
        doc("941.101", 105, "1.101", "1.101", "030204", 4, 9402, "1.102");
        doc("942.101", 105, "1.101", "1.101", "030206", 4, 9403, "1.102");
        doc("943.101", 5, "1.102", "1.101", "030207", 4, 9404, "1.101", "9401");
        doc("944.101", 5, "1.102", "1.101", "030208", 4, 9405, "1.101", "9403");
        // key, document, goods, quantity on the document's side
        row("930.101", "930.101", "930.101", 100);
        row("931.101", "931.101", "930.101", 30);
        row("932.101", "932.101", "930.101", 20);
        row("933.101", "933.101", "930.101", 10);
        row("934.101", "934.101", "930.101", 7);
        row("935.101", "935.101", "930.101", 40);
        row("936.101", "936.101", "930.101", 5);
        row("940.101", "940.101", "931.101", 15);
        row("941.101", "941.101", "931.101", 4);
        row("942.101", "942.101", "931.101", 6);
        row("943.101", "943.101", "931.101", 12);
        row("944.101", "944.101", "931.101", 6);
        // Ordering levels: one for every warehouse, newer, and the warehouse's own, older.
        exec("INSERT INTO aSefareshParam (SefareshParamSN, VemakID, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, "
             "MojoodiMax, SefareshOpt, Matlob, LeadTime) VALUES (930.101, NULL, 930.101, '030101', 5, 50, 90, 200, 100, 150, 10), "
             "(931.101, 1.101, 930.101, '020601', 3, 10, 60, 65, 40, 50, 7), "
             "(932.101, 1.101, 931.101, '030301', 1, 2, 3, 4, 5, 6, 2)");
        boxes.clear();
    }
    void TearDown() override
    {
        dataview::setReportParamsHook({});
        if (manager)
            manager->Done();
        core::session().gReportMan.reset();
        os::setClock(nullptr);
        AdminTest::TearDown();
    }
    void exec(const char *sql) { warehouse().Execute(QString::fromUtf8(sql)); }
    void doc(const char *key, int type, const char *vemak, const char *noe, const char *date, int state, qint64 number,
             const char *other = nullptr, const char *ref = nullptr)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Shomareh, Vaziyat, "
                                           "EDVemakID, EDNoeVemakID, Shomareh1, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                            {test::key(key), type, test::key(vemak), test::key(noe), QString::fromLatin1(date), number, state,
                             other ? test::key(other) : QVariant(), other ? test::key("1.101") : QVariant(),
                             ref ? QVariant(QString::fromLatin1(ref)) : QVariant()});
    }
    void row(const char *key, const char *sanad, const char *kala, int quantity)
    {
        const int type = scalar(QStringLiteral("SELECT TarakoneshID FROM aSanad WHERE SanadSN = ?"), {test::key(sanad)}).toInt();
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                           "MeghdareDarkhasti) VALUES (?, ?, ?, ?, ?, ?)"),
                            {test::key(key), test::key(sanad), test::key(kala), type < 101 ? QVariant(quantity) : QVariant(),
                             type < 101 ? QVariant() : QVariant(quantity), quantity + 1});
    }

    // The rows of a procedure whose column `by` holds `value`, as "a|b|..." of `columns`.
    QStringList lines(const char *procedure, const QVariantList &args, const QStringList &columns, const QString &by,
                      const QString &value)
    {
        QList<datalib::SpArg> in;
        for (const QVariant &a : args)
            in << datalib::SpArg::in(a);
        const ResultSet rs = warehouse().SPRecordset(QString::fromLatin1(procedure), in).rows();
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            if (!by.isEmpty() && dbvalue::toText(rs.value(r, by)) != value)
                continue;
            QStringList cells;
            for (const QString &c : columns)
                cells << (dbvalue::isNull(rs.value(r, c)) ? QString() : dbvalue::toText(rs.value(r, c)));
            out << cells.join(u'|');
        }
        return out;
    }
    // The lines `lines` gives, or, for {"error"}, the refusal of a period across two years.
    void expectLines(const char *procedure, const QVariantList &args, const QStringList &columns, const QString &by,
                     const QString &value, const QStringList &expected)
    {
        if (expected == QStringList{QStringLiteral("error")}) {
            try {
                lines(procedure, args, columns, by, value);
                ADD_FAILURE() << "no error";
            } catch (const DbError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("بازه تاريخ بايد در يک سال باشد"));
            }
            return;
        }
        const QStringList got = lines(procedure, args, columns, by, value);
        EXPECT_EQ(got, expected) << got.join(u'\n').toStdString();
    }
    QString pdfOf(reportman::Report &report)
    {
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QStringLiteral("report.pdf")));
        pdf.Export(report.pages());
        return readable(runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
    }
    static QString squeezed(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }
    void useReportManager()
    {
        manager = std::make_shared<dataview::CReportMan>();
        manager->DefineConnection(core::session().gConnection);
        manager->SetUserID(1, false, QStringLiteral("12"), QStringLiteral("شركت نمونه"), QString());
        manager->setRpUserName(core::session().gUserName);
        core::session().gReportMan = manager;
    }

    // A report item of the menu: its key, caption (the title is the caption after its number),
    // report list key, how the dialog is answered, the parameter line printed and the figures.
    struct MenuCase {
        const char *key, *procedure, *caption, *sn;
        std::function<void(dataview::ReportParamsDialog &)> answer;
        QString paramLine;
        QStringList figures;  // "field=text": printed by the detail's field, in this order per field
        int pages = 0;        // 0: any
        const char *log = nullptr;  // the usage line's text when it is not the caption
    };
    // Each report from its menu item as the user, the dialog answered and read back from PDF;
    // then from the report list by its catalogue key; then cancelled, which runs nothing but
    // still writes the usage line.
    template <std::size_t N>
    void expectMenuReports(const MenuCase (&cases)[N])
    {
    const auto check = [&](reportman::Report &report, const MenuCase &c) {
        const QString text = pdfOf(report);
        // pdftotext mirrors brackets in right-to-left lines.
        const auto plain = [](QString t) { return squeezed(t).remove(QRegularExpression(QStringLiteral("[()]"))); };
        const QString caption = QString::fromUtf8(c.caption);
        EXPECT_TRUE(plain(text).contains(plain(caption.mid(caption.indexOf(u'-') + 1)))) << text.toStdString();
        EXPECT_EQ(textsNamed(report.pages(), QStringLiteral("lblParams")).value(0), c.paramLine);
        // The figures of the fixture, in the order printed, among what the demo adds.
        QHash<QString, int> at;
        for (const QString &check : c.figures) {
            const QString field = check.section(u'=', 0, 0);
            const QString value = check.section(u'=', 1);
            const QStringList printed = textsNamed(report.pages(), field);
            const int found = int(printed.indexOf(value, at.value(field, -1) + 1));
            EXPECT_GT(found, at.value(field, -1)) << check.toStdString() << " in " << printed.join(u' ').toStdString();
            at[field] = std::max(found, at.value(field, -1));
            if (QRegularExpression(QStringLiteral("^[0-9.,]+$")).match(value).hasMatch())
                EXPECT_TRUE(text.contains(value)) << value.toStdString();
        }
        if (c.pages > 0)
            EXPECT_EQ(report.pages().count(), c.pages);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        mainwindow::ReportDefinitionCache cache;
        EXPECT_TRUE(mainwindow::reportDefinitionExists(QString::fromLatin1(c.key)));
        dataview::setReportParamsHook([&c](dataview::ReportParamsDialog &d) {
            c.answer(d);
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
        });
        const QString logText = QString::fromUtf8(c.log ? c.log : c.caption);
        const qint64 logs = count(QStringLiteral("aLogs"), QStringLiteral("FieldsName = ?"), {logText});
        ASSERT_TRUE(mainwindow::RunCatalogueReport(QString::fromLatin1(c.key), QString(), logText));
        ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("aLogs"), QStringLiteral("FieldsName = ?"), {logText}), logs + 1);
        ASSERT_FALSE(manager->openReports().isEmpty());
        check(*manager->openReports().last(), c);
        // From the report list, by its catalogue key.
        manager->GetReport(QString::fromLatin1(c.sn), QString::fromLatin1(c.key), QString());
        ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        check(*manager->openReports().last(), c);
        manager->Done();

        // Cancelled: nothing runs, the usage line is still written.
        dataview::setReportParamsHook([](dataview::ReportParamsDialog &d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); });
        ASSERT_TRUE(mainwindow::RunCatalogueReport(QString::fromLatin1(c.key), QString(), logText));
        EXPECT_TRUE(manager->openReports().isEmpty());
        EXPECT_EQ(count(QStringLiteral("aLogs"), QStringLiteral("FieldsName = ?"), {logText}), logs + 2);
    }
    }

    // A report on the demo folder alone, in the year it was made, for the warehouse `vemak`.
    struct DemoCase {
        const char *key, *vemak;
        std::function<void(dataview::ReportParamsDialog &)> answer;  // none: the defaults
    };
    // Each report from its menu item, the dialog answered, lists rows.
    template <std::size_t N>
    void expectRowsOnTheDemo(const DemoCase (&cases)[N])
    {
        os::setClock(nullptr);
        core::SetWorkingDate(QDate::currentDate());
        useReportManager();
        for (const DemoCase &c : cases) {
            SCOPED_TRACE(c.key);
            core::session().gVemakSN = dec(c.vemak);
            dataview::setReportParamsHook([&c](dataview::ReportParamsDialog &d) {
                if (c.answer)
                    c.answer(d);
                QTest::mouseClick(d.okButton(), Qt::LeftButton);
            });
            ASSERT_TRUE(mainwindow::RunCatalogueReport(QString::fromLatin1(c.key), QString(), QString::fromLatin1(c.key)));
            ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            ASSERT_FALSE(manager->openReports().isEmpty());
            EXPECT_FALSE(textsNamed(manager->openReports().last()->pages(), QStringLiteral("txtCol1")).isEmpty());
            manager->Done();
        }
    }

    os::FixedClock clock{QDateTime(QDate(2024, 6, 1), QTime(10, 0))};  // 1403/03/12
    std::shared_ptr<dataview::CReportMan> manager;
    TempDir dir;
};

}  // namespace vemak::test
