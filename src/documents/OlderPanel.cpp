// The older document form's own panel: the captions its form gives the header boxes, the
// document key kept out of sight, and the boxes that show what a document and a row refer to:
// the reference document's number (with its key and kind hidden), a row's goods key, and the
// expiry date and laboratory result of the notice row a receipt row came from. These boxes
// carry no field of the views: they are read from the rows they name whenever a document or
// row is shown or another reference or goods item is chosen, and nothing in them is stored,
// so another clerk's change shows at the next reading and can never be overwritten from here.

#include "documents/frmAsnad_New.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vemak::documents {

namespace {

// The captions of the older form where the shared panel words them otherwise, by box.
struct OlderCaption {
    const char *box;
    const char *caption;
};
constexpr OlderCaption kOlderCaptions[] = {
    {"txtShomareh", "شماره"},
    {"dcbTarakoneshID", "نوع سند"},
    {"dcbMarjaSanadID", "سندمرجع"},
    {"dcbBarnamehID", "شماره اطلاعيه ورود"},
    {"dcbDarkhast", "شماره درخواست"},
    {"dcbMojavez", "شماره مجوز"},
};

// The result options of the frame, in their order: the first (no result) has no caption.
constexpr const char *kResultOptions[][2] = {
    {"opnNatijeh0", ""}, {"opnNatijeh1", "قبول"}, {"opnNatijeh2", "مشروط"}, {"opnNatijeh3", "رد"}};

QLineEdit *shownOnly(QWidget *parent, const char *name)
{
    auto *box = core::named<QLineEdit>(parent, name);
    box->setReadOnly(true);
    return box;
}

// Pairs of caption and box added under what a panel already holds, two to a line.
void addUnder(QWidget *panel, const QList<std::pair<QString, QWidget *>> &pairs)
{
    auto *grid = qobject_cast<QGridLayout *>(panel->layout());
    if (!grid)
        return;
    const int first = grid->rowCount();
    int i = 0;
    for (const auto &[text, box] : pairs) {
        const int row = first + i / 2;
        const int col = (i % 2) * 2;
        if (!text.isEmpty())
            grid->addWidget(core::buddyLabel(panel, text, box), row, col);
        grid->addWidget(box, row, col + 1);
        ++i;
    }
}

std::optional<Decimal> keyOf(const QVariant &value)
{
    if (blankValue(value))
        return std::nullopt;
    return dbvalue::toDecimal(value);
}

}  // namespace

void frmAsnad_New::buildOlderPanel()
{
    txtMarja = shownOnly(picDetails, "txtMarja");
    txtMarjaSanadID = shownOnly(picDetails, "txtMarjaSanadID");
    txtNoeMarja = shownOnly(picDetails, "txtNoeMarja");
    txtKalaID = shownOnly(picDetails1, "txtKalaID");
    txtEnghezaDate = shownOnly(picDetails1, "txtEnghezaDate");
    fraNatijeh = core::optionFrame(picDetails1, "fraNatijeh", QStringLiteral("نتيجه"));
    for (const auto &[name, text] : kResultOptions) {
        // The laboratory gives the result; here it is only shown.
        core::addOption(fraNatijeh, name, QString::fromUtf8(text))->setEnabled(false);
    }
    // The options side by side, as the state frame has them: one line of the rows' panel.
    if (auto *line = qobject_cast<QBoxLayout *>(fraNatijeh->layout())) {
        line->setDirection(QBoxLayout::LeftToRight);
        line->setContentsMargins(6, 2, 6, 2);
    }
    if (!m_profile->olderPanel) {
        for (QWidget *box : std::initializer_list<QWidget *>{txtMarja, txtMarjaSanadID, txtNoeMarja, txtKalaID,
                                                             txtEnghezaDate, fraNatijeh})
            box->hide();
        return;
    }
    for (const OlderCaption &c : kOlderCaptions) {
        auto *box = picDetails->findChild<QWidget *>(QLatin1String(c.box));
        for (QLabel *label : picDetails->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (box && label->buddy() == box)
                label->setText(QString::fromUtf8(c.caption));
        }
    }
    // The key is the form's hidden box; the number names the document.
    core::showWithLabel(txtSanadSN, false);
    txtMarjaSanadID->hide();
    txtNoeMarja->hide();
    addUnder(picDetails, {{QStringLiteral("شماره سندمرجع"), txtMarja}});
    // The form gives the goods key and the expiry date no caption of their own.
    addUnder(picDetails1, {{QString(), txtKalaID}, {QString(), txtEnghezaDate}, {QString(), fraNatijeh}});
    connect(dcbMarjaSanadID, &datalib::DataCombo::keyChosen, this, [this](const QVariant &key) { showReference(key); });
    connect(dcbKalaID, &datalib::DataCombo::keyChosen, this, [this](const QVariant &key) {
        showRowOrigin(key, m_rows ? m_rows->Fields()(QStringLiteral("RadifeBarnamehID")).Value() : QVariant());
    });
}

void frmAsnad_New::connectOlderPanel()
{
    if (!m_profile->olderPanel)
        return;
    const auto valueOf = [](const datalib::FieldValues &clip, const char *name) {
        const QString field = QLatin1String(name);
        return clip.contains(field) ? clip(field) : QVariant();
    };
    connect(
        m_header, &dataview::CXDataView::FillDetailsWithData, this,
        [this, valueOf](const datalib::FieldValues &clip, bool) { showReference(valueOf(clip, "MarjaSanadID")); },
        Qt::DirectConnection);
    connect(
        m_rows, &dataview::CXDataView::FillDetailsWithData, this,
        [this, valueOf](const datalib::FieldValues &clip, bool) {
            showRowOrigin(valueOf(clip, "KalaID"), valueOf(clip, "RadifeBarnamehID"));
        },
        Qt::DirectConnection);
    // The document shown at the load came before these links.
    if (m_header->DataRows() > 0)
        showReference(m_header->Fields()(QStringLiteral("MarjaSanadID")).Value());
    if (m_rows->DataRows() > 0)
        showRowOrigin(m_rows->Fields()(QStringLiteral("KalaID")).Value(),
                      m_rows->Fields()(QStringLiteral("RadifeBarnamehID")).Value());
}

void frmAsnad_New::showReference(const QVariant &marjaSanad)
{
    txtMarja->clear();
    txtNoeMarja->clear();
    const std::optional<Decimal> key = keyOf(marjaSanad);
    txtMarjaSanadID->setText(key ? key->toString() : QString());
    if (!key)
        return;
    try {
        const datalib::Recordset rs = core::session().gConnection->Execute(
            QStringLiteral("SELECT Shomareh, TarakoneshID FROM aSanad WHERE SanadSN = ?"), {dbvalue::fromDecimal(*key)});
        // A reference deleted meanwhile shows its key alone.
        if (rs.isEmpty())
            return;
        txtMarja->setText(dbvalue::toText(rs.value(0)));
        txtNoeMarja->setText(dbvalue::toText(rs.value(1)));
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

void frmAsnad_New::showRowOrigin(const QVariant &kala, const QVariant &noticeRow)
{
    const std::optional<Decimal> goods = keyOf(kala);
    txtKalaID->setText(goods ? goods->toString() : QString());
    txtEnghezaDate->clear();
    qint64 result = 0;
    if (const std::optional<Decimal> row = keyOf(noticeRow)) {
        try {
            // The expiry date the notice row carries, and the result of its latest sample that
            // has one (keys grow with time).
            const datalib::Recordset rs = core::session().gConnection->Execute(
                QStringLiteral("SELECT aRadifeBarnameh.EnghezaDate, (SELECT TOP 1 aAzmayesh.Natijeh FROM aAzmayesh "
                               "WHERE aAzmayesh.RadifeBarnamehID = aRadifeBarnameh.RadifeBarnamehSN AND aAzmayesh.Natijeh "
                               "IS NOT NULL ORDER BY aAzmayesh.AzmayeshSN DESC) AS Natijeh FROM aRadifeBarnameh "
                               "WHERE aRadifeBarnameh.RadifeBarnamehSN = ?"),
                {dbvalue::fromDecimal(*row)});
            if (!rs.isEmpty()) {
                const QString date = dbvalue::toText(rs.value(0)).trimmed();
                txtEnghezaDate->setText(date.isEmpty() ? QString() : core::InsertDateSlashes(date));
                result = dbvalue::isNull(rs.value(1)) ? 0 : dbvalue::coerce(rs.value(1), DbType::Int64).toLongLong();
            }
        } catch (const DbError &e) {
            showFailure(e.message());
        }
    }
    // An emergency release (4) has no option of its own in this frame: it shows as none.
    const int option = result >= 1 && result <= 3 ? int(result) : 0;
    if (auto *shown = fraNatijeh->findChild<QRadioButton *>(QLatin1String(kResultOptions[option][0])))
        shown->setChecked(true);
}

}  // namespace vemak::documents
