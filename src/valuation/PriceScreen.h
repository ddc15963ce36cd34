#pragma once
// The price base-data screens (standard prices, prices per goods kind, commissions) share one
// skeleton: a master view listing the owners and a detail view, edited in its grid, listing
// the price rows of the master's current row. Each screen is a table of settings for the two
// views plus the declarations that differ (joins, order, fields, event handlers). The
// skeleton adds no validation, message or procedure call: rows are stored as typed.

#include "session/ScreenBase.h"

namespace vemak::valuation {

// One view of a price screen: its boxes (nullptr: none), Init options, table, filter and
// rights mask. A detail's mask is the user's right on its table name, so it has none here.
struct PriceViewSettings {
    const char *grid;
    const char *commands;
    const char *navigator;
    int options;
    const char *table;
    const char *where;
    int mask;
    bool editInGrid;
};

struct PriceScreenSettings {
    const char *name;
    const char *caption;
    const char *helpTopic;
    PriceViewSettings master;
    PriceViewSettings detail;
};

class PriceScreen : public session::ScreenBase {
    Q_OBJECT
public:
    ~PriceScreen() override;

    void Form_Load() override;

    const PriceScreenSettings &settings() const { return m_settings; }
    dataview::CXDataView *masterView() const { return m_master; }
    dataview::CXDataView *detailView() const { return m_detail; }

protected:
    explicit PriceScreen(const PriceScreenSettings &settings);

    // Joins, order and fields of the master; fields of the detail; both after the settings
    // of their table are applied. connectEvents runs once both views are built.
    virtual void declareMaster(dataview::CXDataView &master) = 0;
    virtual void declareDetail(dataview::CXDataView &detail) = 0;
    virtual void connectEvents() {}
    void unloadMore() override;

private:
    void applySettings(dataview::CXDataView &view, const PriceViewSettings &settings);

    const PriceScreenSettings &m_settings;
    dataview::CXDataView *m_master = nullptr;
    dataview::CXDataView *m_detail = nullptr;
};

}  // namespace vemak::valuation
