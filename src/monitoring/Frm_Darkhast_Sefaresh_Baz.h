#pragma once
// The open requests viewer: internal requests and external orders that still have goods to
// serve, each list with the goods rows of its current request and what remains of them, on
// the two tabs of one window. Four read-only views of the server's lists; the rights of each
// are those of its own name.

#include "session/ScreenBase.h"

class QTabWidget;

namespace vemak::monitoring {

class Frm_Darkhast_Sefaresh_Baz : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_Darkhast_Sefaresh_Baz();

    void Form_Load() override;

    dataview::CXDataView *internalRequests() const { return m_internal; }
    dataview::CXDataView *internalRows() const { return m_internalRows; }
    dataview::CXDataView *externalRequests() const { return m_external; }
    dataview::CXDataView *externalRows() const { return m_externalRows; }

    QTabWidget *SSTab1 = nullptr;

private:
    struct Boxes {
        QWidget *grid;
        QWidget *commands;
        QWidget *navigator;
    };
    // A request list: its view, hidden key and shown number.
    dataview::CXDataView &buildRequests(const Boxes &boxes, const QString &table, const QString &keyField,
                                        const QString &numberField, const QString &numberCaption);
    // The goods rows of the current request of `requests`.
    dataview::CXDataView &buildRows(const Boxes &boxes, dataview::CXDataView &requests, const QString &table,
                                    const QString &linkField, const QString &requestKey, const QString &remainderCaption);

    Boxes m_internalBoxes{};
    Boxes m_internalRowBoxes{};
    Boxes m_externalBoxes{};
    Boxes m_externalRowBoxes{};
    dataview::CXDataView *m_internal = nullptr;
    dataview::CXDataView *m_internalRows = nullptr;
    dataview::CXDataView *m_external = nullptr;
    dataview::CXDataView *m_externalRows = nullptr;
};

}  // namespace vemak::monitoring
