#pragma once
// The arrival notice screen's fixture: the gate fixture's session with the demo's clerk, a few
// notices of the tests' own (temporary ones of the central warehouse across the year's change,
// one of the production warehouse, a final one), typed goods rows and samples with and without
// a result, and helpers to open the screen and read what it shows.

#include "GateFixture.h"

#include "dataview/CReportMan.h"
#include "platform/os/UserSettings.h"
#include "platform/reportman/Report.h"
#include "receiving/frmBarnameh_New.h"
#include "session/Connections.h"

#include <QFocusEvent>
#include <QMap>
#include <QScopeGuard>

namespace vemak::test {

// A test notice: key, warehouse, date, state, permit.
struct TestNotice {
    const char *key;
    const char *warehouse;
    const char *date;
    int state;
    const char *permit = nullptr;
};

class NoticeTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        for (const TestNotice &n : kNotices)
            addNotice(n);
        // Typed goods rows of the temporary notice: with a sample, with a sample that has a
        // result, without a sample; and one of the final notice.
        addGoodsRow("900.101", "902.101", "1.101", "10", nullptr);
        addGoodsRow("901.101", "902.101", "2.101", "5", nullptr);
        addGoodsRow("903.101", "902.101", "3.101", "6", nullptr);
        addGoodsRow("902.101", "904.101", "1.101", "8", nullptr);
        addSample("900.101", "900.101", nullptr, nullptr);
        addSample("901.101", "901.101", "1", "030305");
    }

    static constexpr TestNotice kNotices[] = {
        {"900.101", "1.101", "021229", 1},
        {"901.101", "1.101", "030101", 1},
        {"902.101", "1.101", "030301", 1},
        {"903.101", "5.101", "030301", 1},
        {"904.101", "1.101", "030302", 4},
    };

    void addNotice(const TestNotice &n)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Date, VemakID, TarafeSanadID, MojavezID, Vaziyat, "
                                           "ShomarehMashin, NoevemakSN) VALUES (?, ?, ?, 5.101, ?, ?, N'12 ب 345', 1.101)"),
                            {key(n.key), QString::fromLatin1(n.date), key(n.warehouse), n.permit ? key(n.permit) : QVariant(),
                             n.state});
    }
    void addGoodsRow(const char *rowKey, const char *notice, const char *goods, const char *quantity, const char *permitRow)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, "
                                           "MojavezHaID) VALUES (?, ?, ?, ?, ?)"),
                            {key(rowKey), key(notice), key(goods), dbvalue::fromDecimal(dec(quantity)),
                             permitRow ? key(permitRow) : QVariant()});
    }
    void addSample(const char *sampleKey, const char *goodsRow, const char *result, const char *resultDate)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal, Natijeh, "
                                           "NatijehDate) VALUES (?, ?, '030301', 1, ?, ?)"),
                            {key(sampleKey), key(goodsRow), result ? QVariant(QString::fromLatin1(result)) : QVariant(),
                             resultDate ? QVariant(QString::fromLatin1(resultDate)) : QVariant()});
    }

    // The central warehouse asks neither a permit nor a gate record of its notices.
    void relaxWarehouseRules()
    {
        warehouse().Execute(QStringLiteral("UPDATE aBarnamehMojavez SET MOjavezBarnameh = 0"));
        warehouse().Execute(QStringLiteral("UPDATE aAccessVemak SET VoroodKhorooj = 0 WHERE TarakoneshID = 9001"));
    }

    receiving::frmBarnameh_New &open() { return openScreen<receiving::frmBarnameh_New>("frmBarnameh_New"); }
    receiving::frmBarnameh_New &w() { return *static_cast<receiving::frmBarnameh_New *>(screen.get()); }
    dataview::CXDataView &notices() { return *w().DV_aBarnameh(); }
    dataview::CXDataView &goods() { return *w().DV_aRadifeBarnameh(); }
    dataview::CXDataView &samples() { return *w().DV_aAzmayesh(); }

    // Shows a notice, one of its goods rows and, when given, one of that row's samples.
    void showNoticeRow(const char *notice, const char *row, const char *sample)
    {
        showRow(notices(), key(notice));
        showRow(goods(), key(row));
        if (sample)
            showRow(samples(), key(sample));
    }
    // Types a from-date and presses the filter button, as a user does.
    void filterFrom(const char *typed)
    {
        retype(w().txtFilter, QString::fromLatin1(typed));
        QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
        QApplication::processEvents();
    }
    QString savedFromDate()
    {
        return os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("اطلاعيه ورود"),
                              QStringLiteral("(none)"));
    }
    // Which of the test notices the list shows.
    QStringList testKeysShown()
    {
        QStringList out;
        for (const QString &k : keys(notices()))
            if (dec(k.toLatin1().constData()) >= dec("900.101"))
                out << k;
        return out;
    }
    bool shownMessage(const QString &text)
    {
        for (const QString &t : boxes.texts())
            if (t.contains(text))
                return true;
        return false;
    }
    // The program's report manager for the rest of a scope: the guard ends it.
    [[nodiscard]] static auto useReportManager()
    {
        dataview::installReportManager();
        session::CreateReportManager();
        return qScopeGuard([] {
            if (core::session().gReportMan)
                core::session().gReportMan->Done();
            core::session().gReportMan.reset();
            core::setReportManagerFactory({});
        });
    }
    // The print-out shown last; nullptr when none is open.
    static reportman::Report *lastReport()
    {
        const QList<reportman::Report *> shown = static_cast<dataview::CReportMan &>(*core::session().gReportMan).openReports();
        return shown.isEmpty() ? nullptr : shown.last();
    }
    static void leave(QWidget *box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(box, &out);
        QApplication::processEvents();
    }
    static void enter(QWidget *box)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        QApplication::processEvents();
    }
    // The keys a look-up field offers, in its order.
    static QStringList offeredKeys(datalib::DvField &f)
    {
        QStringList out;
        for (const datalib::ComboEntry &e : f.comboList())
            out << dbvalue::toText(e.key);
        return out;
    }
    void setHeader(const char *field, const QVariant &value) { notices().Fields()(QString::fromLatin1(field)).setValue(value); }
    // The errors the notice view's validation gave, by field, as the view got them.
    QMap<QString, QString> &watchValidation()
    {
        QObject::connect(&notices(), &dataview::CXDataView::GetDataValidation, &notices(),
                         [this](const datalib::FieldValues &, datalib::ErrorList &errors) {
                             m_errors.clear();
                             for (const auto &e : errors.entries())
                                 m_errors.insert(e.name, e.message);
                         },
                         Qt::DirectConnection);
        return m_errors;
    }
    // Edits a notice shown in the list, changes one header value and saves: refused with one
    // message under its field (for the date, the focus back in the date box) and aborted, or
    // saved (errorField nullptr). Needs watchValidation.
    void saveHeaderChange(const char *notice, const char *field, const QVariant &value, const char *errorField,
                          const QString &message)
    {
        notices().Refresh(false, false);
        showRow(notices(), key(notice));
        boxes.clear();
        m_errors.clear();
        press(notices(), datalib::CmdEdit);
        setHeader(field, value);
        press(notices(), datalib::CmdSave);
        if (errorField) {
            EXPECT_EQ(m_errors.keys(), QStringList{QString::fromLatin1(errorField)});
            EXPECT_EQ(m_errors.value(QString::fromLatin1(errorField)), message);
            EXPECT_EQ(notices().State(), 2) << "still in editing";
            if (qstrcmp(errorField, "Date") == 0) {
                EXPECT_EQ(QApplication::focusWidget(), w().txtDate);
            }
            press(notices(), datalib::CmdAbort);
        } else {
            EXPECT_TRUE(m_errors.isEmpty()) << m_errors.values().join(u'|').toStdString();
            EXPECT_EQ(notices().State(), 0) << boxes.texts().join(u'|').toStdString();
        }
    }
    QString stateOf(const char *notice)
    {
        return dbvalue::toText(scalar(QStringLiteral("SELECT Vaziyat FROM aBarnameh WHERE BarnamehSN = ?"), {key(notice)}));
    }
    // The usage lines of a notice's cancellation.
    qint64 cancelLines(const char *notice)
    {
        return count(QStringLiteral("aLogs"), QStringLiteral("TableName = 'Form' AND FieldsName = 'sp_EbtalBarnameh' AND FieldsValueOld = ?"),
                     {QString::fromLatin1(notice)});
    }

    QMap<QString, QString> m_errors;
};


}  // namespace vemak::test
