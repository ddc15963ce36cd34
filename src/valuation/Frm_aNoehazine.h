#pragma once
// The cost kinds (aNoeHazine), edited in one grid under the rights on "aNoeHazine": the key
// shown beside the name, the reference code kept out of sight. The unload's three steps each
// run though the one before failed.

#include "session/ScreenBase.h"

#include <memory>

namespace vemak::valuation {

class Frm_aNoehazine : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_aNoehazine();
    ~Frm_aNoehazine() override;

    void Form_Load() override;

    dataview::CXDataView *view() const { return m_view.get(); }

    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;

protected:
    void unloadMore() override;

private:
    std::unique_ptr<dataview::CXDataView> m_view;
    bool m_tunedHere = false;
};

}  // namespace vemak::valuation
