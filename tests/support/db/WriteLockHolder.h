#pragma once
// Another program holding the write lock of a data folder: a warehouse session of its own,
// on a thread of its own, with a save's transaction open (every database of the session
// locked, as the program's own saves lock them) from construction until release(), or until
// the watchdog's time has passed: a read that waits for the lock then returns after that
// time instead of its own timeout, and the test tells it by releasedByWatchdog().
//
//     WriteLockHolder other(folder.path());
//     showTheDocument();                         // must not wait for `other`
//     EXPECT_FALSE(other.releasedByWatchdog());

#include "server/engine/Session.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vemak::test {

class WriteLockHolder {
public:
    explicit WriteLockHolder(const QString &folder, std::chrono::milliseconds watchdog = std::chrono::seconds(10))
    {
        m_thread = std::thread([this, folder, watchdog] {
            std::unique_lock lock(m_mutex);
            std::unique_ptr<server::Session> session;
            try {
                session = server::Session::open(folder, QStringLiteral("Vemak"));
                session->begin();
                m_state = Holding;
            } catch (...) {
                m_failure = std::current_exception();
                m_state = Released;
            }
            m_changed.notify_all();
            if (!session)
                return;
            if (!m_changed.wait_for(lock, watchdog, [this] { return m_releaseAsked; }))
                m_byWatchdog = true;
            session->rollback();
            session.reset();
            m_state = Released;
            m_changed.notify_all();
        });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != Starting; });
        if (m_failure) {
            lock.unlock();
            m_thread.join();
            std::rethrow_exception(m_failure);
        }
    }
    ~WriteLockHolder() { release(); }
    WriteLockHolder(const WriteLockHolder &) = delete;
    WriteLockHolder &operator=(const WriteLockHolder &) = delete;

    // Gives the lock back (waits until it is given back).
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_releaseAsked = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether the lock was still held when the watchdog's time ran out.
    bool releasedByWatchdog() const
    {
        std::lock_guard lock(m_mutex);
        return m_byWatchdog;
    }
    bool holding() const
    {
        std::lock_guard lock(m_mutex);
        return m_state == Holding;
    }

private:
    enum State { Starting, Holding, Released };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = Starting;
    bool m_releaseAsked = false;
    bool m_byWatchdog = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

}  // namespace vemak::test
