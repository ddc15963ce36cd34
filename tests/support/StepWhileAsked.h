#pragma once
// Another clerk's step while a question of this screen stands open: installed over the
// scripted message boxes, it runs the step when the `at`-th box (counting from 1) is shown,
// then lets the scripted boxes answer and record it. Puts the boxes back when it goes.
//
//     StepWhileAsked whileAsked(boxes, [&] { b.execute("INSERT ..."); });
//     boxes.answer(os::MbResultYes);
//     press(view, CmdDelete);   // B's insert lands between the question and A's delete

#include "platform/os/MessageBox.h"

#include <functional>
#include <utility>

namespace vemak::test {

class StepWhileAsked final : public os::MessageBoxHandler {
public:
    StepWhileAsked(os::ScriptedMessageBoxes &boxes, std::function<void()> step, int at = 1)
        : m_boxes(boxes), m_step(std::move(step)), m_at(at), m_previous(os::messageBoxHandler())
    {
        os::setMessageBoxHandler(this);
    }
    ~StepWhileAsked() override { os::setMessageBoxHandler(m_previous); }
    StepWhileAsked(const StepWhileAsked &) = delete;
    StepWhileAsked &operator=(const StepWhileAsked &) = delete;

    int show(const os::MessageRequest &request) override
    {
        if (++m_seen == m_at && m_step)
            std::exchange(m_step, {})();
        return m_boxes.show(request);
    }
    // Whether the step ran.
    bool done() const { return !m_step; }

private:
    os::ScriptedMessageBoxes &m_boxes;
    std::function<void()> m_step;
    int m_at;
    int m_seen = 0;
    os::MessageBoxHandler *m_previous;
};

}  // namespace vemak::test
